/*
 * Turns a duel's frames into a byte stream for a sink: a header, chunks of frames, an end mark.
 * Begin resets the state and must come before Add, since a fresh or finished writer counts as
 * failed. Each frame stores flags, its step and the clock's advance, then only the parts that are
 * present or differ from the frame before. That comparison runs on across chunk borders, so a
 * later chunk can't be decoded without the earlier ones.
 */
#include "net/replay_writer.h"

#include "net/replay_bytes.h"

#include <cmath>
#include <cstring>

using namespace replay_bytes;

namespace {

bool Placed(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) &&
           std::fabs(v.x) <= kReplayPlaceLimit && std::fabs(v.y) <= kReplayPlaceLimit &&
           std::fabs(v.z) <= kReplayPlaceLimit;
}

bool Placed(float v) {
    return std::isfinite(v) && std::fabs(v) <= kReplayPlaceLimit;
}

// What the reader would refuse is not written: the replay ends before it.
bool Writable(const ReplayFrame& f, int64_t lastClock) {
    // Negated as a whole, the test also turns away NaN, for which both comparisons are false; the
    // pad's axes are tested the same way.
    if (!(f.step >= 0.0 && f.step <= kReplayLongestStep)) return false;
    // An equal clock passes; an earlier one would make the unsigned difference in Add wrap to a
    // huge advance.
    if (f.clock < lastClock) return false;
    const ReplayCamera& c = f.camera;
    if (!Placed(c.target) || !Placed(c.yaw) || !Placed(c.pitch) || !Placed(c.roll) ||
        !Placed(c.distance))
        return false;
    if (f.picked && !Placed(f.pick)) return false;
    for (float a : f.pad.axes)
        if (!(a >= -1.0f && a <= 1.0f)) return false;
    return f.netCount >= 0 && f.netCount <= kReplayMaxNetEvents;
}

} // namespace

ReplayWriter::ReplayWriter() {
    // Add appends to a chunk still below kChunkBytes, so the extra room is for the one frame that
    // may cross that limit.
    chunk.reserve(kChunkBytes + sizeof(ReplayFrame));
}

bool ReplayWriter::Begin(const ReplayHeader& h, ReplaySink& out) {
    sink = &out;
    frames = chunkFrames = 0;
    chunkSteps = 0.0;
    havePrevious = false;
    // The first frame's clock is stored relative to this: with a start of 1000, frames at 1016 and
    // 1033 store 16 and 17.
    lastClock = h.startClock;
    chunk.clear();

    std::vector<uint8_t> payload;
    Out o(payload);
    const size_t length = strnlen(h.gameVersion, kReplayVersionLength);
    o.U8(uint8_t(length));
    o.Bytes(reinterpret_cast<const uint8_t*>(h.gameVersion), length);
    o.U32(h.seed);
    o.U8(uint8_t(h.kind));
    o.F64(h.skills[0]);
    o.F64(h.skills[1]);
    o.U64(uint64_t(h.clockFrequency));
    o.U64(uint64_t(h.startClock));
    o.U32(h.startFrame);
    const ReplayStartState& s = h.start;
    o.F32(s.waveFactor);
    o.F32(s.waveFactorTarget);
    o.U8(s.physicsEnabled);
    o.U8(s.connected);
    o.F32(s.seaLevel);
    o.F32(s.seaTargetLevel);
    o.F32(s.seaLevelProgress);
    o.F32(s.seaLevelDelta);
    o.F32(s.seaWaveAmplitude);
    o.U32(kReplaySeaVertices);
    for (float v : s.seaPhases) o.F32(v);
    for (float v : s.seaHeights) o.F32(v);

    std::vector<uint8_t> file;
    Out f(file);
    f.Bytes(kFileMagic, sizeof kFileMagic);
    f.U32(kReplayFormatVersion);
    f.U32(uint32_t(payload.size()));
    f.U32(Crc32(payload.data(), payload.size()));
    f.Bytes(payload.data(), payload.size());
    failed = !sink->Write(file.data(), file.size());
    return !failed;
}

