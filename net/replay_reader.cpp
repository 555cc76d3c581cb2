/*
 * Turns a recorded duel's bytes back into frames: the header is read and checked once, then each
 * chunk is verified and decoded on trial before its frames are decoded again for the caller. Open
 * must come before Next. A frame holds only the inputs that changed, so the clock, keys, buttons,
 * camera and pad live on in the reader from one Decode to the next, and frames can be taken in
 * file order alone. `at` steps from chunk to chunk while chunkAt steps through the frames of the
 * current one.
 */
#include "net/replay_reader.h"

#include "net/game_client.h"
#include "net/replay_bytes.h"

#include <cmath>
#include <cstdio>
#include <cstring>

using namespace replay_bytes;

namespace {

// An hour between two frames is no frame of a duel.
constexpr int64_t kLongestClockStepSeconds = 3600;
constexpr int64_t kFastestClock = 1000000000000ll; // ticks a second
constexpr float kSeaLimit = 10000.0f;
constexpr float kPhaseLimit = 7.0f;        // a wave's phase stays under 2 pi
constexpr float kWaveFactorLimit = 100.0f; // the tornado raises it to a few
constexpr double kLongestSilence = 1.0e7;

bool Within(float v, float limit) {
    return std::isfinite(v) && std::fabs(v) <= limit;
}

bool Placed(const Vector3& v) {
    return Within(v.x, kReplayPlaceLimit) && Within(v.y, kReplayPlaceLimit) &&
           Within(v.z, kReplayPlaceLimit);
}

} // namespace

ReplayReader::ReplayReader()
    : header(std::make_unique<ReplayHeader>()), scratch(std::make_unique<ReplayFrame>()) {}

ReplayReader::~ReplayReader() = default;

// The number is that of the frames already handed out: when 50 are out and the next chunk proves
// bad in its tenth frame, the message says "after frame 50". Setting done makes the refusal final.
ReplayReader::Result ReplayReader::Refuse(const char* what) {
    char text[256];
    std::snprintf(text, sizeof text, "the replay is damaged after frame %d: %s", frames, what);
    error = text;
    done = true;
    return kDamaged;
}

