// Reading an effect's samples out of a WAV file into a sound buffer. Only the
// data chunk is read: the buffer's format is the game's, whatever the file's
// format chunk says.
#pragma once

#include <cstdint>
#include <cstdio>

// Where the samples go: made to the size the file gives, filled between Lock
// and Unlock.
class WavBufferTarget {
public:
    virtual bool Create(uint32_t bytes) = 0;
    // The room to fill, or null.
    virtual uint8_t* Lock() = 0;
    virtual bool Unlock() = 0;

protected:
    ~WavBufferTarget() = default;
};

// Finds the first "data" (matched byte by byte from the start of the file),
// reads the chunk's size after it and copies that many bytes into the
// target. The file is outside input: a size beyond what the file still holds
// is cut to what it holds, so nothing is read or allocated past its end; the
// shortfall is reported all the same. Each failure prints its console line
// ("name" is the name in them) and returns false; the caller closes the file.
bool ReadWavSamples(FILE* file, const char* name, WavBufferTarget& target);
