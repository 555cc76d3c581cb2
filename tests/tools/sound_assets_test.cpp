// The generated sound effects read back from their files: the format the
// game's loader assumes, their lengths and levels, loops that join without a
// click, and the broad character of each (a low rumble is low, rain is bright
// and steady).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "support/harness_run.h"
#include "tools/data_file.h"

namespace {

const int kRate = 22050;

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

uint16_t Le16(const std::vector<uint8_t>& b, size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}

// A sound as its two channels of samples in [-1, 1).
struct Sound {
    std::vector<float> channel[2];
    size_t Frames() const { return channel[0].size(); }
    float Seconds() const { return float(Frames()) / kRate; }
};

// Checks the file is the standard 44-byte-header layout the game's loader
// expects (it finds "data" by a byte search and assumes the format) and
// decodes it.
::testing::AssertionResult ReadWav(const std::string& name, Sound& sound) {
    std::vector<uint8_t> b;
    if (!ReadBytes(std::string(VESK_DATA_DIR) + "/sounds/" + name, b))
        return ::testing::AssertionFailure() << "cannot read " << name;
    if (b.size() < 44 || std::memcmp(&b[0], "RIFF", 4) != 0 || std::memcmp(&b[8], "WAVE", 4) != 0)
        return ::testing::AssertionFailure() << name << " is not RIFF WAVE";
    if (Le32(b, 4) != b.size() - 8) return ::testing::AssertionFailure() << "RIFF size";
    if (std::memcmp(&b[12], "fmt ", 4) != 0 || Le32(b, 16) != 16)
        return ::testing::AssertionFailure() << "no 16-byte fmt chunk first";
    if (Le16(b, 20) != 1 || Le16(b, 22) != 2 || Le32(b, 24) != uint32_t(kRate) ||
        Le32(b, 28) != uint32_t(kRate) * 4 || Le16(b, 32) != 4 || Le16(b, 34) != 16)
        return ::testing::AssertionFailure() << name << " is not 16-bit stereo PCM at 22050 Hz";
    // The first "data" in the file is the chunk, right after the format.
    const uint8_t tag[4] = {'d', 'a', 't', 'a'};
    const auto found = std::search(b.begin(), b.end(), tag, tag + 4);
    if (found - b.begin() != 36) return ::testing::AssertionFailure() << "\"data\" not at 36";
    if (Le32(b, 40) != b.size() - 44 || (b.size() - 44) % 4 != 0)
        return ::testing::AssertionFailure() << "data size is not the rest of the file";
    for (auto& c : sound.channel) c.clear();
    for (size_t at = 44; at + 4 <= b.size(); at += 4) {
        sound.channel[0].push_back(int16_t(Le16(b, at)) / 32768.0f);
        sound.channel[1].push_back(int16_t(Le16(b, at + 2)) / 32768.0f);
    }
    return ::testing::AssertionSuccess();
}

float Decibels(double amplitude) {
    return float(20.0 * std::log10(std::max(amplitude, 1e-9)));
}

// RMS over both channels of frames [from, to).
double Rms(const Sound& s, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += s.channel[0][i] * s.channel[0][i] + s.channel[1][i] * s.channel[1][i];
    return to > from ? std::sqrt(sum / (2.0 * (to - from))) : 0.0;
}

// RMS of the loudest 300 ms: how loud a sound is while it sounds.
double LoudestRms(const Sound& s) {
    const size_t window = std::min(s.Frames(), size_t(0.3 * kRate));
    double best = 0.0;
    for (size_t at = 0; at + window <= s.Frames(); at += window / 8)
        best = std::max(best, Rms(s, at, at + window));
    return best;
}

struct SoundCase {
    const char* name;
    float minSeconds, maxSeconds;
    bool loops;
};

const SoundCase kSounds[] = {
    {"thunder.wav", 6.0f, 10.0f, false},  {"oceano.wav", 4.0f, 7.0f, false},
    {"rainLoop.wav", 3.0f, 8.0f, true},   {"windLoop.wav", 4.0f, 10.0f, true},
    {"whoosh.wav", 0.8f, 2.0f, false},    {"explosion.wav", 2.0f, 4.0f, false},
    {"waterbubs.wav", 2.0f, 6.0f, true},  {"slide.wav", 0.2f, 0.8f, false},
    {"hit.wav", 0.2f, 0.8f, false},       {"death.wav", 1.5f, 3.5f, false},
    {"menuMove.wav", 0.05f, 0.3f, false},
};

TEST(SoundAssets, EverySoundIsAStandardStereoWaveOfItsLength) {
    for (const SoundCase& c : kSounds) {
        Sound s;
        ASSERT_TRUE(ReadWav(c.name, s)) << c.name;
        EXPECT_GE(s.Seconds(), c.minSeconds) << c.name;
        EXPECT_LE(s.Seconds(), c.maxSeconds) << c.name;
        // Stereo in earnest: the channels are not copies of each other.
        EXPECT_NE(s.channel[0], s.channel[1]) << c.name;
    }
}

// The game plays the effects side by side at full volume (the flood's thunder
// over its rain and sea): none may clip, none may drown the others.
TEST(SoundAssets, LevelsStayUnderFullScaleAndBalanced) {
    float quietest = 0.0f, loudest = -200.0f;
    for (const SoundCase& c : kSounds) {
        Sound s;
        ASSERT_TRUE(ReadWav(c.name, s)) << c.name;
        float peak = 0.0f;
        for (const auto& channel : s.channel)
            for (float v : channel) peak = std::max(peak, std::fabs(v));
        EXPECT_LT(Decibels(peak), -0.5f) << c.name << " reaches full scale";
        EXPECT_GT(Decibels(peak), -12.0f) << c.name << " is too quiet";
        const float loud = Decibels(LoudestRms(s));
        EXPECT_GT(loud, -22.0f) << c.name;
        EXPECT_LT(loud, -10.0f) << c.name;
        quietest = std::min(quietest, loud), loudest = std::max(loudest, loud);
    }
    EXPECT_LT(loudest - quietest, 8.0f);
}

// One-shots start and end at silence, so playing one never clicks.
TEST(SoundAssets, OneShotsStartAndEndSilent) {
    for (const SoundCase& c : kSounds) {
        if (c.loops) continue;
        Sound s;
        ASSERT_TRUE(ReadWav(c.name, s)) << c.name;
        for (const auto& channel : s.channel) {
            EXPECT_LT(std::fabs(channel.front()), 0.01f) << c.name;
            EXPECT_LT(std::fabs(channel.back()), 0.001f) << c.name;
        }
    }
}

// Across the loop point the step from the last sample to the first is no
// bigger than a typical (the median) step inside the sound, and the level on
// either side of it is the same.
TEST(SoundAssets, LoopsJoinWithoutAClick) {
    for (const SoundCase& c : kSounds) {
        if (!c.loops) continue;
        Sound s;
        ASSERT_TRUE(ReadWav(c.name, s)) << c.name;
        const size_t n = s.Frames();
        for (const auto& channel : s.channel) {
            std::vector<float> steps;
            for (size_t i = 0; i + 1 < n; ++i)
                steps.push_back(std::fabs(channel[i + 1] - channel[i]));
            std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
            const float typical = steps[steps.size() / 2];
            EXPECT_LE(std::fabs(channel[0] - channel[n - 1]), typical) << c.name;
        }
        const size_t side = size_t(0.02 * kRate);
        const float before = Decibels(Rms(s, n - side, n)), after = Decibels(Rms(s, 0, side));
        EXPECT_NEAR(before, after, 3.0f) << c.name;
    }
}

// Rain is steady: a quarter of a second anywhere is as loud as any other.
TEST(SoundAssets, RainIsSteady) {
    Sound s;
    ASSERT_TRUE(ReadWav("rainLoop.wav", s));
    const size_t window = kRate / 4;
    float lo = 0.0f, hi = -200.0f;
    for (size_t at = 0; at + window <= s.Frames(); at += window) {
        const float level = Decibels(Rms(s, at, at + window));
        lo = std::min(lo, level), hi = std::max(hi, level);
    }
    EXPECT_LT(hi - lo, 2.0f);
}

// Zero crossings a second over two: the pitch of a tone, and for noise a
// measure of how bright it is.
float CrossingRate(const Sound& s, float from, float to) {
    const size_t a = size_t(from * kRate), b = std::min(s.Frames(), size_t(to * kRate));
    int crossings = 0;
    for (const auto& channel : s.channel)
        for (size_t i = a + 1; i < b; ++i)
            crossings += (channel[i - 1] < 0.0f) != (channel[i] < 0.0f);
    return crossings / 2.0f / (2.0f * (b - a) / kRate);
}

struct CharacterCase {
    const char* name;
    float from, to;     // seconds
    float minLevel;     // dB of full scale, RMS over the stretch
    float minHz, maxHz; // its crossing rate
};

const CharacterCase kCharacters[] = {
    {"thunder.wav", 0.02f, 0.25f, -30.0f, 1500.0f, 11025.0f}, // the crack is bright
    {"thunder.wav", 1.5f, 5.0f, -35.0f, 0.0f, 250.0f},        // and the rumble deep and long
    {"oceano.wav", 1.6f, 2.6f, -30.0f, 800.0f, 11025.0f},     // the wave's hiss after it breaks
    {"rainLoop.wav", 0.0f, 4.0f, -30.0f, 1500.0f, 11025.0f},
    {"windLoop.wav", 0.0f, 6.0f, -30.0f, 150.0f, 1500.0f},
    {"explosion.wav", 1.0f, 2.5f, -45.0f, 0.0f, 400.0f}, // its tail rumbles
    {"waterbubs.wav", 0.0f, 3.5f, -35.0f, 100.0f, 700.0f},
    {"slide.wav", 0.15f, 0.3f, -30.0f, 850.0f, 910.0f}, // the tone ends on A (880 Hz)
    {"hit.wav", 0.0f, 0.03f, -25.0f, 800.0f, 11025.0f}, // a bright crunch
    {"hit.wav", 0.05f, 0.2f, -40.0f, 0.0f, 250.0f},     // over a low blow
    {"death.wav", 1.4f, 2.0f, -35.0f, 150.0f, 500.0f},  // the chord slid down
    {"menuMove.wav", 0.0f, 0.05f, -30.0f, 1000.0f, 1400.0f},
};

TEST(SoundAssets, EachSoundsLikeWhatItIs) {
    for (const CharacterCase& c : kCharacters) {
        Sound s;
        ASSERT_TRUE(ReadWav(c.name, s)) << c.name;
        const size_t a = size_t(c.from * kRate), b = std::min(s.Frames(), size_t(c.to * kRate));
        EXPECT_GT(Decibels(Rms(s, a, b)), c.minLevel) << c.name << " from " << c.from;
        const float hz = CrossingRate(s, c.from, c.to);
        EXPECT_GE(hz, c.minHz) << c.name << " from " << c.from;
        EXPECT_LE(hz, c.maxHz) << c.name << " from " << c.from;
    }
}

TEST(SoundAssets, GeneratorWritesTheSameSoundsAndTuneAgain) {
    const std::string folder = ScratchPath("sound-data");
    for (const char* step : {"sounds", "music"}) {
        const std::string command = std::string(VESK_TOOLS_DIR) + "/vesk-assets " + folder +
                                    " --only " + step + " >/dev/null";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << step;
    }
    std::vector<std::string> names = {"music/wizard3.mid"};
    for (const SoundCase& c : kSounds) names.push_back(std::string("sounds/") + c.name);
    for (const std::string& name : names) {
        std::vector<uint8_t> built, again;
        ASSERT_TRUE(ReadBytes(std::string(VESK_DATA_DIR) + "/" + name, built)) << name;
        ASSERT_TRUE(ReadBytes(folder + "/" + name, again)) << name;
        EXPECT_TRUE(built == again) << name << " differs between runs";
    }
}

} // namespace