bool ReplayReader::Open(const uint8_t* bytes, size_t length, const char* gameVersion) {
    data = bytes;
    size = length;
    at = 0;
    frames = 0;
    // The keys, buttons, camera and pad of an earlier replay are not cleared here; with
    // havePrevious false, Decode demands all four from the first frame, which overwrites them.
    done = complete = havePrevious = false;
    chunkLeft = 0;
    error.clear();
    *header = ReplayHeader();

    auto refuse = [this](const char* what) {
        error = what;
        done = true;
        return false;
    };
    In head(data, 0, size);
    uint8_t magic[sizeof kFileMagic];
    if (!head.Bytes(magic, sizeof magic) || std::memcmp(magic, kFileMagic, sizeof magic) != 0)
        return refuse("this is not a replay file");
    const uint32_t format = head.U32();
    if (head.Short()) return refuse("the replay ends inside its header");
    // Tested before the length and checksum, because another version may lay out everything after
    // this number differently.
    if (format != kReplayFormatVersion) {
        char text[128];
        std::snprintf(text, sizeof text,
                      "the replay is of format version %u; this game reads version %u",
                      unsigned(format), unsigned(kReplayFormatVersion));
        return refuse(text);
    }
    const uint32_t length32 = head.U32();
    const uint32_t checksum = head.U32();
    if (head.Short() || length32 > size - head.At())
        return refuse("the replay ends inside its header");
    const size_t begin = head.At();
    if (Crc32(data + begin, length32) != checksum)
        return refuse("the replay's header is damaged (its checksum does not match)");

    In in(data, begin, begin + length32);
    ReplayHeader& h = *header;
    const uint8_t versionLength = in.U8();
    // Must come before the copy: the length decides how many bytes go into gameVersion and where
    // its terminating zero lands.
    if (versionLength > kReplayVersionLength)
        return refuse("the replay's game version is too long");
    in.Bytes(reinterpret_cast<uint8_t*>(h.gameVersion), versionLength);
    h.gameVersion[versionLength] = 0;
    for (int i = 0; i < versionLength; ++i)
        if (h.gameVersion[i] < 0x20 || h.gameVersion[i] > 0x7e)
            return refuse("the replay's game version is not text");
    h.seed = in.U32();
    const uint8_t kind = in.U8();
    h.skills[0] = in.F64();
    h.skills[1] = in.F64();
    h.clockFrequency = int64_t(in.U64());
    h.startClock = int64_t(in.U64());
    h.startFrame = in.U32();
    ReplayStartState& s = h.start;
    s.waveFactor = in.F32();
    s.waveFactorTarget = in.F32();
    s.physicsEnabled = in.U8();
    s.connected = in.U8();
    s.seaLevel = in.F32();
    s.seaTargetLevel = in.F32();
    s.seaLevelProgress = in.F32();
    s.seaLevelDelta = in.F32();
    s.seaWaveAmplitude = in.F32();
    const uint32_t vertices = in.U32();
    if (in.Short()) return refuse("the replay's header is cut short");
    // The two loops below read a fixed number of floats, so the count in the file can only confirm
    // that number, 6724, and never set it.
    if (vertices != uint32_t(kReplaySeaVertices))
        return refuse("the replay's sea is not the island's 82 x 82 grid");
    for (float& v : s.seaPhases) v = in.F32();
    for (float& v : s.seaHeights) v = in.F32();
    if (in.Short() || !in.AtEnd()) return refuse("the replay's header is not the length it says");

    if (kind > uint8_t(ReplayDuelKind::Computers))
        return refuse("the replay's duel is of no known kind");
    h.kind = ReplayDuelKind(kind);
    // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
    for (double skill : h.skills)
        if (!(skill >= 0.0 && skill <= 1.0)) return refuse("the replay's skills are not 0 to 1");
    if (h.clockFrequency <= 0 || h.clockFrequency > kFastestClock || h.startClock < 0)
        return refuse("the replay's clock is out of range");
    if (!Within(s.waveFactor, kWaveFactorLimit) || !Within(s.waveFactorTarget, kWaveFactorLimit) ||
        s.physicsEnabled > 1 || s.connected > 1 || !Within(s.seaLevel, kSeaLimit) ||
        !Within(s.seaTargetLevel, kSeaLimit) || !Within(s.seaLevelProgress, kSeaLimit) ||
        !Within(s.seaLevelDelta, kSeaLimit) || !Within(s.seaWaveAmplitude, kWaveFactorLimit))
        return refuse("the replay's start state is out of range");
    for (int i = 0; i < kReplaySeaVertices; ++i)
        if (!(s.seaPhases[i] >= 0.0f && s.seaPhases[i] <= kPhaseLimit) ||
            !Within(s.seaHeights[i], kSeaLimit))
            return refuse("the replay's sea is out of range");
    if (gameVersion && std::strcmp(gameVersion, h.gameVersion) != 0) {
        error = "the replay was recorded by version ";
        error += h.gameVersion[0] ? h.gameVersion : "(none)";
        error += " of the game, whose duels may go otherwise than this version's (";
        error += gameVersion;
        error += ")";
        done = true;
        return false;
    }
    at = begin + length32;
    clock = h.startClock;
    return true;
}

