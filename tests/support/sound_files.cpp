/*
 * Builds WAV and MIDI files in memory, byte by byte, from samples or note numbers. The Put helpers
 * append to the vector they are given, so the order of calls is the layout of the file. WAV
 * numbers go through PutLe, low byte first, and MIDI numbers through PutBe, high byte first.
 */
#include "support/sound_files.h"

namespace {

void PutLe(std::vector<uint8_t>& bytes, uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes.push_back(uint8_t(value >> (8 * i)));
}

void PutTag(std::vector<uint8_t>& bytes, const char* tag) {
    bytes.insert(bytes.end(), tag, tag + 4);
}

void PutBe(std::vector<uint8_t>& bytes, uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) bytes.push_back(uint8_t(value >> (8 * i)));
}

// Writes a MIDI variable-length number: seven bits a byte, highest group first, with the top bit
// set on each byte but the last. 480 splits into 3 and 0x60 and is written 0x83 0x60. Five groups
// hold any 32-bit value.
void PutDelta(std::vector<uint8_t>& bytes, uint32_t ticks) {
    uint8_t groups[5];
    int count = 0;
    do {
        groups[count++] = uint8_t(ticks & 0x7F);
        ticks >>= 7;
    } while (ticks != 0);
    while (count > 1) bytes.push_back(uint8_t(groups[--count] | 0x80));
    bytes.push_back(groups[0]);
}

} // namespace

std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int channels,
                               int64_t declaredBytes) {
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    const uint32_t declared = declaredBytes < 0 ? dataBytes : uint32_t(declaredBytes);
    std::vector<uint8_t> bytes;
    PutTag(bytes, "RIFF");
    // 36 counts the header bytes after this field: 4 for WAVE, 24 for the fmt chunk and 8 for the
    // data chunk's head. It uses the real data size even when another is declared.
    PutLe(bytes, 36 + dataBytes, 4);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    PutLe(bytes, 16, 4);
    PutLe(bytes, 1, 2); // PCM
    PutLe(bytes, uint32_t(channels), 2);
    PutLe(bytes, 22050, 4);
    // Bytes a second, then bytes a frame: stereo gives 88200 and 4.
    PutLe(bytes, uint32_t(22050 * channels * 2), 4);
    PutLe(bytes, uint32_t(channels * 2), 2);
    PutLe(bytes, 16, 2);
    PutTag(bytes, "data");
    PutLe(bytes, declared, 4);
    for (int16_t sample : samples) PutLe(bytes, uint16_t(sample), 2);
    return bytes;
}

std::vector<int16_t> SquareTone(int frames, int channels, int period, int16_t amplitude) {
    std::vector<int16_t> samples;
    for (int i = 0; i < frames; ++i) {
        // With period 4 and amplitude 1000 the first channel runs 1000, 1000, -1000, -1000. The
        // period must not be 0.
        const int16_t level = (i % period) < period / 2 ? amplitude : int16_t(-amplitude);
        samples.push_back(level);
        if (channels == 2) samples.push_back(int16_t(-level / 2));
    }
    return samples;
}

std::vector<uint8_t> EncodeMidiNotes(const std::vector<int>& notes, double secondsEach) {
    // 480 ticks a beat at 120 beats a minute: 960 ticks a second.
    const uint32_t held = uint32_t(secondsEach * 960.0);
    std::vector<uint8_t> track;
    PutDelta(track, 0);
    track.insert(track.end(), {0xFF, 0x51, 3, 0x07, 0xA1, 0x20}); // 500000 us a beat
    PutDelta(track, 0);
    track.insert(track.end(), {0xC0, 73}); // flute
    for (int note : notes) {
        PutDelta(track, 0);
        track.insert(track.end(), {0x90, uint8_t(note), 100});
        PutDelta(track, held);
        track.insert(track.end(), {0x80, uint8_t(note), 0});
    }
    PutDelta(track, 0);
    track.insert(track.end(), {0xFF, 0x2F, 0});

    std::vector<uint8_t> bytes = {'M', 'T', 'h', 'd'};
    PutBe(bytes, 6, 4);
    PutBe(bytes, 0, 2); // one track
    PutBe(bytes, 1, 2);
    PutBe(bytes, 480, 2);
    bytes.insert(bytes.end(), {'M', 'T', 'r', 'k'});
    // The chunk length comes before the events, so the track is built first.
    PutBe(bytes, uint32_t(track.size()), 4);
    bytes.insert(bytes.end(), track.begin(), track.end());
    return bytes;
}
