// An effect's WAV file: whatever its bytes, the reader makes no buffer larger
// than the file, copies exactly the bytes that follow the data chunk's size,
// and says on the console why it refused or cut a file short.
#include "fuzz/fuzz_support.h"
#include "media/console_text.h"
#include "media/wav_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Takes what the device would: at least one stereo frame.
class MemoryBuffer : public WavBufferTarget {
public:
    bool Create(uint32_t bytes) override {
        FuzzCheck(!created, "a buffer is made once");
        created = true;
        if (bytes < 4) return false;
        room.assign(bytes, 0);
        return true;
    }
    uint8_t* Lock() override { return room.data(); }
    bool Unlock() override { return true; }

    bool created = false;
    std::vector<uint8_t> room;
};

// Just past the first "data" as the reader's search finds it (a byte that
// breaks the match is not tried as a 'd'); 0 without one.
size_t PastDataTag(const uint8_t* data, size_t size) {
    static const char kTag[4] = {'d', 'a', 't', 'a'};
    int matched = 0;
    for (size_t i = 0; i < size; ++i) {
        matched = data[i] == uint8_t(kTag[matched]) ? matched + 1 : 0;
        if (matched == 4) return i + 1;
    }
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ConsoleClear();
    FILE* stream = InputStream(data, size);
    MemoryBuffer buffer;
    const bool read = ReadWavSamples(stream, "effect.wav", buffer);
    std::fclose(stream);
    const std::string console(ConsoleText(), size_t(ConsoleLength()));

    const size_t tagEnd = PastDataTag(data, size);
    if (tagEnd == 0) {
        FuzzCheck(!read && !buffer.created, "a file without \"data\" makes no buffer");
        FuzzCheck(console == "effect.wav: FILE IS NOT WAVE FILE\n", "no \"data\" says so");
        return 0;
    }
    // The size's bytes that are there, the missing ones as zeros.
    uint32_t declared = 0;
    size_t samplesAt = tagEnd;
    for (int i = 0; i < 4 && samplesAt < size; ++i, ++samplesAt)
        declared |= uint32_t(data[samplesAt]) << (8 * i);
    const size_t held = size - samplesAt;
    const size_t expected = declared < held ? declared : held;

    FuzzCheck(buffer.created, "a data chunk asks for a buffer");
    if (expected < 4) {
        FuzzCheck(!read && console == "DS: Failed to create buffer",
                  "a refused buffer fails the load and says so");
        return 0;
    }
    FuzzCheck(read, "a buffer made is filled");
    FuzzCheck(buffer.room.size() == expected, "the buffer is the size, cut to what the file holds");
    FuzzCheck(std::memcmp(buffer.room.data(), data + samplesAt, expected) == 0,
              "the buffer holds the bytes after the size");
    if (declared <= held)
        FuzzCheck(console.empty(), "a whole chunk loads without a word");
    else
        FuzzCheck(console == "ERROR with buffer write at byte " + std::to_string(held) + "\n",
                  "a short chunk says how far it got");
    return 0;
}
