// The console end to end: the harness reads a tiny font from a scratch data
// folder and prints text through the console into its picture.
#include "support/bmp_fixture.h"
#include "support/harness_run.h"
#include "support/png_reader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A 512 x 512 grey-scale font picture: in every 32-pixel cell the upper half
// is white and the lower half black, so a drawn glyph shows as a bar along
// the top of its cell. The widths are all 16.
void WriteFixtureFont(const std::string& folder) {
    mkdir(folder.c_str(), 0755);
    mkdir((folder + "/textures").c_str(), 0755);
    mkdir((folder + "/textures/text").c_str(), 0755);
    ASSERT_TRUE(WriteBmp(folder + "/textures/text/impactVerdana16.bmp", 512, 512, 1,
                         [](int, int row, int) { return uint8_t(row % 32 >= 16 ? 255 : 0); }));
    ASSERT_TRUE(
        WriteBytes(folder + "/textures/text/impactVerdana16.dat", std::vector<uint8_t>(256, 16)));
}

} // namespace

TEST(ConsoleHarness, PrintsThroughTheConsoleWithTheLoadedFont) {
    std::string folder = ScratchPath("data");
    WriteFixtureFont(folder);
    std::string shot = ScratchPath("console.png");
    ASSERT_EQ(RunHarness("--data " + folder + " --mode console --frames 2 --shot 1:" + shot), 0);
    RgbaPicture picture;
    ASSERT_TRUE(ReadPng(shot, picture));
    auto white = [&](int x, int y) { return picture.At(x, y)[0] > 200; };
    // "AB" on the top line: two bars along the tops of their cells.
    EXPECT_TRUE(white(4, 474));
    EXPECT_TRUE(white(28, 474));
    EXPECT_FALSE(white(4, 452)); // the cell's lower half is the picture's black
    EXPECT_FALSE(white(40, 474));
    // "~C" on the next line: C at the 32-pixel stop.
    EXPECT_FALSE(white(16, 442));
    EXPECT_TRUE(white(40, 442));
}

TEST(ConsoleHarness, TheGameFontDrawsGlyphsNotBoxes) {
    // The game's own data: the sky box is loaded after the font, and the
    // console is drawn over a screen that never draws the sky.
    std::string shot = ScratchPath("game-font.png");
    ASSERT_EQ(RunHarness("--mode console --frames 3 --shot 2:" + shot), 0);
    RgbaPicture picture;
    ASSERT_TRUE(ReadPng(shot, picture));
    // The 'A' cell of the top line: x 0 to 16, y 448 to 480. Its top rows
    // are empty, and the letter itself is white.
    bool letter = false;
    for (int y = 448; y < 480; ++y)
        for (int x = 0; x < 16; ++x) letter = letter || picture.At(x, y)[0] > 200;
    EXPECT_TRUE(letter);
    EXPECT_LT(picture.At(8, 478)[0], 40);
}
