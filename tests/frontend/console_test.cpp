// The text console: its write rules and where its layout puts each glyph.
#include "frontend/console.h"
#include "frontend/console_local.h"
#include "frontend/font.h"
#include "media/console_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Placed {
    float x, y;
    unsigned char c;
};

void Record(float x, float y, unsigned char c, void* context) {
    static_cast<std::vector<Placed>*>(context)->push_back({x, y, c});
}

// Every glyph `width` pixels wide in 32-pixel cells, 'b' 21 wide.
Font FixedFont(int width, float cellHeight = 32.0f) {
    Font font;
    font.cellWidth = 32.0f;
    font.cellHeight = cellHeight;
    for (FontGlyph& glyph : font.glyphs) glyph.texWidth = float(width) / 512.0f;
    font.glyphs['b' - 32].texWidth = 21.0f / 512.0f;
    return font;
}

std::vector<Placed> Layout(const std::string& text, const Font& font, int screenWidth = 640) {
    ConsoleClear();
    ConsolePrintString(text);
    std::vector<Placed> placed;
    WalkConsole(font, screenWidth, Record, &placed);
    return placed;
}

} // namespace

TEST(Console, TabAndBackquoteStops) {
    struct Case {
        const char* text;
        int width;
        float lastX; // where the last glyph is drawn
    } cases[] = {
        {"aa~c", 12, 32.0f},    // two narrow letters, then the next 32-pixel stop
        {"~~c", 12, 64.0f},     // a stop at 32 moves on to 64
        {"`c", 12, 0.0f},       // a backquote at 0 stays
        {"ab`c", 20, 50.0f},    // at 41 it moves to 50
        {"aaaaa`c", 10, 50.0f}, // on a multiple of ten it stays
    };
    for (const Case& c : cases) {
        std::vector<Placed> placed = Layout(c.text, FixedFont(c.width));
        ASSERT_FALSE(placed.empty()) << c.text;
        EXPECT_FLOAT_EQ(placed.back().x, c.lastX) << c.text;
        EXPECT_EQ(placed.back().c, 'c') << c.text;
        for (const Placed& p : placed) EXPECT_NE(p.c, '~') << "stops draw nothing";
    }
}

TEST(Console, NewlinesUseTheCellHeightAndWrappingUses32) {
    Font font = FixedFont(32, 20.0f);
    std::vector<Placed> placed = Layout("aaaaa\na", font, 100);
    ASSERT_EQ(placed.size(), 6u);
    EXPECT_FLOAT_EQ(placed[0].y, 448.0f);
    EXPECT_FLOAT_EQ(placed[3].x, 96.0f); // not yet past the edge
    EXPECT_FLOAT_EQ(placed[4].x, 0.0f);  // past it: the next line
    EXPECT_FLOAT_EQ(placed[4].y, 416.0f);
    EXPECT_FLOAT_EQ(placed[5].x, 0.0f);
    EXPECT_FLOAT_EQ(placed[5].y, 396.0f);
}

TEST(Console, WritesStopAtTheLimitAndLongWritesAreCut) {
    ConsoleClear();
    EXPECT_EQ(ConsolePrintf("%d fps", 60), 6);
    ConsolePutSpecial(2);
    EXPECT_EQ(ConsoleLength(), 7);
    EXPECT_EQ(static_cast<unsigned char>(ConsoleText()[6]), 130);
    ConsolePrintString("%d"); // literal, not a format
    EXPECT_EQ(std::string(ConsoleText(), 9), "60 fps\x82%d");

    // Just under the limit the longest text the game formats still fits.
    ConsoleClear();
    ConsolePrintString(std::string(kConsoleWriteLimit - 1, 'x'));
    std::string longest(999, 'y');
    EXPECT_EQ(ConsolePrintf("%s", longest.c_str()), 999);
    EXPECT_EQ(ConsoleLength(), kConsoleWriteLimit - 1 + 999);
    EXPECT_EQ(ConsoleText()[ConsoleLength() - 1], 'y');

    // Past the limit nothing is written.
    int full = ConsoleLength();
    EXPECT_EQ(ConsolePrintf("more"), full);
    ConsolePutSpecial(1);
    ConsolePrintString("more");
    EXPECT_EQ(ConsoleLength(), full);

    // Anything longer is cut at the end of the buffer, and only what was
    // kept is counted.
    ConsoleClear();
    ConsolePrintString(std::string(kConsoleWriteLimit - 1, 'x'));
    std::string huge(20000, 'z');
    int written = ConsolePrintf("%s", huge.c_str());
    EXPECT_GT(written, 999);
    EXPECT_LT(written, 20000);
    EXPECT_EQ(ConsoleLength(), kConsoleWriteLimit - 1 + written);
    ConsolePrintString(huge);
    EXPECT_EQ(ConsoleLength(), kConsoleWriteLimit - 1 + written);

    ConsoleClear();
    EXPECT_EQ(ConsoleLength(), 0);
    ConsoleBackspace(); // nothing to take back
    EXPECT_EQ(ConsoleLength(), 0);
}
