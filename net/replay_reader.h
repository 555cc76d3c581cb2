// Reads a replay file's bytes, which are untrusted: every length, count,
// step, place and record is checked before it is handed on, and a chunk is
// checked whole (its length and its checksum) before any of its frames is,
// so nothing past damage is ever played. Each refusal says what was wrong
// and after which frame.
#pragma once

#include "net/replay_record.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class ReplayReader {
public:
    enum Result { kFrame, kEnd, kDamaged };

    ReplayReader();
    ~ReplayReader();

    // The bytes stay the caller's and must outlive the reader. False, with
    // Error() saying why, for a file that is not a replay, of another
    // format version, cut off or damaged in its header, or made by another
    // version of the game than `gameVersion` (null takes any).
    bool Open(const uint8_t* bytes, size_t size, const char* gameVersion);
    const ReplayHeader& Header() const { return *header; }
    // The next frame into `frame`; kEnd after the last one of a whole file,
    // kDamaged (with Error()) where a file stops making sense or stops short
    // of its end mark. Either is final.
    Result Next(ReplayFrame& frame);
    const std::string& Error() const { return error; }
    // Frames handed out so far.
    int Frames() const { return frames; }
    // The file had its end mark: the duel was over when it was written.
    bool Complete() const { return complete; }

private:
    Result Refuse(const char* what);
    bool StartChunk();
    bool Decode(ReplayFrame& out);

    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t at = 0;
    std::unique_ptr<ReplayHeader> header;
    std::unique_ptr<ReplayFrame> scratch;
    std::string error;
    int frames = 0;
    bool done = false;
    bool complete = false;
    // The chunk being handed out: where its frames are and how many are left.
    size_t chunkAt = 0, chunkEnd = 0;
    int chunkLeft = 0;
    // What the frames so far left: each frame says only what changed.
    int64_t clock = 0;
    bool havePrevious = false;
    uint8_t keysDown[32] = {};
    ReplayButtons buttons;
    ReplayCamera camera;
    PadFrame pad;
};
