// A replay written as its duel goes: the header at once, then the frames in
// chunks of at most a second of the duel's time, each with its length and
// checksum, so a game that is killed or crashes loses at most the last
// second and a reader tells a cut-off or damaged chunk from a whole one.
#pragma once

#include "net/replay_record.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Where the bytes go: a file as the game writes one, memory in tests.
class ReplaySink {
public:
    virtual bool Write(const uint8_t* bytes, size_t size) = 0;

protected:
    ~ReplaySink() = default;
};

class ReplayWriter {
public:
    // A chunk goes out when its frames' steps reach a second or it is this big.
    static constexpr double kChunkSteps = 100.0;
    static constexpr size_t kChunkBytes = 48 * 1024;

    ReplayWriter();

    // Writes the header; false when the sink refuses it.
    bool Begin(const ReplayHeader& header, ReplaySink& sink);
    // Adds a frame, writing the chunk when it is full. A frame whose values
    // no reader would take (a step out of range, a place not finite) ends
    // the replay before it: false then and from then on.
    bool Add(const ReplayFrame& frame);
    // The chunk so far, then the end mark; the sink is no longer used.
    bool Finish();
    bool Failed() const { return failed; }
    int Frames() const { return frames; }

private:
    bool WriteChunk();

    ReplaySink* sink = nullptr;
    bool failed = true;
    int frames = 0;
    int chunkFrames = 0;
    double chunkSteps = 0.0;
    int64_t lastClock = 0;
    bool havePrevious = false;
    uint8_t previousKeysDown[32] = {};
    ReplayButtons previousButtons;
    ReplayCamera previousCamera;
    PadFrame previousPad;
    std::vector<uint8_t> chunk; // capacity kept from the start, so frames allocate nothing
};
