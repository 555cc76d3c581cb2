/*
 * Packs a PlayerUpdate into its 76 bytes and unpacks it again. Nothing in the bytes names a field,
 * so EncodePlayerUpdate and DecodePlayerUpdate must visit the fields in the same order and widths.
 * Writer moves its pointer along as it writes, and ByteReader takes the values back in turn.
 */
#include "net/player_update.h"

#include "net/byte_reader.h"

#include <cstring>

namespace {

class Writer {
public:
    explicit Writer(uint8_t* out) : at(out) {}
    void U8(uint8_t v) { *at++ = v; }
    void U32(uint32_t v) {
        // The lowest byte goes first: 0x01020304 is written as 04 03 02 01.
        for (int i = 0; i < 4; ++i) *at++ = uint8_t(v >> (8 * i));
    }
    void I32(int32_t v) { U32(uint32_t(v)); }
    void F32(float v) {
        uint32_t bits;
        // The bits are copied, not converted, so 1.0f goes out as 0x3f800000.
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
    void Vec(const Vector3& v) {
        F32(v.x);
        F32(v.y);
        F32(v.z);
    }

private:
    uint8_t* at;
};

} // namespace

void EncodePlayerUpdate(const PlayerUpdate& r, uint8_t out[kPlayerUpdateSize]) {
    Writer w(out);
    w.I32(r.kind);
    w.I32(r.senderId);
    w.U32(r.sequence);
    w.Vec(r.position);
    w.Vec(r.velocity);
    w.F32(r.heading);
    w.F32(r.health);
    w.U8(r.walking);
    w.U8(r.drowned);
    w.U8(r.casting);
    w.U8(r.dead);
    w.Vec(r.castTarget);
    w.I32(r.spell);
    for (float v : r.reserved) w.F32(v);
}

bool DecodePlayerUpdate(const uint8_t* bytes, size_t size, PlayerUpdate& record) {
    if (!bytes || size < kPlayerUpdateSize) return false;
    ByteReader in(bytes, 0, size);
    PlayerUpdate r;
    r.kind = in.I32();
    r.senderId = in.I32();
    r.sequence = in.U32();
    r.position = in.Vec();
    r.velocity = in.Vec();
    r.heading = in.F32();
    r.health = in.F32();
    r.walking = in.U8();
    r.drowned = in.U8();
    r.casting = in.U8();
    r.dead = in.U8();
    r.castTarget = in.Vec();
    r.spell = in.I32();
    for (float& v : r.reserved) v = in.F32();
    record = r;
    return true;
}
