#include "media/wav_reader.h"

#include "media/console_text.h"
#include "platform/files.h"

namespace {

// Moves through the file until "data" has been read whole. A byte that breaks
// the match starts it again at 'd' without being tried as that 'd' itself:
// the game's files were written for this search, so it stays as it is.
bool SkipToDataChunk(FILE* file) {
    static const char kTag[4] = {'d', 'a', 't', 'a'};
    int matched = 0;
    while (matched < 4) {
        int c = std::fgetc(file);
        if (c == EOF) return false;
        matched = c == kTag[matched] ? matched + 1 : 0;
    }
    return true;
}

// Little-endian; bytes missing at the end of the file count as zeros.
uint32_t ReadChunkSize(FILE* file) {
    uint8_t bytes[4] = {};
    for (uint8_t& byte : bytes) {
        int c = std::fgetc(file);
        if (c == EOF) break;
        byte = uint8_t(c);
    }
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

} // namespace

bool ReadWavSamples(FILE* file, const char* name, WavBufferTarget& target) {
    if (!SkipToDataChunk(file)) {
        ConsolePrintf("%s: FILE IS NOT WAVE FILE\n", name);
        return false;
    }
    const uint32_t declared = ReadChunkSize(file);
    long long left = BytesLeft(file, std::ftell(file));
    if (left < 0) left = 0;
    const uint32_t bytes = (long long)declared > left ? uint32_t(left) : declared;

    if (!target.Create(bytes)) {
        ConsolePrintf("DS: Failed to create buffer");
        return false;
    }
    uint8_t* room = target.Lock();
    if (!room) {
        ConsolePrintf("DS: Failed to lock buffer\n");
        return false;
    }
    const size_t copied = std::fread(room, 1, bytes, file);
    if (copied < declared) ConsolePrintf("ERROR with buffer write at byte %d\n", int(copied));
    if (!target.Unlock()) {
        ConsolePrintf("DS: Failed to unlock buffer\n");
        return false;
    }
    return true;
}
