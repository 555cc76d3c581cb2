// The menu framework: movement, the entry kinds, the chain of open menus and
// the console text a menu writes.
#include "frontend/font.h"
#include "frontend/mi_menu.h"
#include "media/console_text.h"
#include "media/keyboard.h"
#include "support/gl_context.h"
#include "support/key_presses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Feeds menus one frame of keys at a time and checks the selection, the entry values, the chain of
// open menus and the console text. Open makes a menu current and keeps the one it was opened over
// as its parent; Frame sends input to whichever menu is current. Entry callbacks report into a
// shared list that the fixture clears before each test. The current menu, the game font and the
// console are globals, so tests set them to known values before checking a change.
std::vector<int> heard;
void Hear(int32_t value) {
    heard.push_back(value);
}

std::string Console() {
    return std::string(ConsoleText(), size_t(ConsoleLength()));
}

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        heard.clear();
        StartTestKeyboard();
    }
    // One frame of input to the current menu with these keys pressed.
    void Frame(std::initializer_list<int> keys) {
        PressKeys(keys);
        // A failed ASSERT returns from Frame alone: it protects the call below, but the test
        // itself carries on.
        ASSERT_NE(currentMenu, nullptr);
        currentMenu->HandleInput();
    }
};

} // namespace

TEST_F(MenuTest, UpAndDownWrapAndStepOverDividers) {
    miMenu_c menu;
    // Indices follow the order of adding: A is 0, B is 3, C is 4, and the dividers are 1, 2 and 5.
    // Going down from C passes 5 and wraps to 0; going up from A passes 5 and stops at 4.
    menu.AddItem("A", ITEM_THING, nullptr);
    menu.AddItem("", ITEM_DIVIDER, nullptr);
    menu.AddItem("", ITEM_DIVIDER, nullptr);
    menu.AddItem("B", ITEM_SLIDER, nullptr, 3);
    menu.AddItem("C", ITEM_THING, nullptr);
    menu.AddItem("", ITEM_DIVIDER, nullptr);
    menu.Open();
    struct Case {
        int key;
        int selected;
    } steps[] = {
        {DIK_DOWN, 3},                // over both dividers
        {DIK_DOWN, 4}, {DIK_DOWN, 0}, // past the last entry, over the trailing divider
        {DIK_UP, 4},   {DIK_UP, 3},   {DIK_UP, 0}, {DIK_UP, 4},
    };
    for (const Case& step : steps) {
        Frame({step.key});
        EXPECT_EQ(menu.selected, step.selected);
    }
}

TEST_F(MenuTest, EntriesChangeAsTheirKindSays) {
    miMenu_c menu;
    menu.AddItem("Thing", ITEM_THING, Hear, 5);
    menu.AddItem("Slider", ITEM_SLIDER, Hear, 5);
    menu.AddItem("Switch", ITEM_SWITCH, Hear, 0, " off", " on");
    menu.AddItem("Three", ITEM_SWITCH, Hear, 2, "a", "b", "c", nullptr);
    menu.Open();
    // Values carry over from one case to the next. The slider starts at 5, rises to 6, stays there
    // for the next two keys and ends at 5; the last switch starts at 2, so its first step right
    // wraps to 0.
    struct Case {
        int entry;
        int key;
        int value; // the entry's value afterwards, also what the callback heard
    } cases[] = {
        // A plain entry ignores the direction and its initial value.
        {0, DIK_RETURN, 0},
        {0, DIK_RIGHT, 0},
        {0, DIK_LEFT, 0},
        // A slider stops at 6 and at 0 and is heard all the same.
        {1, DIK_RIGHT, 6},
        {1, DIK_RIGHT, 6},
        {1, DIK_RETURN, 6},
        {1, DIK_LEFT, 5},
        // A two-valued switch flips either way.
        {2, DIK_RIGHT, 1},
        {2, DIK_RIGHT, 0},
        {2, DIK_LEFT, 1},
        {2, DIK_LEFT, 0},
        // Three values wrap at both ends.
        {3, DIK_RIGHT, 0},
        {3, DIK_LEFT, 2},
        {3, DIK_LEFT, 1},
    };
    for (const Case& c : cases) {
        // Sets the selection directly, so these cases do not depend on movement.
        menu.selected = c.entry;
        heard.clear();
        Frame({c.key});
        EXPECT_EQ(menu.items[c.entry]->GetValue(), c.value) << "entry " << c.entry;
        // A list of exactly one value: the callback runs once per key, after the change, even when
        // the value stayed the same.
        EXPECT_EQ(heard, std::vector<int>{c.value}) << "entry " << c.entry;
    }
    // Entry 3 is still selected and holds 1, so seven steps left give 0, 2, 1, 0, 2, 1, 0.
    for (int i = 0; i < 7; ++i) Frame({DIK_LEFT});
    EXPECT_EQ(menu.items[3]->GetValue(), 0); // the switch wraps for ever
    menu.selected = 1;
    // The slider holds 5, so five steps bring it to 0 and the other three must leave it there.
    for (int i = 0; i < 8; ++i) Frame({DIK_LEFT});
    EXPECT_EQ(menu.items[1]->GetValue(), 0);
    EXPECT_EQ(heard.back(), 0);
}

