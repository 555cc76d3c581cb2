// The harness program as the tests and the README use it.
#include "support/harness_run.h"
#include "support/png_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

TEST(Harness, CloseEventExitsCleanlyAndTheShotShowsTheClearedFrame) {
    std::string shot = ScratchPath("cleared.png");
    // The console mode's few lines stand at the top left; the rest is black.
    ASSERT_EQ(RunHarness("--mode console --frames 100 --event '3 close' --shot 1:" + shot), 0);
    RgbaPicture picture;
    ASSERT_TRUE(ReadPng(shot, picture));
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, 480);
    EXPECT_EQ(picture.At(0, 0)[0], 0);
    EXPECT_EQ(picture.At(639, 479)[2], 0);
}

TEST(Harness, FadeOverlayShowsInTheShot) {
    std::string shot = ScratchPath("faded.png");
    ASSERT_EQ(RunHarness("--mode console --frames 2 --fade 0.5 --shot 0:" + shot), 0);
    RgbaPicture picture;
    ASSERT_TRUE(ReadPng(shot, picture));
    EXPECT_NEAR(picture.At(320, 240)[0], 64, 1);
    EXPECT_NEAR(picture.At(635, 5)[1], 64, 1);
}

TEST(Harness, ADarkenedShotIsStillOpaque) {
    std::string shot = ScratchPath("darkened.png");
    ASSERT_EQ(RunHarness("--mode sphere --frames 2 --fade -0.5 --shot 1:" + shot), 0);
    RgbaPicture picture;
    ASSERT_TRUE(ReadPng(shot, picture));
    const int points[][2] = {{2, 2}, {320, 240}};
    for (const auto& p : points) EXPECT_EQ(picture.At(p[0], p[1])[3], 255) << p[0];
    EXPECT_GT(picture.At(320, 240)[0], 10); // the sphere shows through the shade
}

TEST(Harness, SphereModeDrawsThroughTheCamera) {
    std::string shot = ScratchPath("sphere.png");
    ASSERT_EQ(RunHarness("--mode sphere --frames 1 --shot 0:" + shot), 0);
    RgbaPicture picture;
    ASSERT_TRUE(ReadPng(shot, picture));
    EXPECT_GT(picture.At(320, 240)[0], 40); // the lit sphere in the middle
    EXPECT_EQ(picture.At(2, 2)[0], 0);      // black around it
}

TEST(Harness, TheFirstFrameDrawsWithTheStartUpTextureTarget) {
    // Loading the sky must not leave its cube map on for the first frame:
    // the sphere mode draws untextured, so its sphere shows its own red.
    std::string shot = ScratchPath("first-sphere.png");
    ASSERT_EQ(RunHarness("--mode sphere --frames 1 --shot 0:" + shot), 0);
    RgbaPicture picture;
    ASSERT_TRUE(ReadPng(shot, picture));
    const uint8_t* middle = picture.At(320, 240);
    EXPECT_GT(middle[0], 2 * middle[2]);
}

TEST(Harness, RefusesBadOptions) {
    EXPECT_EQ(RunHarness("--frames"), 2);
    EXPECT_EQ(RunHarness("--mode nosuchmode"), 2);
    EXPECT_EQ(RunHarness("--event '1 jump'"), 2);
}

TEST(Harness, RelativeShotPathsMeanTheFolderItWasStartedFrom) {
    std::string folder = ScratchPath("");
    ASSERT_EQ(RunHarnessIn(folder, "--frames 1 --shot 0:relative.png"), 0);
    RgbaPicture picture;
    EXPECT_TRUE(ReadPng(folder + "relative.png", picture));
}

// A 640 x 480 window is drawn straight into; any other size through the
// offscreen picture, scaled. Both must show the same scene: the picture's
// RGB8 buffer and the window's own round a blended or smoothed pixel apart
// by a step now and then, and nothing else may differ.
TEST(Harness, TheWindowAndTheScaledPictureDrawTheSameScene) {
    for (const char* mode : {"world-default", "wizard", "console"}) {
        SCOPED_TRACE(mode);
        const std::string args = std::string("--mode ") + mode + " --frames 3 --shot 2:";
        const std::string direct = ScratchPath(std::string(mode) + "-direct.png");
        const std::string wide = ScratchPath(std::string(mode) + "-wide.png");
        const std::string big = ScratchPath(std::string(mode) + "-big.png");
        ASSERT_EQ(RunHarness(args + direct), 0);
        ASSERT_EQ(RunHarness(args + wide + " --window 800x480"), 0);
        ASSERT_EQ(RunHarness(args + big + " --window 1280x960"), 0);
        RgbaPicture a, b, c;
        ASSERT_TRUE(ReadPng(direct, a));
        ASSERT_TRUE(ReadPng(wide, b));
        ASSERT_TRUE(ReadPng(big, c));
        ASSERT_EQ(b.width, 640);
        ASSERT_EQ(c.height, 480);
        EXPECT_EQ(b.rgba, c.rgba) << "the picture does not depend on the window's size";
        long apart = 0, farApart = 0;
        for (size_t i = 0; i < a.rgba.size(); i += 4) {
            int step = 0;
            for (size_t k = 0; k < 3; ++k)
                step = std::max(step, std::abs(a.rgba[i + k] - b.rgba[i + k]));
            apart += step > 0;
            farApart += step > 1;
        }
        // How many pixels round one step apart depends on the rasteriser
        // (Mesa's softpipe, used by the sanitized run, parts a few times more
        // than llvmpipe); a different scene shows in the pixels further apart.
        const long pixels = 640 * 480;
        EXPECT_LE(apart, pixels / 100);
        EXPECT_LE(farApart, pixels / 5000);
    }
}
