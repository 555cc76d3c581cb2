// Writing the effects as WAV files.
#include "tools/wav_file.h"

#include "tools/asset_files.h"

#include <algorithm>
#include <cmath>

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xffff);
    Put16(out, v >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

int16_t Quantise(float x) {
    return int16_t(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767.0f));
}

} // namespace

std::vector<uint8_t> EncodeWav(const StereoSound& sound) {
    const uint32_t channels = 2, bytesPerFrame = channels * 2;
    const uint32_t dataBytes = uint32_t(sound.Frames()) * bytesPerFrame;
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, channels);
    Put32(out, kSoundRate);
    Put32(out, kSoundRate * bytesPerFrame);
    Put16(out, bytesPerFrame);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (size_t i = 0; i < sound.Frames(); ++i) {
        Put16(out, uint16_t(Quantise(sound.left[i])));
        Put16(out, uint16_t(Quantise(sound.right[i])));
    }
    return out;
}

bool WriteWav(const std::string& dataDir, const std::string& gameName, const StereoSound& sound) {
    return WriteBytes(dataDir, gameName, EncodeWav(sound));
}