TEST_F(MenuTest, EscapeGoesBackOneLevelKeepingTheSelection) {
    miMenu_c first, second;
    first.AddItem("A", ITEM_THING, nullptr);
    first.AddItem("B", ITEM_THING, nullptr);
    second.AddItem("C", ITEM_THING, nullptr);
    // Starts from the other glyph set, so the offset of 0 below must come from Open.
    gameFont.SetGlyphOffset(true);
    first.Open();
    EXPECT_EQ(gameFont.glyphOffset, 0); // the menu glyphs
    EXPECT_EQ(gameFont.cellWidth, 32.0f);
    Frame({DIK_DOWN});
    second.Open();
    EXPECT_EQ(currentMenu, &second);
    EXPECT_EQ(second.parent, &first);

    // Stands for the text of the menu being left, which Escape must clear before the parent writes
    // its own.
    ConsolePrintf("left over");
    Frame({DIK_ESCAPE});
    EXPECT_EQ(currentMenu, &first);
    EXPECT_EQ(first.selected, 1);
    EXPECT_EQ(ConsoleLength(), 0);
    // A menu is still open, so the cells stay at menu size; they shrink to 20 only when the last
    // one closes.
    EXPECT_EQ(gameFont.cellWidth, 32.0f);

    Frame({DIK_ESCAPE});
    EXPECT_EQ(currentMenu, nullptr);
    EXPECT_EQ(gameFont.glyphOffset, 0);
    EXPECT_EQ(gameFont.cellWidth, 20.0f);
    EXPECT_EQ(gameFont.cellHeight, 20.0f);

    // Opened again: where it was left, over no menu.
    first.Open();
    EXPECT_EQ(first.selected, 1);
    // No menu was current at this Open, so there is no parent to go back to.
    EXPECT_EQ(first.parent, nullptr);
    second.Open();
    // A size that is neither the menu's 32 nor the closing 20, so the check below shows that
    // CloseAll sets it.
    gameFont.SetCellSize(25, 25);
    // Called on the inner menu, it must close the parent as well: a single step back would leave
    // first current.
    second.CloseAll();
    EXPECT_EQ(currentMenu, nullptr);
    EXPECT_EQ(gameFont.cellWidth, 20.0f);
}

TEST_F(MenuTest, OnOpenRunsEachTimeBeforeTheMenuIsCurrent) {
    struct Counting : miMenu_c {
        void OnOpen() override {
            ++opened;
            wasCurrent = currentMenu == this;
        }
        int opened = 0;
        // Starts as true, so the false expected below can only come from OnOpen having run.
        bool wasCurrent = true;
    } menu;
    menu.AddItem("A", ITEM_THING, nullptr);
    menu.Open();
    menu.Close();
    menu.Open();
    EXPECT_EQ(menu.opened, 2);
    EXPECT_FALSE(menu.wasCurrent);
}

