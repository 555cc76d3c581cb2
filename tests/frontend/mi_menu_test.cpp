// The menu framework: movement, the entry kinds, the chain of open menus and
// the console text a menu writes.
#include "frontend/font.h"
#include "frontend/mi_menu.h"
#include "media/console_text.h"
#include "media/keyboard.h"
#include "media/mouse.h"
#include "support/console_layout.h"
#include "support/gl_context.h"
#include "support/key_presses.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The values passed to Hear, in order. A test that checks it against a whole vector therefore
// checks the number of calls too.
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
        // Escape in an earlier frame may have closed the last menu. The assertion then fails and
        // leaves Frame before the null pointer is used.
        ASSERT_NE(currentMenu, nullptr);
        currentMenu->HandleInput();
    }
};

} // namespace

TEST_F(MenuTest, UpAndDownWrapAndStepOverDividers) {
    // The entries get indices 0 to 5 in the order added, dividers included: A is 0, B is 3, C is
    // 4, and 1, 2 and 5 are dividers.
    miMenu_c menu;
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
        // The selection carries over from step to step, so the table's order matters.
        Frame({step.key});
        EXPECT_EQ(menu.selected, step.selected);
    }
}

TEST_F(MenuTest, EntriesChangeAsTheirKindSays) {
    miMenu_c menu;
    // The 5 is there to be ignored: the cases below expect this entry to report 0.
    menu.AddItem("Thing", ITEM_THING, Hear, 5);
    menu.AddItem("Slider", ITEM_SLIDER, Hear, 5);
    menu.AddItem("Switch", ITEM_SWITCH, Hear, 0, " off", " on");
    menu.AddItem("Three", ITEM_SWITCH, Hear, 2, "a", "b", "c", nullptr);
    menu.Open();
    // The entries keep their values between cases. The slider starts at 5, goes to 6, stays there
    // for the second Right and for Enter, and comes back to 5 with Left.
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
        // Set directly, so that the cases don't depend on the movement keys.
        menu.selected = c.entry;
        heard.clear();
        Frame({c.key});
        EXPECT_EQ(menu.items[c.entry]->GetValue(), c.value) << "entry " << c.entry;
        // A vector of exactly one value: each press calls back once, even when the value could not
        // change.
        EXPECT_EQ(heard, std::vector<int>{c.value}) << "entry " << c.entry;
    }
    // The last case left the three-valued switch selected and at 1. Seven Lefts take it through 0,
    // 2, 1, 0, 2, 1 to 0.
    for (int i = 0; i < 7; ++i) Frame({DIK_LEFT});
    EXPECT_EQ(menu.items[3]->GetValue(), 0); // the switch wraps for ever
    menu.selected = 1;
    // From 5, the first five Lefts reach 0 and the other three stay there.
    for (int i = 0; i < 8; ++i) Frame({DIK_LEFT});
    EXPECT_EQ(menu.items[1]->GetValue(), 0);
    EXPECT_EQ(heard.back(), 0);
}

