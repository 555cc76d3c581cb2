// Writing the effects as WAV files.
#include "tools/wav_file.h"

#include "tools/asset_files.h"

#include <algorithm>
#include <cmath>

namespace {

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    // Copies exactly four characters and no terminator, so a shorter tag needs padding, as in "fmt
    // ".
    out.insert(out.end(), tag, tag + 4);
}

int16_t Quantise(float x) {
    // Clamping comes first because a product beyond 16 bits would wrap in the cast; -1 gives
    // -32767, so the scale is symmetric.
    return int16_t(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
}

} // namespace

std::vector<uint8_t> EncodeWav(const StereoSound& sound) {
    const uint32_t channels = 2, bytesPerFrame = channels * 2;
    const uint32_t dataBytes = uint32_t(sound.Frames()) * bytesPerFrame;
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte chunk header: 44 - 8 = 36, so 100 frames give 436.
    PutLe32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLe32(out, 16);
    PutLe16(out, 1); // PCM
    PutLe16(out, channels);
    PutLe32(out, kSoundRate);
    PutLe32(out, kSoundRate * bytesPerFrame);
    PutLe16(out, bytesPerFrame);
    PutLe16(out, 16);
    PutTag(out, "data");
    PutLe32(out, dataBytes);
    for (size_t i = 0; i < sound.Frames(); ++i) {
        // Left comes before right in each frame, and the cast keeps the two's complement bits: -1
        // becomes 0xFFFF.
        PutLe16(out, uint16_t(Quantise(sound.left[i])));
        PutLe16(out, uint16_t(Quantise(sound.right[i])));
    }
    return out;
}

bool WriteWav(const std::string& dataDir, const std::string& gameName, const StereoSound& sound) {
    return WriteBytes(dataDir, gameName, EncodeWav(sound));
}