// The next chunk is checked whole, its frames decoded once without being
// handed out, before the first of them is.
bool ReplayReader::StartChunk() {
    In head(data, at, size);
    const uint32_t magic = head.U32();
    if (head.Short()) {
        // No bytes at all after the last chunk means the recording stopped between chunks; one to
        // three stray bytes mean it broke inside a heading. Either way complete stays false, so
        // Next reports kDamaged.
        if (at == size) {
            char text[256];
            std::snprintf(text, sizeof text,
                          "the replay stops after frame %d without its end mark: the game that "
                          "wrote it ended before the duel did (at most a second is missing)",
                          frames);
            error = text;
            done = true;
        } else {
            Refuse("the file ends inside a chunk's heading");
        }
        return false;
    }
    if (magic == kEndMagic) {
        const uint32_t total = head.U32();
        // Next asks for a chunk only when the former one is used up, so here frames counts every
        // frame before the end mark.
        if (head.Short() || total != uint32_t(frames)) {
            Refuse("its end mark does not match its frames");
            return false;
        }
        complete = true;
        done = true;
        return false;
    }
    if (magic != kChunkMagic) {
        Refuse("a chunk does not begin where one should");
        return false;
    }
    const uint32_t length = head.U32();
    const uint32_t count = head.U32();
    const uint32_t checksum = head.U32();
    if (head.Short() || length > kLongestChunk || length > size - head.At()) {
        Refuse("the file is cut off inside a chunk (the game that wrote it stopped mid-write)");
        return false;
    }
    // A frame takes at least 17 bytes (flags, step and clock step), so a count above the byte
    // length is impossible. Zero is refused because Next would take a frame from the empty chunk
    // and bring chunkLeft to -1.
    if (count == 0 || count > length) {
        Refuse("a chunk's frame count is out of range");
        return false;
    }
    chunkAt = head.At();
    chunkEnd = chunkAt + length;
    if (Crc32(data + chunkAt, length) != checksum) {
        Refuse("a chunk's checksum does not match (its bytes were changed)");
        return false;
    }
    // Decoded once to check it, from the state the chunk starts from.
    const int64_t savedClock = clock;
    const bool savedPrevious = havePrevious;
    uint8_t savedDown[32];
    std::memcpy(savedDown, keysDown, 32);
    const ReplayButtons savedButtons = buttons;
    const ReplayCamera savedCamera = camera;
    const PadFrame savedPad = pad;
    const size_t savedAt = chunkAt;
    bool ok = true;
    for (uint32_t i = 0; i < count && ok; ++i) ok = Decode(*scratch);
    ok = ok && chunkAt == chunkEnd;
    clock = savedClock;
    havePrevious = savedPrevious;
    std::memcpy(keysDown, savedDown, 32);
    buttons = savedButtons;
    camera = savedCamera;
    pad = savedPad;
    chunkAt = savedAt;
    if (!ok) {
        if (error.empty()) Refuse("a chunk is not the length its frames make");
        done = true;
        return false;
    }
    chunkLeft = int(count);
    at = chunkEnd;
    return true;
}