TEST_F(MenuTest, EscapeGoesBackOneLevelKeepingTheSelection) {
    miMenu_c first, second;
    first.AddItem("A", ITEM_THING, nullptr);
    first.AddItem("B", ITEM_THING, nullptr);
    second.AddItem("C", ITEM_THING, nullptr);
    // Set to the other glyphs beforehand, so that the 0 checked below has to come from Open().
    gameFont.SetGlyphOffset(true);
    first.Open();
    EXPECT_EQ(gameFont.glyphOffset, 0); // the menu glyphs
    EXPECT_EQ(gameFont.cellWidth, 32.0f);
    Frame({DIK_DOWN});
    second.Open();
    EXPECT_EQ(currentMenu, &second);
    // Open() takes the menu that was current as the parent, and Escape later returns to it.
    EXPECT_EQ(second.parent, &first);

    // Text of the closed menu must not stay on screen under its parent, so going back clears the
    // console.
    ConsolePrintf("left over");
    Frame({DIK_ESCAPE});
    EXPECT_EQ(currentMenu, &first);
    EXPECT_EQ(first.selected, 1);
    EXPECT_EQ(ConsoleLength(), 0);
    // Another menu is still open, so the cells stay at the menu's 32. Only when the last one
    // closes do they become 20.
    EXPECT_EQ(gameFont.cellWidth, 32.0f);

    Frame({DIK_ESCAPE});
    EXPECT_EQ(currentMenu, nullptr);
    EXPECT_EQ(gameFont.glyphOffset, 0);
    EXPECT_EQ(gameFont.cellWidth, 20.0f);
    EXPECT_EQ(gameFont.cellHeight, 20.0f);

    // Opened again: where it was left, over no menu.
    first.Open();
    EXPECT_EQ(first.selected, 1);
    // The parent is set anew at each opening, while the selection is kept.
    EXPECT_EQ(first.parent, nullptr);
    second.Open();
    // A size that neither an open menu nor a closed one uses, so the 20 below has to come from
    // CloseAll(). Starting from the second menu it must close the first as well, leaving no
    // current menu rather than the parent.
    gameFont.SetCellSize(25, 25);
    second.CloseAll();
    EXPECT_EQ(currentMenu, nullptr);
    EXPECT_EQ(gameFont.cellWidth, 20.0f);
}

TEST_F(MenuTest, OnOpenRunsEachTimeBeforeTheMenuIsCurrent) {
    // A menu that records how it is opened. wasCurrent starts as true, so the test also fails if
    // the hook never runs, and it holds the answer of the latest opening only.
    struct Counting : miMenu_c {
        void OnOpen() override {
            ++opened;
            wasCurrent = currentMenu == this;
        }
        int opened = 0;
        bool wasCurrent = true;
    } menu;
    menu.AddItem("A", ITEM_THING, nullptr);
    menu.Open();
    // Without this the menu would still be current at the second Open(), and wasCurrent would be
    // true for that reason.
    menu.Close();
    menu.Open();
    EXPECT_EQ(menu.opened, 2);
    EXPECT_FALSE(menu.wasCurrent);
}

TEST(Menu, TextsAreCutToTheirFields) {
    miMenu_c menu;
    const std::string sixty(60, 't');
    menu.SetTitle(sixty.c_str());
    // Overlong text is cut, not refused: a title keeps 50 characters, a label 23 and a value name
    // 19.
    EXPECT_EQ(std::string(menu.title), std::string(50, 't'));
    menu.AddItem("a label of thirty characters..", ITEM_SWITCH, nullptr, 0,
                 "a value name of 25 chars.");
    // items holds base pointers. The cast is valid only because this entry was added as
    // ITEM_SWITCH; the kind and the class must be kept in step.
    auto* entry = static_cast<miMenu_c::itemSwitch_c*>(menu.items[0]);
    EXPECT_EQ(std::string(entry->label), "a label of thirty chara");
    EXPECT_EQ(std::string(entry->valueNames[0]), "a value name of 25 ");
    EXPECT_EQ(entry->valueCount, 1);
}

TEST(Menu, AnUnknownKindIsReportedAndAFullMenuTakesNoMore) {
    miMenu_c menu;
    ConsoleClear();
    // Neither 1 nor 7 is one of the kinds. Each writes its own error to the console and takes up
    // no place in the menu.
    menu.AddItem("odd", 1, nullptr);
    menu.AddItem("odd", 7, nullptr);
    EXPECT_EQ(menu.count, 0);
    EXPECT_EQ(Console(), "\nERROR: INVALID MENU OPTION\n"
                         "\nERROR: INVALID MENU OPTION\n");
    // Three more than fit: the surplus is dropped and count stays at the capacity.
    for (int i = 0; i < kMenuCapacity + 3; ++i) menu.AddItem("x", ITEM_THING, nullptr);
    EXPECT_EQ(menu.count, kMenuCapacity);
    const int kinds[] = {ITEM_SLIDER, ITEM_SWITCH, ITEM_THING, ITEM_DIVIDER, ITEM_TEXT};
    miMenu_c each;
    for (int kind : kinds) each.AddItem("x", kind, nullptr);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(each.items[i]->GetType(), kinds[i]);
}

using MenuDrawing = GLTest;