bool ReplayWriter::Add(const ReplayFrame& f) {
    if (failed) return false;
    if (!Writable(f, lastClock)) {
        // The frames before this one are still flushed and given an end mark.
        Finish();
        return false;
    }
    if (chunkFrames == 0) {
        Out head(chunk);
        head.U32(kChunkMagic);
        head.U32(0); // length, frames and checksum once the chunk is full
        head.U32(0);
        head.U32(0);
    }
    int pressed = 0;
    for (uint8_t count : f.presses) pressed += count > 0;
    // A key tapped and let go between two frames leaves keysDown unchanged, so any press forces
    // the block too. A frame without the block had no presses and holds the same keys as the one
    // before.
    const bool keys =
        !havePrevious || pressed > 0 || std::memcmp(f.keysDown, previousKeysDown, 32) != 0;
    const bool buttons = !havePrevious || f.buttons != previousButtons;
    const bool camera = !havePrevious || f.camera != previousCamera;
    const bool pad = !havePrevious || !SamePad(f.pad, previousPad);
    uint8_t flags = 0;
    if (f.updated) flags |= kUpdated;
    if (f.help) flags |= kHelp;
    if (keys) flags |= kKeys;
    if (buttons) flags |= kButtons;
    if (camera) flags |= kCamera;
    if (f.picked) flags |= kPick;
    if (f.netCount > 0) flags |= kNet;
    if (pad) flags |= kPad;

    Out o(chunk);
    o.U8(flags);
    o.F64(f.step);
    o.U64(uint64_t(f.clock - lastClock));
    if (keys) {
        o.Bytes(f.keysDown, 32);
        o.U8(uint8_t(pressed));
        for (int code = 0; code < 256; ++code) {
            if (f.presses[code] == 0) continue;
            o.U8(uint8_t(code));
            o.U8(f.presses[code]);
        }
    }
    if (buttons) {
        // Bits 0 to 2 are held, 3 to 5 pressed, 6 to 8 released: button 1 pressed and still held
        // gives 2 + 16 = 18.
        uint16_t bits = 0;
        for (int i = 0; i < 3; ++i) {
            if (f.buttons.held[i]) bits |= uint16_t(1u << i);
            if (f.buttons.pressed[i]) bits |= uint16_t(1u << (3 + i));
            if (f.buttons.released[i]) bits |= uint16_t(1u << (6 + i));
        }
        o.U16(bits);
        o.U8(uint8_t(f.buttons.wheel));
    }
    if (camera) {
        o.Vec(f.camera.target);
        o.F32(f.camera.yaw);
        o.F32(f.camera.pitch);
        o.F32(f.camera.roll);
        o.F32(f.camera.distance);
    }
    if (f.picked) o.Vec(f.pick);
    if (pad) {
        o.U8(uint8_t((f.pad.connected ? 1 : 0) | (f.pad.lost ? 2 : 0) | (f.pad.came ? 4 : 0) |
                     (f.pad.pulled[0] ? 8 : 0) | (f.pad.pulled[1] ? 16 : 0)));
        o.U32(f.pad.down);
        o.U32(f.pad.pressed);
        for (float a : f.pad.axes) o.F32(a);
    }
    if (f.netCount > 0) {
        o.U16(uint16_t(f.netCount));
        for (int i = 0; i < f.netCount; ++i) {
            const ReplayNetEvent& e = f.net[i];
            o.U8(uint8_t(e.phase));
            o.U8(uint8_t(e.kind));
            if (e.kind == ReplayNetKind::Record) {
                uint8_t record[kPlayerUpdateSize];
                EncodePlayerUpdate(e.record, record);
                o.Bytes(record, sizeof record);
            } else if (e.kind == ReplayNetKind::Disconnected) {
                o.F64(e.silentSeconds);
            }
        }
    }
    // Updated only now, since the flags and the clock difference above need the old values.
    havePrevious = true;
    std::memcpy(previousKeysDown, f.keysDown, 32);
    previousButtons = f.buttons;
    previousCamera = f.camera;
    previousPad = f.pad;
    lastClock = f.clock;
    ++frames;
    ++chunkFrames;
    chunkSteps += f.step;
    // With steps of 1.6 the chunk goes out at its 63rd frame, when the sum reaches 100.8.
    if (chunkSteps >= kChunkSteps || chunk.size() >= kChunkBytes) return WriteChunk();
    return true;
}

bool ReplayWriter::WriteChunk() {
    // Nothing pending is no error: Finish may come right after Add sent a full chunk.
    if (chunkFrames == 0 || !sink) return !failed;
    const size_t payload = chunk.size() - kChunkHeadSize;
    Out o(chunk);
    // Fills the places Add left as zeros behind the magic; neither the length nor the checksum
    // covers the chunk's head.
    o.PatchU32(4, uint32_t(payload));
    o.PatchU32(8, uint32_t(chunkFrames));
    o.PatchU32(12, Crc32(chunk.data() + kChunkHeadSize, payload));
    if (!sink->Write(chunk.data(), chunk.size())) failed = true;
    chunk.clear();
    chunkFrames = 0;
    chunkSteps = 0.0;
    return !failed;
}

bool ReplayWriter::Finish() {
    if (!sink) return false;
    bool ok = !failed && WriteChunk();
    if (ok) {
        std::vector<uint8_t> end;
        Out o(end);
        o.U32(kEndMagic);
        o.U32(uint32_t(frames));
        ok = sink->Write(end.data(), end.size());
    }
    sink = nullptr;
    // Set even after a good end, so Add refuses frames until the next Begin. From here only the
    // returned value tells whether the replay was completed.
    failed = true;
    return ok;
}
