// The help pages: paging, leaving and the text of each page.
#include "frontend/font.h"
#include "frontend/help_menu.h"
#include "media/console_text.h"
#include "media/keyboard.h"
#include "support/console_layout.h"
#include "support/gl_context.h"
#include "support/key_presses.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Kept outside the fixture because Left() takes no argument that could lead it to one. It outlives
// each test, so SetUp() has to zero it.
int leftCount = 0;
void Left() {
    ++leftCount;
}

std::string Console() {
    return std::string(ConsoleText(), size_t(ConsoleLength()));
}

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        leftCount = 0;
        StartTestKeyboard();
    }
    // The help clears this flag through the pointer it is given when the player leaves; the tests
    // read it to see whether the help is still open.
    bool shown = true;
    HelpMenu help{&shown, Left};
};

} // namespace

TEST_F(HelpTest, UpAndDownTurnThePagesRound) {
    // The steps share one menu, so each starts from the page before it: 0 up to 2, up to 1, down
    // to 2, down past the end to 0, down to 1.
    struct Case {
        int key;
        int page;
    } steps[] = {{DIK_UP, 2}, {DIK_UP, 1}, {DIK_DOWN, 2}, {DIK_DOWN, 0}, {DIK_DOWN, 1}};
    for (const Case& step : steps) {
        PressKeys({step.key});
        help.HandleInput();
        EXPECT_EQ(help.page, step.page);
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(leftCount, 0);
}

TEST_F(HelpTest, SpaceOrEscapeLeavesOnceKeepingThePage) {
    // The last set presses both keys in one frame; the callback must still run once, not once per
    // key.
    const std::initializer_list<int> leaving[] = {
        {DIK_SPACE}, {DIK_ESCAPE}, {DIK_SPACE, DIK_ESCAPE}};
    for (const auto& keys : leaving) {
        shown = true;
        leftCount = 0;
        // A page other than the first, so that a reset on leaving would show.
        help.page = 2;
        // The text, glyph offset and cell size are all set to something other than what leaving
        // should produce, so the checks below can't pass on values that were there already.
        ConsolePrintf("page text");
        gameFont.SetGlyphOffset(false);
        gameFont.SetCellSize(25, 25);
        PressKeys(keys);
        help.HandleInput();
        EXPECT_FALSE(shown);
        EXPECT_EQ(leftCount, 1);
        EXPECT_EQ(ConsoleLength(), 0);
        EXPECT_EQ(gameFont.glyphOffset, 128);
        EXPECT_EQ(gameFont.cellWidth, 32.0f);
        EXPECT_EQ(gameFont.cellHeight, 32.0f);
        EXPECT_EQ(help.page, 2);
    }
}

using HelpDrawing = GLTest;

TEST_F(HelpDrawing, EachPageHasItsHeaderItsLinesAndTheFooter) {
    HelpMenu help;
    // One entry per page here and in lastLines. Both are indexed up to kHelpPageCount, so a new
    // page needs a line in each, and the "of 3" in the header changed.
    const char* const firstLines[] = {"  ~~CONTROLS:\n", "  ~~SPELLS:\n", "  ~~GENERAL TIPS:\n"};
    const char* const lastLines[] = {
        "  ~~~indicate the currently selected spell and spell power levels.\n",
        "  ~~~destroying evil wizards)\n",
        "\n  ~~~- For technical info, see README.TXT\n",
    };
    const std::string footer = "\n  ~~Press UP/DOWN for more pages, or ESCAPE to resume the game\n";
    for (int page = 0; page < kHelpPageCount; ++page) {
        help.page = page;
        // Drawing has to replace this text: the header is expected at the very start of the
        // console.
        ConsolePrintf("under the help");
        help.Draw();
        const std::string header =
            "\n  ~Help~~~~~~~~~~~~~~Page " + std::to_string(page + 1) + " of 3\n";
        const std::string text = Console();
        // With a start position of 0, rfind can match only at the beginning, which makes this a
        // "starts with" check.
        EXPECT_EQ(text.rfind(header + firstLines[page], 0), 0u) << text;
        const std::string ending = lastLines[page] + footer;
        // Must stop the test: with a shorter text the unsigned subtraction below would wrap and
        // substr would throw.
        ASSERT_GE(text.size(), ending.size());
        EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
        EXPECT_EQ(gameFont.glyphOffset, 128);
        EXPECT_EQ(gameFont.cellWidth, 25.0f);
    }
}

TEST_F(HelpDrawing, EveryPageFitsItsPanelAndTheControlsLineUp) {
    LoadGameFontForLayout();
    HelpMenu help;
    for (int page = 0; page < kHelpPageCount; ++page) {
        help.page = page;
        help.Draw();
        const auto lines = ConsoleLines();
        for (const auto& line : lines) {
            for (const PlacedGlyph& glyph : line) {
                // Glyphs without ink, which can't be seen, may pass the panel's edge.
                if (!glyph.Inked()) continue;
                EXPECT_GE(glyph.x, 20.0f) << "page " << page + 1 << " '" << glyph.c << "'";
                EXPECT_LE(glyph.x + glyph.width, 620.0f)
                    << "page " << page + 1 << " '" << glyph.c << "'";
                EXPECT_GE(glyph.y, 20.0f) << "page " << page + 1;
                // y is the glyph's lower edge and grows upwards, so its top is y plus the cell
                // height. The panel runs from 20 to 620 across and from 20 to 460 up.
                EXPECT_LE(glyph.y + gameFont.cellHeight, 460.0f) << "page " << page + 1;
            }
        }
        if (page != 0) continue;
        // The controls: the right column starts at one tab stop on every line.
        // Lines 3 to 7 and 9 to 10 of the page (after the header and "CONTROLS:").
        std::vector<float> column;
        for (size_t i : {2u, 3u, 4u, 5u, 6u, 8u, 9u}) {
            ASSERT_LT(i, lines.size());
            // The column's first glyph is the first one past a gap of a tab.
            const auto& line = lines[i];
            for (size_t g = 1; g < line.size(); ++g) {
                // The gap runs from the right edge of one glyph to the left edge of the next: an
                // edge at 100 and a start at 130 leave 30, which counts as a tab. Stopping at the
                // first such gap gives at most one entry per line.
                if (line[g].x - (line[g - 1].x + line[g - 1].width) > 20.0f) {
                    column.push_back(line[g].x);
                    break;
                }
            }
        }
        // A line without a gap adds nothing and is caught here; the check also makes column[0]
        // valid below.
        ASSERT_EQ(column.size(), 7u);
        for (float x : column) EXPECT_FLOAT_EQ(x, column[0]);
    }
}

// What a player reads: no word twice in a row (across a line's end too), and
// the guide the last page sends the player to is there, next to the data.
TEST_F(HelpDrawing, ThePagesReadCleanlyAndTheirGuideIsThere) {
    HelpMenu help;
    for (int page = 0; page < kHelpPageCount; ++page) {
        help.page = page;
        help.Draw();
        std::istringstream words(Console());
        // Declared inside the page loop, so the last word of one page is not compared with the
        // first of the next.
        std::string word, previous;
        while (words >> word) {
            // Tildes go and letters become small, so "~~The" and "the" compare equal. The cast
            // keeps negative char values away from tolower, which is undefined for them.
            std::string bare;
            for (char c : word)
                if (c != '~') bare += char(std::tolower(static_cast<unsigned char>(c)));
            // A word of tildes alone is skipped without touching previous, so a repeat on either
            // side of it is still found.
            if (bare.empty()) continue;
            EXPECT_NE(bare, previous) << "page " << page + 1 << " says \"" << bare << "\" twice";
            previous = bare;
        }
    }
    help.page = 2;
    help.Draw();
    ASSERT_NE(Console().find("see README.TXT"), std::string::npos);
    std::ifstream guide(std::string(VESK_DATA_DIR) + "/README.TXT");
    ASSERT_TRUE(guide.good()) << "README.TXT is not in the data folder";
    // A plain text guide for players: every spell, the keys, the bouts.
    std::stringstream text;
    text << guide.rdbuf();
    for (const char* topic : {"QUICKSAND", "TORNADO", "FIREBALL", "FLOOD", "W A S D or arrows",
                              "Host a game", "--debug-keys", "$XDG_CONFIG_HOME/vesk/"})
        EXPECT_NE(text.str().find(topic), std::string::npos) << topic;
    std::string line;
    int number = 0;
    text.seekg(0);
    while (std::getline(text, line)) {
        ++number;
        EXPECT_LE(line.size(), 78u) << "line " << number;
        // Only printable ASCII passes. A tab fails, and so does the carriage return that getline
        // leaves at the end of a CRLF line.
        for (char c : line) EXPECT_TRUE(c >= 32 && c < 127) << "line " << number;
    }
}