TEST(Menu, TextsAreCutToTheirFields) {
    miMenu_c menu;
    const std::string sixty(60, 't');
    menu.SetTitle(sixty.c_str());
    // The title keeps 50 of the 60 characters, and the rest are dropped.
    EXPECT_EQ(std::string(menu.title), std::string(50, 't'));
    menu.AddItem("a label of thirty characters..", ITEM_SWITCH, nullptr, 0,
                 "a value name of 25 chars.");
    // The cast is valid only because this entry was added as ITEM_SWITCH.
    auto* entry = static_cast<miMenu_c::itemSwitch_c*>(menu.items[0]);
    // Labels keep 23 characters and value names 19, so longer menu texts lose their ends.
    EXPECT_EQ(std::string(entry->label), "a label of thirty chara");
    EXPECT_EQ(std::string(entry->valueNames[0]), "a value name of 25 ");
    EXPECT_EQ(entry->valueCount, 1);
}

TEST(Menu, AnUnknownKindIsReportedAndAFullMenuTakesNoMore) {
    miMenu_c menu;
    // There is no fixture to clear the console, and the whole text is compared below.
    ConsoleClear();
    menu.AddItem("odd", 1, nullptr);
    menu.AddItem("odd", 6, nullptr);
    // A refused kind takes no slot, so it leaves no gap among the entries.
    EXPECT_EQ(menu.count, 0);
    EXPECT_EQ(Console(), "\nERROR: INVALID MENU OPTION\n"
                         "\nERROR: INVALID MENU OPTION\n");
    // The three entries beyond the capacity are dropped and the count stays at the limit.
    for (int i = 0; i < kMenuCapacity + 3; ++i) menu.AddItem("x", ITEM_THING, nullptr);
    EXPECT_EQ(menu.count, kMenuCapacity);
    const int kinds[] = {ITEM_SLIDER, ITEM_SWITCH, ITEM_THING, ITEM_DIVIDER};
    miMenu_c each;
    for (int kind : kinds) each.AddItem("x", kind, nullptr);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(each.items[i]->GetType(), kinds[i]);
}

using MenuDrawing = GLTest;

TEST_F(MenuDrawing, WritesTheTitleAndOneLinePerEntryWithMarks) {
    miMenu_c menu;
    menu.SetTitle("Options");
    menu.AddItem("Sound`", ITEM_SLIDER, nullptr, 2);
    menu.AddItem("", ITEM_DIVIDER, nullptr);
    menu.AddItem("Invert", ITEM_SWITCH, nullptr, 1, "   no", "   yes");
    menu.AddItem("QUIT", ITEM_THING, nullptr);
    // The menu is never opened: Draw works from the menu's own entries and selection.
    menu.selected = 2;
    ConsolePrintf("from before");
    menu.Draw();
    const std::string indent = "\x80";
    const std::string margin = indent + indent + indent;
    auto padded = [](const std::string& label) {
        // Labels must be at most 16 characters here, or the unsigned subtraction would wrap.
        return label + std::string(16 - label.size(), ' ');
    };
    // The slider at 2 shows as seven marks, one for each value from 0 to 6, with the different one
    // third. The selected entry has ">" in place of its first indent, and the switch shows the
    // name of its value 1. Comparing the whole text also proves that Draw removed what was there
    // before.
    const std::string expected = margin + "\n         Options\n\n" + margin + indent + indent +
                                 padded("Sound`") + " ~" + "\x82\x82\x83\x82\x82\x82\x82\n" +
                                 margin + indent + indent + padded("") + "\n" + margin + ">" +
                                 indent + padded("Invert") + " " + "   yes\n" + margin + indent +
                                 indent + padded("QUIT") + "\n";
    EXPECT_EQ(Console(), expected);
}
