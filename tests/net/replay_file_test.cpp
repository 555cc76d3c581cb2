// Replay files written and read back: every frame comes back as it went in,
// and a file that is cut off, changed or of another version is refused with
// a message that says so, no frame past the damage handed out.
#include "net/replay_bytes.h"
#include "net/replay_reader.h"
#include "net/replay_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct MemorySink : ReplaySink {
    bool Write(const uint8_t* bytes, size_t size) override {
        data.insert(data.end(), bytes, bytes + size);
        ++writes;
        return true;
    }
    std::vector<uint8_t> data;
    int writes = 0;
};

ReplayHeader NetworkHeader() {
    ReplayHeader h;
    std::strcpy(h.gameVersion, "1.2.3");
    h.seed = 4242;
    h.kind = ReplayDuelKind::Join;
    h.skills[0] = 0.25;
    h.skills[1] = 1.0;
    h.clockFrequency = 1000000;
    h.startClock = 5000;
    h.startFrame = 17;
    h.start.waveFactor = 1.5f;
    h.start.seaLevel = 19.3f;
    for (int i = 0; i < kReplaySeaVertices; ++i) {
        h.start.seaPhases[i] = float(i % 600) / 100.0f;
        h.start.seaHeights[i] = 19.0f + float(i % 7) * 0.1f;
    }
    return h;
}

// Frame i of a duel: the keys, buttons and camera change now and then, a
// click picks a point, and records and connection changes come in.
std::unique_ptr<ReplayFrame> MakeFrame(int i) {
    auto f = std::make_unique<ReplayFrame>();
    f->updated = i % 13 != 5;
    f->help = i % 29 == 3;
    f->step = 1.0 + (i % 4) * 0.25;
    f->clock = 5000 + int64_t(i) * 10000 + (i % 3);
    if ((i / 10) % 2) f->keysDown[200 >> 3] |= 1 << (200 & 7);
    if (i % 11 == 1) f->presses[25] = 1;
    if (i % 31 == 2) f->presses[200] = f->presses[1] = 2;
    f->buttons.held[2] = (i / 7) % 2;
    f->buttons.pressed[0] = i % 17 == 0;
    f->buttons.wheel = i % 23 == 0 ? -1 : 0;
    f->camera = {{float(i / 20), 10.0f, -3.5f}, 45.0f + float(i / 50), 30.0f, 0.0f, 100.0f};
    f->picked = i % 17 == 0;
    f->pick = {float(i), 20.5f, -float(i)};
    if (i % 5 == 0) {
        ReplayNetEvent& e = f->net[f->netCount++];
        e.phase = ReplayPhase::BeforeUpdate;
        e.kind = ReplayNetKind::Record;
        e.record.senderId = 0;
        e.record.sequence = uint32_t(i);
        e.record.position = {1.0f, 2.0f, float(i)};
        e.record.casting = i % 10 == 0;
        e.record.spell = 2;
    }
    if (i == 40) {
        f->net[f->netCount++] = {ReplayPhase::AfterUpdate, ReplayNetKind::Disconnected, {}, 10.25};
        f->net[f->netCount++] = {ReplayPhase::InUpdate, ReplayNetKind::Connected, {}, 0.0};
    }
    return f;
}

void ExpectSameFrame(const ReplayFrame& a, const ReplayFrame& b) {
    EXPECT_EQ(a.updated, b.updated);
    EXPECT_EQ(a.help, b.help);
    EXPECT_EQ(a.step, b.step);
    EXPECT_EQ(a.clock, b.clock);
    EXPECT_EQ(std::memcmp(a.keysDown, b.keysDown, 32), 0);
    EXPECT_EQ(std::memcmp(a.presses, b.presses, 256), 0);
    EXPECT_TRUE(a.buttons == b.buttons);
    EXPECT_TRUE(a.camera == b.camera);
    ASSERT_EQ(a.picked, b.picked);
    if (a.picked) {
        EXPECT_EQ(std::memcmp(&a.pick, &b.pick, sizeof a.pick), 0);
    }
    ASSERT_EQ(a.netCount, b.netCount);
    for (int i = 0; i < a.netCount; ++i) {
        EXPECT_EQ(a.net[i].phase, b.net[i].phase);
        EXPECT_EQ(a.net[i].kind, b.net[i].kind);
        EXPECT_EQ(a.net[i].silentSeconds, b.net[i].silentSeconds);
        EXPECT_EQ(std::memcmp(&a.net[i].record, &b.net[i].record, sizeof(PlayerUpdate)), 0);
    }
}