TEST_F(MenuDrawing, WritesTheTitleAndOneLinePerEntryWithMarks) {
    miMenu_c menu;
    menu.SetTitle("Options");
    menu.AddItem("Sound`", ITEM_SLIDER, nullptr, 2);
    menu.AddItem("", ITEM_DIVIDER, nullptr);
    menu.AddItem("Invert", ITEM_SWITCH, nullptr, 1, "   no", "   yes");
    menu.AddItem("QUIT", ITEM_THING, nullptr);
    menu.selected = 2;
    ConsolePrintf("from before");
    menu.Draw();
    const std::string indent = "\x80";
    const std::string margin = indent + indent + indent;
    // Labels are filled with spaces to 16 characters, so "Sound`" gets ten. A label longer than 16
    // would make the subtraction wrap.
    auto padded = [](const std::string& label) {
        return label + std::string(16 - label.size(), ' ');
    };
    // Each entry's line is the margin, two cells for the selection mark, and the padded label. The
    // selected entry has ">" in the first cell. The slider shows seven marks for 0 to 6, the one
    // at its value being \x83: value 2 lights the third. A divider is an empty label, so its line
    // is blank but still takes up its row.
    const std::string expected = margin + "\n         Options\n\n" + margin + indent + indent +
                                 padded("Sound`") + " ~" + "\x82\x82\x83\x82\x82\x82\x82\n" +
                                 margin + indent + indent + padded("") + "\n" + margin + ">" +
                                 indent + padded("Invert") + " " + "   yes\n" + margin + indent +
                                 indent + padded("QUIT") + "\n";
    EXPECT_EQ(Console(), expected);
}

// Four quick Downs between two frames move four entries, and a tap shorter
// than a frame still acts.
TEST_F(MenuTest, EveryPressOfAFrameIsWorkedThrough) {
    miMenu_c menu;
    for (const char* label : {"A", "B", "C", "D", "E", "F"}) menu.AddItem(label, ITEM_THING, Hear);
    menu.Open();
    // Four presses of one key before a single HandleInput(): each must count, taking the selection
    // from 0 to 4.
    TapKeys({DIK_DOWN, DIK_DOWN, DIK_DOWN, DIK_DOWN});
    menu.HandleInput();
    EXPECT_EQ(menu.selected, 4);
    // The order within the frame matters. Up moves from 4 to 3 first, and Enter then acts on entry
    // 3, so exactly one callback is heard.
    TapKeys({DIK_UP, DIK_RETURN});
    menu.HandleInput();
    EXPECT_EQ(menu.selected, 3);
    EXPECT_EQ(heard, std::vector<int>({0}));
}

