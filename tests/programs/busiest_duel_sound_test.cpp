// The busiest duel heard through the game's own mixer on SDL's disk driver:
// every loop, thunderclap and explosion of the scene at once (the harness's
// fixed clock runs the frames faster than the sound plays, which piles them
// up further) may not clip, and the loud moments stay loud.
#include "platform/audio.h"
#include "support/disk_audio.h"
#include "support/harness_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

TEST(BusiestDuelSound, NoSampleClipsAndTheLoudMomentsStayLoud) {
    const std::string raw = ScratchPath("busiest.raw");
    const std::string log = ScratchPath("busiest.log");
    {
        const ScopedAudioDriver disk("disk", raw);
        ASSERT_EQ(RunHarness("--mode duel-busiest --frames 700 --event '0 resize 64 48' 2> " + log),
                  0);
    }
    std::ifstream logFile(log);
    std::stringstream logText;
    logText << logFile.rdbuf();
    EXPECT_EQ(logText.str().find("past full scale"), std::string::npos) << logText.str();

    std::vector<MixedFrame> frames;
    FILE* file = std::fopen(raw.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    uint8_t bytes[4];
    while (std::fread(bytes, 1, 4, file) == 4)
        frames.push_back({int16_t(bytes[0] | bytes[1] << 8), int16_t(bytes[2] | bytes[3] << 8)});
    std::fclose(file);
    // The disk driver plays in real time, so a fast machine hears less of the
    // run; its sounds then pile up closer still. Half a second is enough for
    // the tenths the loudness is measured over.
    ASSERT_GT(frames.size(), size_t(kAudioRate / 2));

    int64_t atFullScale = 0;
    int peak = 0;
    for (const MixedFrame& frame : frames) {
        for (int v : {int(frame.left), int(frame.right)}) {
            if (v >= 32767 || v <= -32767) ++atFullScale;
            peak = std::max(peak, std::abs(v));
        }
    }
    double loudest = 0.0;
    const int64_t tenth = kAudioRate / 10;
    for (int64_t from = 0; from + tenth <= int64_t(frames.size()); from += tenth)
        loudest = std::max(loudest, Rms(frames, from, from + tenth));
    EXPECT_EQ(atFullScale, 0);
    // Loud: its peaks near full scale, its loudest tenth of a second within
    // 12 dB of full scale.
    EXPECT_GT(peak, 26000);
    EXPECT_GT(20.0 * std::log10(loudest / 32767.0), -12.0);
}