constexpr int kFrames = 300;

// A whole file of kFrames frames.
std::vector<uint8_t> WriteReplay(int frames = kFrames) {
    MemorySink sink;
    ReplayWriter writer;
    EXPECT_TRUE(writer.Begin(NetworkHeader(), sink));
    for (int i = 0; i < frames; ++i) EXPECT_TRUE(writer.Add(*MakeFrame(i)));
    EXPECT_TRUE(writer.Finish());
    return sink.data;
}

// Reads every frame it can, checking each against the one written; the
// result the reader ends with.
ReplayReader::Result ReadAll(const std::vector<uint8_t>& bytes, int& frames, std::string& error) {
    ReplayReader reader;
    frames = 0;
    if (!reader.Open(bytes.data(), bytes.size(), "1.2.3")) {
        error = reader.Error();
        return ReplayReader::kDamaged;
    }
    auto frame = std::make_unique<ReplayFrame>();
    ReplayReader::Result result;
    while ((result = reader.Next(*frame)) == ReplayReader::kFrame) {
        SCOPED_TRACE(frames);
        ExpectSameFrame(*frame, *MakeFrame(frames));
        ++frames;
    }
    EXPECT_EQ(reader.Frames(), frames);
    error = reader.Error();
    return result;
}

// Where each chunk starts, after the header.
std::vector<size_t> ChunkStarts(const std::vector<uint8_t>& bytes) {
    std::vector<size_t> starts;
    size_t at = 8 + 4;
    const uint32_t headerLength =
        bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
    at += 8 + headerLength;
    while (at + 8 <= bytes.size()) {
        starts.push_back(at);
        uint32_t magic, length;
        std::memcpy(&magic, &bytes[at], 4);
        if (magic == replay_bytes::kEndMagic) break;
        std::memcpy(&length, &bytes[at + 4], 4);
        at += replay_bytes::kChunkHeadSize + length;
    }
    return starts;
}

// Writes a new checksum for the chunk at `at`, so a change inside it gets
// past the checksum and reaches the checks of the values.
void Reseal(std::vector<uint8_t>& bytes, size_t at) {
    uint32_t length;
    std::memcpy(&length, &bytes[at + 4], 4);
    const uint32_t crc = replay_bytes::Crc32(&bytes[at + 16], length);
    std::memcpy(&bytes[at + 12], &crc, 4);
}

} // namespace

TEST(ReplayFile, EveryFrameComesBackAsWrittenInChunksOfASecond) {
    MemorySink sink;
    ReplayWriter writer;
    ASSERT_TRUE(writer.Begin(NetworkHeader(), sink));
    const int headerWrites = sink.writes;
    for (int i = 0; i < kFrames; ++i) ASSERT_TRUE(writer.Add(*MakeFrame(i)));
    // About 1.375 centiseconds a frame: a chunk every 73 frames or so, so a
    // killed game loses at most the last second.
    EXPECT_GE(sink.writes - headerWrites, 4);
    ASSERT_TRUE(writer.Finish());

    ReplayReader reader;
    ASSERT_TRUE(reader.Open(sink.data.data(), sink.data.size(), "1.2.3")) << reader.Error();
    const ReplayHeader& h = reader.Header();
    const ReplayHeader want = NetworkHeader();
    EXPECT_STREQ(h.gameVersion, "1.2.3");
    EXPECT_EQ(h.seed, want.seed);
    EXPECT_EQ(h.kind, ReplayDuelKind::Join);
    EXPECT_EQ(h.LocalSide(), 1);
    EXPECT_EQ(h.skills[0], 0.25);
    EXPECT_EQ(h.clockFrequency, want.clockFrequency);
    EXPECT_EQ(h.startClock, want.startClock);
    EXPECT_EQ(h.startFrame, want.startFrame);
    EXPECT_EQ(h.start.waveFactor, 1.5f);
    EXPECT_EQ(std::memcmp(h.start.seaPhases, want.start.seaPhases, sizeof want.start.seaPhases), 0);
    EXPECT_EQ(std::memcmp(h.start.seaHeights, want.start.seaHeights, sizeof want.start.seaHeights),
              0);

    int frames = 0;
    std::string error;
    EXPECT_EQ(ReadAll(sink.data, frames, error), ReplayReader::kEnd) << error;
    EXPECT_EQ(frames, kFrames);
}