namespace {

// The menu drawn with the game's font, and a pointer that moves and clicks
// on what the player sees of it.
class MenuPointer : public GLTest {
protected:
    void SetUp() override {
        // The base class goes first, since the font and the drawing below rely on what it sets up.
        GLTest::SetUp();
        LoadGameFontForLayout();
        heard.clear();
        StartTestKeyboard();
        menu.SetTitle("Options");
        menu.AddItem("Volume`", ITEM_SLIDER, Hear, 3);
        menu.AddItem("", ITEM_DIVIDER, nullptr);
        menu.AddItem("Invert", ITEM_SWITCH, Hear, 0, "   no", "   yes");
        menu.AddItem("QUIT", ITEM_THING, Hear);
        // Put clear of the entries before Open(), so the pointer the menu opens with is over none
        // of them.
        Mouse.x = 600;
        Mouse.y = 10;
        menu.Open();
        // PointAt() looks for glyphs in the console text, so the menu has to be drawn once before
        // a test can point at it.
        menu.Draw();
    }
    // The middle of the glyph of entry `entry` that `pick` chooses.
    template <typename Pick> void PointAt(int entry, Pick pick) {
        // Three lines of 32 lie between 448 and the first entry's lower edge, which gives 352 for
        // entry 0 and 256 for entry 3. The values are whole numbers that a float holds exactly, so
        // comparing them with != below works.
        const float bottom = 448.0f - 32.0f * float(3 + entry);
        for (const auto& line : ConsoleLines()) {
            if (line.empty() || line[0].y != bottom) continue;
            for (const PlacedGlyph& glyph : line) {
                // pick is asked glyph by glyph, left to right, until it agrees; a pick that counts
                // relies on that order.
                if (!pick(glyph)) continue;
                Mouse.x = int(glyph.x + glyph.width / 2);
                // Half a cell above the lower edge. Entry 2 has its edge at 288, so the pointer
                // goes to 304.
                Mouse.y = int(bottom + 16.0f);
                return;
            }
        }
        // Records a failure but does not stop the test; the pointer stays where it was.
        ADD_FAILURE() << "nothing to point at in entry " << entry;
    }
    // One frame: the menu reads the pointer, then draws.
    void Frame(bool click) {
        // The button counts as pressed for this one HandleInput() and is released at the end, so a
        // click does not repeat in the next frame.
        Mouse.buttons[0].pressed = click ? 1 : 0;
        PressKeys({});
        menu.HandleInput();
        // Drawn after the input, so the next PointAt() finds the slider's marks and the texts as
        // they now stand.
        menu.Draw();
        Mouse.buttons[0].pressed = 0;
    }
    miMenu_c menu;
};

// Picks the capital that starts each label. The value names are in small letters and are passed
// over.
bool Label(const PlacedGlyph& g) {
    return g.c >= 'A' && g.c <= 'Z';
}
// The slider's marks, counted from 0.
auto Mark(int n) {
    // seen goes up only for marks, since && skips the increment for other glyphs. Mark(4) turns
    // down the first four and takes the fifth. The count lives in the lambda, so every use needs a
    // new Mark().
    return [n, seen = 0](const PlacedGlyph& g) mutable {
        return (g.c == 0x82 || g.c == 0x83) && seen++ == n;
    };
}

} // namespace

TEST_F(MenuPointer, TheEntryUnderThePointerIsSelectedAndAClickActsOnIt) {
    // Resting where the menu opened, the pointer selects nothing.
    Frame(false);
    EXPECT_EQ(menu.selected, 0);
    // The values carry over: the switch goes 0, 1, 0. A click on a mark sets the slider to that
    // mark's number whatever it was before, while a click on the label adds one, from 4 to 5.
    struct Case {
        const char* what;
        int entry;
        bool mark; // on the slider's track, at mark `at`
        int at;
        bool click;
        int selected;
        std::vector<int> heard;
        int value; // the entry's value afterwards
    } cases[] = {
        {"moving over the switch", 2, false, 0, false, 2, {}, 0},
        {"clicking the switch", 2, false, 0, true, 2, {1}, 1},
        {"clicking it again", 2, false, 0, true, 2, {0}, 0},
        {"clicking QUIT", 3, false, 0, true, 3, {0}, 0},
        {"clicking the slider's first mark", 0, true, 0, true, 0, {0}, 0},
        {"clicking its last mark", 0, true, 6, true, 0, {6}, 6},
        {"clicking its fifth mark", 0, true, 4, true, 0, {4}, 4},
        {"clicking its label, as Enter", 0, false, 0, true, 0, {5}, 5},
    };
    for (const Case& c : cases) {
        heard.clear();
        if (c.mark)
            PointAt(c.entry, Mark(c.at));
        else
            PointAt(c.entry, Label);
        Frame(c.click);
        EXPECT_EQ(menu.selected, c.selected) << c.what;
        EXPECT_EQ(heard, c.heard) << c.what;
        EXPECT_EQ(menu.items[c.entry]->GetValue(), c.value) << c.what;
    }
}

