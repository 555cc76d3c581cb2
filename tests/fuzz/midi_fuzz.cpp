// A tune's MIDI file: whatever its bytes, the check reads none outside them,
// gives the same answer twice, and passes only a file that begins with its
// header and holds a track, never the header alone.
#include "fuzz/fuzz_support.h"
#include "media/midi_check.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's length, so the sanitizer sees any read
    // past its end.
    const std::vector<uint8_t> bytes(data, data + size);
    const std::string problem = CheckMidiFile(bytes.data(), bytes.size());
    FuzzCheck(problem == CheckMidiFile(bytes.data(), bytes.size()), "the check is the same twice");
    if (!problem.empty()) return 0;
    FuzzCheck(size >= 14 + 8 + 4 && std::memcmp(data, "MThd", 4) == 0,
              "a passed file holds a header and a track with its end");
    FuzzCheck(!CheckMidiFile(bytes.data(), 14).empty(), "a header alone is refused");
    return 0;
}