// A game killed mid-duel leaves its whole chunks; one killed mid-write, part
// of a chunk too. Either way the whole chunks play and the rest is refused.
TEST(ReplayFile, ACutOffFilePlaysItsWholeChunksAndSaysWhereItStops) {
    const std::vector<uint8_t> whole = WriteReplay();
    const std::vector<size_t> chunks = ChunkStarts(whole);
    ASSERT_GE(chunks.size(), 4u);
    int framesBefore[16] = {};
    {
        // How many frames the chunks before each start hold.
        ReplayReader reader;
        ASSERT_TRUE(reader.Open(whole.data(), whole.size(), nullptr));
        for (size_t c = 1; c < chunks.size(); ++c) {
            uint32_t count;
            std::memcpy(&count, &whole[chunks[c - 1] + 8], 4);
            framesBefore[c] = framesBefore[c - 1] + int(count);
        }
    }
    struct Case {
        const char* what;
        size_t length;
        int frames; // the whole frames before the cut
        const char* message;
    };
    const Case cases[] = {
        {"inside the magic", 5, 0, "not a replay"},
        {"inside the header", chunks[0] - 100, 0, "ends inside its header"},
        {"right after the header", chunks[0], 0, "without its end mark"},
        {"at a chunk's end", chunks[2], framesBefore[2], "without its end mark"},
        {"inside a chunk's heading", chunks[2] + 2, framesBefore[2], "chunk's heading"},
        {"inside a chunk", chunks[3] - 40, framesBefore[2], "cut off inside a chunk"},
        {"inside the end mark", whole.size() - 2, kFrames, "end mark does not match"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + c.length);
        int frames = -1;
        std::string error;
        EXPECT_EQ(ReadAll(cut, frames, error), ReplayReader::kDamaged);
        EXPECT_EQ(frames, c.frames);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// Bytes changed on disk: the checksums catch them, and values that are wrong
// under a good checksum (a writer's fault, or a file made by hand) are
// caught by their ranges. Nothing of the damaged chunk is handed out.
TEST(ReplayFile, DamagedOrForeignFilesAreRefusedWithTheirReason) {
    const std::vector<uint8_t> whole = WriteReplay();
    const std::vector<size_t> chunks = ChunkStarts(whole);
    const size_t second = chunks[1], firstFrame = chunks[1] + replay_bytes::kChunkHeadSize;
    uint32_t firstCount;
    std::memcpy(&firstCount, &whole[chunks[0] + 8], 4);
    struct Case {
        const char* what;
        void (*change)(std::vector<uint8_t>& bytes, size_t chunk, size_t frame);
        int frames;
        const char* message;
    };
    const int before = int(firstCount);
    const Case cases[] = {
        {"another format version", [](auto& b, size_t, size_t) { b[8] = 3; }, 0,
         "format version 3"},
        {"a header byte changed", [](auto& b, size_t, size_t) { b[40] ^= 0x10; }, 0,
         "header is damaged"},
        {"a chunk byte changed", [](auto& b, size_t, size_t f) { b[f + 3] ^= 1; }, before,
         "checksum does not match"},
        {"a chunk's magic changed", [](auto& b, size_t c, size_t) { b[c] = 'X'; }, before,
         "does not begin where one should"},
        {"a chunk longer than the file", [](auto& b, size_t c, size_t) { b[c + 7] = 0x7f; }, before,
         "cut off inside a chunk"},
        {"a step of a day",
         [](auto& b, size_t c, size_t f) {
             const double day = 8640000.0;
             std::memcpy(&b[f + 1], &day, 8);
             Reseal(b, c);
         },
         before, "time step is out of range"},
        {"a step that is not a number",
         [](auto& b, size_t c, size_t f) {
             const double nan = std::nan("");
             std::memcpy(&b[f + 1], &nan, 8);
             Reseal(b, c);
         },
         before, "time step is out of range"},
        {"a clock going back",
         [](auto& b, size_t c, size_t f) {
             const int64_t back = -5;
             std::memcpy(&b[f + 9], &back, 8);
             Reseal(b, c);
         },
         before, "clock goes backward"},
        {"a gamepad block the frame does not hold",
         [](auto& b, size_t c, size_t f) {
             b[f] |= 0x80;
             Reseal(b, c);
         },
         before, "gamepad buttons are garbled"},
        {"a frame count beyond the chunk's frames",
         [](auto& b, size_t c, size_t) {
             b[c + 8] += 1;
             Reseal(b, c);
         },
         before, "runs past its chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = whole;
        c.change(bytes, second, firstFrame);
        int frames = -1;
        std::string error;
        EXPECT_EQ(ReadAll(bytes, frames, error), ReplayReader::kDamaged);
        EXPECT_EQ(frames, c.frames);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// The values a reader would refuse: the writer ends the replay before them,
// so the file it leaves is whole and plays to that frame.
TEST(ReplayFile, TheWriterEndsAReplayBeforeAFrameNoReaderWouldTake) {
    struct Case {
        const char* what;
        void (*spoil)(ReplayFrame& f);
    };
    const Case cases[] = {
        {"a step of two minutes", [](ReplayFrame& f) { f.step = 12000.0; }},
        {"a negative step", [](ReplayFrame& f) { f.step = -1.0; }},
        {"a clock going back", [](ReplayFrame& f) { f.clock = 0; }},
        {"a camera not finite", [](ReplayFrame& f) { f.camera.yaw = INFINITY; }},
        {"an aim point not finite", [](ReplayFrame& f) { f.pick.x = std::nanf(""); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemorySink sink;
        ReplayWriter writer;
        ASSERT_TRUE(writer.Begin(NetworkHeader(), sink));
        for (int i = 0; i < 120; ++i) ASSERT_TRUE(writer.Add(*MakeFrame(i)));
        auto bad = MakeFrame(120);
        bad->picked = true;
        c.spoil(*bad);
        EXPECT_FALSE(writer.Add(*bad));
        EXPECT_FALSE(writer.Add(*MakeFrame(121)));
        writer.Finish();
        int frames = 0;
        std::string error;
        EXPECT_EQ(ReadAll(sink.data, frames, error), ReplayReader::kEnd) << error;
        EXPECT_EQ(frames, 120);
    }
}

TEST(ReplayFile, AReplayOfAnotherGameVersionIsRefusedAndSaysWhich) {
    const std::vector<uint8_t> bytes = WriteReplay(10);
    ReplayReader reader;
    EXPECT_FALSE(reader.Open(bytes.data(), bytes.size(), "1.3.0"));
    EXPECT_NE(reader.Error().find("version 1.2.3"), std::string::npos) << reader.Error();
    EXPECT_NE(reader.Error().find("(1.3.0)"), std::string::npos) << reader.Error();
    auto frame = std::make_unique<ReplayFrame>();
    EXPECT_NE(reader.Next(*frame), ReplayReader::kFrame);
}