TEST_F(MenuPointer, ClicksBesideTheEntriesDoNothing) {
    // Selects QUIT by pointing alone. Its x and y are then used in the table, so that most places
    // differ from a valid one in a single direction.
    PointAt(3, Label);
    Frame(false);
    ASSERT_EQ(menu.selected, 3);
    // The table copies Mouse.x and Mouse.y when it is built, so moving the pointer in the loop
    // doesn't change it. The divider is entry 1: lower edge 320, middle 336.
    const struct {
        int x, y;
    } places[] = {
        {Mouse.x, 448 - 32 * 4 + 16}, // the divider's line
        {600, Mouse.y},               // right of the panel
        {5, Mouse.y},                 // left of it
        {Mouse.x, 470},               // the title's lines
        {Mouse.x, 20},                // below the last entry
    };
    for (const auto& place : places) {
        Mouse.x = place.x;
        Mouse.y = place.y;
        Frame(true);
        EXPECT_EQ(menu.selected, 3) << place.x << ", " << place.y;
        EXPECT_TRUE(heard.empty()) << place.x << ", " << place.y;
    }
}

TEST_F(MenuPointer, ThePointerShowsWhileMenusAreOpen) {
    // SetUp() left the menu open; it has to be closed first so that the visibility before Open()
    // can be chosen here.
    menu.CloseAll();
    Mouse.Hide();
    menu.Open();
    EXPECT_TRUE(Mouse.visible);
    menu.CloseAll();
    // Closing puts back what was there before opening: hidden here, shown in the second half,
    // where the pointer must not disappear.
    EXPECT_FALSE(Mouse.visible);
    Mouse.Show();
    menu.Open();
    menu.Close();
    EXPECT_TRUE(Mouse.visible);
}

namespace {

// Every text handed to the accept function, refused ones too. It stays empty when an edit is given
// up with Escape.
std::vector<std::string> offered;
// Takes any text but "bad", which it refuses with a note.
bool AcceptAllButBad(const char* text, char* note, size_t size) {
    offered.push_back(text);
    if (std::string(text) == "bad") {
        std::snprintf(note, size, "not that");
        return false;
    }
    std::snprintf(note, size, "%s", text[0] ? "" : "(none)");
    return true;
}

} // namespace

