// The particle harness mode end to end: the four kinds drawn over the island
// from the generated data.
#include "support/harness_run.h"
#include "support/png_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

TEST(ParticlesView, FireSparksAndTheFunnelShow) {
    FILE* f = std::fopen(VESK_DATA_DIR "/textures/particle32.bmp", "rb");
    if (!f) GTEST_SKIP() << "no generated particle picture";
    std::fclose(f);
    const std::string shot = ScratchPath("particles-240.png");
    ASSERT_EQ(RunHarness("--mode particles --frames 241 --shot 240:" + shot), 0);
    RgbaPicture picture;
    ASSERT_TRUE(ReadPng(shot, picture));
    int burning = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = picture.At(x, y);
            // Additive fire and sparks burn out to white-yellow.
            if (p[0] > 240 && p[1] > 200) ++burning;
        }
    }
    EXPECT_GT(burning, 300);
    // The funnel stands against the sky north of the hill: dust there, more
    // red than blue, where the sky alone is blue; and flecks of debris in it,
    // darker than the dust around them.
    int dusty = 0, box = 0;
    for (int y = 330; y < 370; ++y) {
        for (int x = 255; x < 295; ++x, ++box) {
            const uint8_t* p = picture.At(x, y);
            if (p[0] > p[2] + 10 && p[1] >= p[2]) ++dusty;
        }
    }
    EXPECT_GT(dusty, box * 3 / 4);
    int dark = 0;
    for (int y = 300; y < 400; ++y) {
        for (int x = 240; x < 310; ++x) {
            const uint8_t* p = picture.At(x, y);
            if (p[0] > p[2] && p[0] < 130) ++dark;
        }
    }
    EXPECT_GT(dark, 20);
}
