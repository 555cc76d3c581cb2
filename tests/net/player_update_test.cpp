// The player update's 76 bytes: each field little-endian at its offset, and
// back again.
#include "net/player_update.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Encodes records into a fixed buffer and checks the raw bytes against offsets written out by
// hand, so a mistake shared by encoder and decoder still shows. Words are assembled from single
// bytes by shifting, which gives the same answer on any host byte order, and floats are compared
// by bit pattern. Decoding is checked by a round trip and by the lengths and pointer it accepts or
// refuses.
uint32_t At(const uint8_t* bytes, size_t offset) {
    return uint32_t(bytes[offset]) | uint32_t(bytes[offset + 1]) << 8 |
           uint32_t(bytes[offset + 2]) << 16 | uint32_t(bytes[offset + 3]) << 24;
}

// Copies the representation; a plain conversion would turn 1.5f into 1.
uint32_t Bits(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return bits;
}

} // namespace

TEST(PlayerUpdate, ANewRecordIsAPlayerUpdateAtFullHealth) {
    PlayerUpdate fresh;
    uint8_t bytes[kPlayerUpdateSize];
    EncodePlayerUpdate(fresh, bytes);
    for (size_t i = 0; i < kPlayerUpdateSize; ++i) {
        // The buffer starts uninitialised, so the encoder must write the zero bytes too.
        const bool kindOrHealth = i < 4 || (i >= 40 && i < 44);
        if (!kindOrHealth) {
            EXPECT_EQ(bytes[i], 0) << i;
        }
    }
    EXPECT_EQ(At(bytes, 0), 2u);
    EXPECT_EQ(At(bytes, 40), Bits(1.0f));
}

TEST(PlayerUpdate, EveryFieldLiesLittleEndianAtItsOffset) {
    PlayerUpdate r;
    r.senderId = -2;
    // Four different bytes, so a swapped order shows: 0x04 must come first, at 8, and 0x01 last,
    // at 11.
    r.sequence = 0x01020304;
    r.position = {1.5f, -2.0f, 3.25f};
    r.velocity = {0.5f, 0.0f, -0.125f};
    r.heading = -135.0f;
    r.health = 0.004f;
    r.walking = 1;
    r.drowned = 1;
    r.casting = 1;
    r.dead = 0;
    r.castTarget = {10.0f, 20.0f, 30.0f};
    r.spell = 3;
    uint8_t bytes[kPlayerUpdateSize];
    EncodePlayerUpdate(r, bytes);
    EXPECT_EQ(At(bytes, 4), 0xFFFFFFFEu);
    EXPECT_EQ(bytes[8], 0x04);
    EXPECT_EQ(bytes[11], 0x01);
    EXPECT_EQ(At(bytes, 12), Bits(1.5f));
    EXPECT_EQ(At(bytes, 20), Bits(3.25f));
    EXPECT_EQ(At(bytes, 32), Bits(-0.125f));
    EXPECT_EQ(At(bytes, 36), Bits(-135.0f));
    EXPECT_EQ(At(bytes, 40), Bits(0.004f));
    EXPECT_EQ(std::vector<uint8_t>(bytes + 44, bytes + 48), (std::vector<uint8_t>{1, 1, 1, 0}));
    EXPECT_EQ(At(bytes, 52), Bits(20.0f));
    EXPECT_EQ(At(bytes, 60), 3u);
    for (size_t i = 64; i < kPlayerUpdateSize; ++i) EXPECT_EQ(bytes[i], 0) << i;

    PlayerUpdate back;
    ASSERT_TRUE(DecodePlayerUpdate(bytes, sizeof bytes, back));
    // Encoding the decoded record again compares all the encoded bytes without a field-by-field
    // list.
    uint8_t again[kPlayerUpdateSize];
    EncodePlayerUpdate(back, again);
    EXPECT_EQ(std::memcmp(bytes, again, sizeof bytes), 0);
    EXPECT_EQ(back.sequence, r.sequence);
    EXPECT_EQ(back.castTarget.z, 30.0f);
}

TEST(PlayerUpdate, AShortDatagramIsRefusedAndALongerOneReadsItsFirst76Bytes) {
    std::vector<uint8_t> bytes(128, 0);
    bytes[60] = 2;
    PlayerUpdate r;
    // A marker: refused input must leave the record as it was.
    r.spell = 9;
    EXPECT_FALSE(DecodePlayerUpdate(bytes.data(), kPlayerUpdateSize - 1, r));
    EXPECT_FALSE(DecodePlayerUpdate(nullptr, 128, r));
    EXPECT_EQ(r.spell, 9);
    EXPECT_TRUE(DecodePlayerUpdate(bytes.data(), bytes.size(), r));
    EXPECT_EQ(r.spell, 2);
    // A new record has kind 2, so the 0 shows that decoding overwrites the kind and accepts it
    // unchecked.
    EXPECT_EQ(r.kind, 0); // as received
}