// A typed entry: Enter starts the edit and ends it, the keys of the frames
// between go in (only letters, digits, dots and hyphens), Backspace takes
// one back, Escape gives the edit up; the arrows pick characters one by one;
// the entry takes every key while it is edited, so Up and Down do not move
// the selection then.
TEST_F(MenuTest, ATextEntryTakesWhatIsTypedUntilEnterOrEscape) {
    enum {
        k1 = 2,
        k2 = 3,
        k8 = 9,
        kA = 30,
        kB = 48,
        kD = 32,
        kDot = 52,
        kMinus = 12,
        kSpace = 57,
        kSlash = 53,
        kSemicolon = 39
    };
    // Each inner list of frames is what is tapped before one HandleInput(). Up and Down step the
    // last character through a ring in which z is followed by the dot and the dot by 0. For
    // "10.2": Up gives 0, Up 1, Right copies it to 11, Down 10, Right 100, Down "10.", Right
    // "10..", and three Ups turn the last dot into 0, 1, 2. Left on an empty text leaves it empty.
    const struct {
        const char* what;
        const char* initial;
        std::vector<std::vector<int>> frames; // after Enter started the edit
        const char* text;
        bool editing;
        std::vector<std::string> offered;
    } cases[] = {
        {"an address", "", {{k8}, {k1}, {kDot}, {k2}, {DIK_RETURN}}, "81.2", false, {"81.2"}},
        {"a name with a hyphen", "", {{kA}, {kMinus}, {kB}, {DIK_RETURN}}, "a-b", false, {"a-b"}},
        {"what no address holds is not taken",
         "",
         {{kA}, {kSpace}, {kSlash}, {kSemicolon}, {kB}, {DIK_RETURN}},
         "ab",
         false,
         {"ab"}},
        {"backspace",
         "",
         {{kA}, {kB}, {DIK_BACK}, {DIK_BACK}, {DIK_BACK}, {kD}, {DIK_RETURN}},
         "d",
         false,
         {"d"}},
        {"escape gives the edit up", "old", {{kA}, {kB}, {DIK_ESCAPE}}, "old", false, {}},
        {"a refused text puts the old one back",
         "old",
         {{DIK_BACK}, {DIK_BACK}, {DIK_BACK}, {kB}, {kA}, {kD}, {DIK_RETURN}},
         "old",
         false,
         {"bad"}},
        {"an edit goes on from the text there was", "old", {{kA}}, "olda", true, {}},
        // The arrows (the pad's D-pad) pick the text a character at a time.
        {"an address picked with the arrows",
         "",
         {{DIK_UP},
          {DIK_UP},
          {DIK_RIGHT},
          {DIK_DOWN},
          {DIK_RIGHT},
          {DIK_DOWN},
          {DIK_RIGHT},
          {DIK_UP},
          {DIK_UP},
          {DIK_UP},
          {DIK_RETURN}},
         "10.2",
         false,
         {"10.2"}},
        {"down from nothing starts at 0 too, and wraps past the dot to the last letter",
         "",
         {{DIK_DOWN}, {DIK_DOWN}, {DIK_DOWN}},
         "z",
         true,
         {}},
        {"left takes the last character away, and right copies the one before or starts at 0",
         "ab",
         {{DIK_LEFT},
          {DIK_RIGHT},
          {DIK_RIGHT},
          {DIK_LEFT},
          {DIK_LEFT},
          {DIK_LEFT},
          {DIK_LEFT},
          {DIK_RIGHT}},
         "0",
         true,
         {}},
        {"a capital steps as its small letter", "B", {{DIK_UP}}, "c", true, {}},
        {"a character the arrows do not pick steps from the dot", "x_", {{DIK_UP}}, "x0", true, {}},
    };
    for (const auto& c : cases) {
        miMenu_c menu;
        menu.AddItem("Server", ITEM_TEXT, nullptr);
        menu.AddItem("Other", ITEM_THING, Hear);
        auto& entry = *static_cast<miMenu_c::itemText_c*>(menu.items[0]);
        entry.accept = AcceptAllButBad;
        entry.SetText(c.initial);
        menu.Open();
        // Cleared after the initial text is set, so only what the edit itself hands in is
        // compared.
        offered.clear();
        Frame({DIK_RETURN});
        EXPECT_TRUE(entry.editing) << c.what;
        for (const std::vector<int>& keys : c.frames) {
            // Every frame starts with no key held, so three Backspaces in a row are three presses.
            PressKeys({});
            for (int key : keys) TapKeys({key});
            menu.HandleInput();
        }
        EXPECT_STREQ(entry.text, c.text) << c.what;
        EXPECT_EQ(entry.editing, c.editing) << c.what;
        EXPECT_EQ(offered, c.offered) << c.what;
        // Up and Down in the tables above would have moved to "Other" if they had reached the
        // menu.
        EXPECT_EQ(menu.selected, 0) << c.what;
        // Escape during an edit ends only the edit; the menu itself stays open.
        EXPECT_EQ(currentMenu, &menu) << c.what;
        // Closed before the local menu goes out of scope, so the next case opens over no menu.
        menu.CloseAll();
    }
}

TEST_F(MenuTest, ATextEntryShowsItsTextItsCursorAndItsNote) {
    miMenu_c menu;
    menu.AddItem("Server", ITEM_TEXT, nullptr);
    auto& entry = *static_cast<miMenu_c::itemText_c*>(menu.items[0]);
    entry.accept = AcceptAllButBad;
    // SetText() does not ask accept: "bad" goes in here, and the first drawing shows no note.
    entry.SetText("bad");
    menu.Open();
    ConsoleClear();
    entry.Draw();
    // The label is padded to 16 characters and one space follows before the text. The edit adds
    // "_" at the end; a refusal adds two spaces and the note.
    EXPECT_EQ(Console(), "Server           bad\n");
    Frame({DIK_RETURN});
    ConsoleClear();
    entry.Draw();
    EXPECT_EQ(Console(), "Server           bad_\n");
    // Ends the edit with "bad" unchanged. It is refused, and the text put back is the same "bad",
    // so only the note tells the difference.
    Frame({DIK_RETURN});
    ConsoleClear();
    entry.Draw();
    EXPECT_EQ(Console(), "Server           bad  not that\n");
    std::string longer(100, 'a');
    entry.SetText(longer.c_str());
    EXPECT_EQ(std::string(entry.text), std::string(kMenuTextLength, 'a'));
    menu.CloseAll();
}
