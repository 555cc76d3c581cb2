// The island test modes end to end: loaded from the generated data and drawn
// through the harness.
#include "support/harness_run.h"
#include "support/png_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool HaveIslandData() {
    FILE* f = std::fopen(VESK_DATA_DIR "/textures/islandheightmap.bmp", "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

} // namespace

TEST(WorldView, TopViewShowsTheIslandInAMovingSea) {
    if (!HaveIslandData()) GTEST_SKIP() << "no generated island data";
    const std::string first = ScratchPath("world-top-2.png");
    const std::string later = ScratchPath("world-top-40.png");
    ASSERT_EQ(RunHarness("--mode world-top --frames 41 --shot 2:" + first + " --shot 40:" + later),
              0);
    RgbaPicture a, b;
    ASSERT_TRUE(ReadPng(first, a));
    ASSERT_TRUE(ReadPng(later, b));
    // Green land in the middle, blue water at the edges.
    const uint8_t* land = a.At(320, 240);
    EXPECT_GT(land[1], land[2]);
    for (int corner : {0, 1}) {
        const uint8_t* sea = a.At(corner ? 630 : 10, 10);
        EXPECT_GT(sea[2], sea[0]) << corner;
    }
    // The waves move the reflection from frame to frame.
    long difference = 0;
    for (int x = 0; x < 640; ++x)
        for (int c = 0; c < 3; ++c) difference += std::abs(a.At(x, 20)[c] - b.At(x, 20)[c]);
    EXPECT_GT(difference, 640 * 3);
}

TEST(WorldView, EveryCameraDraws) {
    if (!HaveIslandData()) GTEST_SKIP() << "no generated island data";
    for (const char* mode : {"world-intro", "world-default", "world-faces"}) {
        SCOPED_TRACE(mode);
        const std::string shot = ScratchPath(std::string(mode) + ".png");
        ASSERT_EQ(RunHarness(std::string("--mode ") + mode + " --frames 2 --shot 1:" + shot), 0);
        RgbaPicture picture;
        ASSERT_TRUE(ReadPng(shot, picture));
        // Sky at the top, never the black clear colour.
        const uint8_t* top = picture.At(320, 470);
        EXPECT_GT(top[0] + top[1] + top[2], 150);
    }
}