// Reads the frame at chunkAt and, once it passes, moves chunkAt to the next. `wrong` keeps the
// first finding while reading goes on, and the refusal waits until the end. The carried inputs may
// hold refused values by then; StartChunk puts the former ones back.
bool ReplayReader::Decode(ReplayFrame& f) {
    In in(data, chunkAt, chunkEnd);
    const char* wrong = nullptr;
    const uint8_t flags = in.U8();
    f.updated = flags & kUpdated;
    f.help = flags & kHelp;
    f.step = in.F64();
    const int64_t delta = int64_t(in.U64());
    if (!wrong && !(f.step >= 0.0 && f.step <= kReplayLongestStep))
        wrong = "a frame's time step is out of range (0 to a minute)";
    // Dividing rounds down: at 1000 ticks a second a step of 3,600,000 gives 1000 and passes, and
    // 3,603,600 gives 1001 and is refused.
    if (!wrong && (delta < 0 || delta / kLongestClockStepSeconds > header->clockFrequency))
        wrong = "a frame's clock goes backward or leaps";
    if (!wrong && !havePrevious &&
        (flags & (kKeys | kButtons | kCamera | kPad)) != (kKeys | kButtons | kCamera | kPad))
        wrong = "the first frame does not give the whole input";
    std::memset(f.presses, 0, sizeof f.presses);
    if (flags & kKeys) {
        in.Bytes(keysDown, 32);
        const int pressed = in.U8();
        // Starting at -1 lets key code 0 come first; after that, 5 then 5 or 7 then 3 is refused.
        int last = -1;
        for (int i = 0; i < pressed && !in.Short(); ++i) {
            const int code = in.U8();
            const uint8_t count = in.U8();
            // Each key once, in order, with at least one press.
            if (!wrong && (code <= last || count == 0)) wrong = "a frame's key presses are garbled";
            last = code;
            f.presses[code] = count;
        }
    }
    if (flags & kButtons) {
        const uint16_t bits = in.U16();
        const int8_t wheel = int8_t(in.U8());
        if (!wrong && (bits >> 9) != 0) wrong = "a frame's mouse buttons are garbled";
        if (!wrong && (wheel < -1 || wheel > 1)) wrong = "a frame's wheel is out of range";
        // Three bits each for held, pressed and released, from the lowest up: 0x009 has bits 0 and
        // 3 set, so button 0 is held and was pressed. Without kButtons a frame repeats the former
        // values, pressed and released included.
        for (int i = 0; i < 3; ++i) {
            buttons.held[i] = (bits >> i) & 1;
            buttons.pressed[i] = (bits >> (3 + i)) & 1;
            buttons.released[i] = (bits >> (6 + i)) & 1;
        }
        buttons.wheel = wheel;
    }
    if (flags & kCamera) {
        camera.target = in.Vec();
        camera.yaw = in.F32();
        camera.pitch = in.F32();
        camera.roll = in.F32();
        camera.distance = in.F32();
        if (!wrong &&
            (!Placed(camera.target) || !Within(camera.yaw, kReplayPlaceLimit) ||
             !Within(camera.pitch, kReplayPlaceLimit) || !Within(camera.roll, kReplayPlaceLimit) ||
             !Within(camera.distance, kReplayPlaceLimit)))
            wrong = "a frame's camera is out of range";
    }
    // Without kPick, f.pick keeps whatever the caller's frame held before, so it means something
    // only while picked is true.
    f.picked = flags & kPick;
    if (f.picked) {
        f.pick = in.Vec();
        if (!wrong && !Placed(f.pick)) wrong = "a frame's aim point is out of range";
    }
    if (flags & kPad) {
        const uint8_t bits = in.U8();
        pad.down = in.U32();
        pad.pressed = in.U32();
        for (float& a : pad.axes) a = in.F32();
        const uint32_t known = (1u << kPadButtonCount) - 1u;
        if (!wrong && ((bits >> 5) != 0 || (pad.down & ~known) || (pad.pressed & ~known)))
            wrong = "a frame's gamepad buttons are garbled";
        for (float a : pad.axes)
            if (!wrong && !(a >= -1.0f && a <= 1.0f))
                wrong = "a frame's gamepad stick is out of range";
        pad.connected = bits & 1;
        pad.lost = bits & 2;
        pad.came = bits & 4;
        pad.pulled[0] = bits & 8;
        pad.pulled[1] = bits & 16;
    }
    f.netCount = 0;
    if (flags & kNet) {
        const uint16_t count = in.U16();
        if (!wrong && (count == 0 || count > kReplayMaxNetEvents))
            wrong = "a frame's count of network events is out of range";
        if (!wrong && !header->Networked()) wrong = "a duel without a network has network events";
        // The count is checked before any event is stored, and a set `wrong` keeps the loop from
        // starting, so i stays below kReplayMaxNetEvents.
        for (int i = 0; i < count && !wrong && !in.Short(); ++i) {
            ReplayNetEvent& e = f.net[i];
            const uint8_t phase = in.U8();
            const uint8_t kind = in.U8();
            // The raw bytes are tested before the casts, with AfterUpdate and Disconnected as the
            // highest values; an enumerator added after either must take its place here.
            if (phase > uint8_t(ReplayPhase::AfterUpdate) ||
                kind > uint8_t(ReplayNetKind::Disconnected)) {
                wrong = "a network event is of no known kind";
                break;
            }
            e.phase = ReplayPhase(phase);
            e.kind = ReplayNetKind(kind);
            e.silentSeconds = 0.0;
            if (e.kind == ReplayNetKind::Record) {
                uint8_t record[kPlayerUpdateSize];
                if (!in.Bytes(record, sizeof record)) break;
                DecodePlayerUpdate(record, sizeof record, e.record);
                // The game client hands the player nothing less.
                if (!PlausibleUpdate(e.record)) wrong = "a network record is out of range";
            } else if (e.kind == ReplayNetKind::Disconnected) {
                e.silentSeconds = in.F64();
                if (!(e.silentSeconds >= 0.0 && e.silentSeconds <= kLongestSilence))
                    wrong = "a network event's silence is out of range";
            }
            f.netCount = i + 1;
        }
    }
    if (!wrong && in.Short()) wrong = "a frame runs past its chunk";
    if (wrong) {
        Refuse(wrong);
        return false;
    }
    clock += delta;
    f.clock = clock;
    std::memcpy(f.keysDown, keysDown, 32);
    f.buttons = buttons;
    f.camera = camera;
    f.pad = pad;
    havePrevious = true;
    chunkAt = in.At();
    return true;
}

ReplayReader::Result ReplayReader::Next(ReplayFrame& frame) {
    // Frames left in a checked chunk are handed out without a look at done. After the end or a
    // refusal chunkLeft is 0 and done is set, so further calls repeat the same result.
    if (chunkLeft == 0 && (done || !StartChunk())) return complete ? kEnd : kDamaged;
    // The bytes and the starting state are those of StartChunk's trial, so the outcome is the same
    // and is not tested; this rests on the caller leaving the bytes unchanged.
    Decode(frame); // checked with the chunk
    --chunkLeft;
    ++frames;
    return kFrame;
}
