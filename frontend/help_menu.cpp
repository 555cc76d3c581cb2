/*
 * Writes the help pages into the shared console text, which ConsoleDraw later lays out with the
 * game font. Draw clears and refills that text on each call and shrinks the font's cells;
 * LeaveHelp empties the text and puts the cells back, so leaving by another route would keep the
 * small size. Pages two and three are fixed tables, while page one is built from the current key
 * bindings and pad state and cached in pageOne until either changes.
 */
#include "frontend/help_menu.h"

#include "frontend/font.h"
#include "media/console_text.h"
#include "media/draw_2d.h"
#include "media/key_bindings.h"
#include "media/keyboard.h"
#include "platform/controller.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Each '~' is one of the console's 32-pixel tab stops, which line the
// columns up in the proportional font.
const char* const kPageOne[] = {
    "  ~~CONTROLS:\n",
    "  ~~MouseLook~~~~~~ Right button\n",
    "  ~~Cast Spell~~~~~~ Left button\n",
    "  ~~Move~~~~~~~ cursor keys or W A S D\n",
    "  ~~Select Spell~~~~~ Middle button or numpad 1/0\n",
    "  ~~Zoom in/out~~~~~ MouseWheel or Q/Z\n",
    "\n  ~~Menu~~~~~~~ Escape\n",
    "  ~~This help screen~~~~ F1\n",
    "  ~~Pause, frame rate~~~~ P, F\n",
    "\n  ~~Tip:\n",
    "  ~~~Spell icons are shown on the right of the screen. They\n",
    "  ~~~indicate the currently selected spell and spell power levels.\n",
};

const char* const kPageTwo[] = {
    "  ~~SPELLS:\n",
    "  ~~~QUICKSAND\n",
    "  ~~~Send your opponent to a sandy grave with this earth spell\n",
    "\n  ~~~TORNADO\n",
    "  ~~~Create a swirling magical vortex to blow your enemies away.\n",
    "\n  ~~~FIREBALL\n",
    "  ~~~Bring flaming death upon your opponents. Pretty simple really.\n",
    "\n  ~~~FLOOD\n",
    "  ~~~Flowerbeds need watering? Use this spell. (Also useful for\n",
    "  ~~~destroying evil wizards)\n",
};

const char* const kPageThree[] = {
    "  ~~GENERAL TIPS:\n",
    "  ~~~- The camera is pretty flexible. Adjust the zoom level to\n",
    "  ~~~suit your style of play.\n",
    "\n  ~~~- Spells need to have full power to cast. Some spells take\n",
    "  ~~~longer to recharge than others.\n",
    "\n  ~~~- Aiming fireballs can be tricky for novice wizards. Practice\n",
    "  ~~~makes perfect, though.\n",
    "\n  ~~~- For technical info, see README.TXT\n",
};

struct Page {
    const char* const* lines;
    int count;
};

// Takes the array by reference so that N is deduced: a line added to a table is counted without a
// number to update here.
template <int N> constexpr Page PageOf(const char* const (&lines)[N]) {
    return {lines, N};
}

const Page kPages[kHelpPageCount] = {PageOf(kPageOne), PageOf(kPageTwo), PageOf(kPageThree)};

// Page one names the controls the player has: the lines above while an
// action keeps its default keys, the keys it has now otherwise; and with a
// pad plugged in the pad's controls stand in place of the tip. Written out
// again only when the bindings or the pad change, not every frame.
constexpr int kPageOneCapacity = 16;
// Includes the terminator, so a line keeps at most 111 characters.
constexpr int kLineLength = 112;
struct PageOne {
    // Marks a page not written yet; WritePageOne replaces it with the version of the bindings it
    // read.
    int version = -1;
    bool pad = false;
    char lines[kPageOneCapacity][kLineLength] = {};
    int count = 0;
} pageOne;

// Indexed by a binding's pad code less kPadInput, so the order must follow the button numbering.
const char* const kPadShortNames[kPadButtonCount] = {
    "A",  "B",  "X",  "Y",        "Back",       "Guide",      "Start",      "L3",
    "R3", "LB", "RB", "D-pad up", "D-pad down", "D-pad left", "D-pad right"};

// Compares both key slots in order with a freshly constructed set of bindings, built once. The
// same two keys in swapped slots count as changed, and the pad binding is not looked at.
bool KeysAsDefault(PlayerAction action) {
    static const KeyBindings defaults;
    const ActionBinding& now = keyBindings.Get(action);
    const ActionBinding& was = defaults.Get(action);
    return now.keys[0] == was.keys[0] && now.keys[1] == was.keys[1];
}

// "Left button", "Up or W", "no key".
std::string KeysOf(PlayerAction action) {
    std::string text;
    for (int key : keyBindings.Get(action).keys) {
        // An empty slot adds no separator either, so a key held only in the second slot still
        // reads as a single name.
        if (key == kNoInput) continue;
        text += (text.empty() ? "" : " or ") + KeyBindings::InputName(key);
    }
    return text.empty() ? "no key" : text;
}

const char* PadOf(PlayerAction action) {
    const int pad = keyBindings.Get(action).pad - kPadInput;
    // A code outside the pad's range, below or above, gives "(none)" instead of indexing past the
    // names.
    return pad >= 0 && pad < kPadButtonCount ? kPadShortNames[pad] : "(none)";
}

// Copies the line, so callers may reuse their buffer at once. Lines past the capacity are dropped;
// the longest layout, with a pad, uses 13 of the 16.
void Add(const char* line) {
    if (pageOne.count < kPageOneCapacity)
        std::snprintf(pageOne.lines[pageOne.count++], kLineLength, "%s", line);
}

void WritePageOne() {
    // Recorded with the text so that Draw's comparison holds until the next change.
    pageOne.version = keyBindings.Version();
    pageOne.pad = PadConnected();
    pageOne.count = 0;
    char line[kLineLength];
    // `defaultLine` indexes kPageOne, so reordering that table means renumbering the calls below.
    // `start` repeats the default line's label and tab stops to keep the keys in the same column.
    auto keysLine = [&](int defaultLine, bool asDefault, const char* start,
                        const std::string& keys) {
        if (asDefault) {
            Add(kPageOne[defaultLine]);
            return;
        }
        std::snprintf(line, sizeof line, "%s%s\n", start, keys.c_str());
        Add(line);
    };
    using A = PlayerAction;
    Add(kPageOne[0]);
    keysLine(1, KeysAsDefault(A::CameraTurn), "  ~~MouseLook~~~~~~ ", KeysOf(A::CameraTurn));
    keysLine(2, KeysAsDefault(A::Cast), "  ~~Cast Spell~~~~~~ ", KeysOf(A::Cast));
    const A walks[] = {A::WalkForward, A::WalkLeft, A::WalkBack, A::WalkRight};
    bool walkAsDefault = true;
    std::string walk;
    // One changed direction replaces the whole line, since the default text names all four
    // together. The keys then appear in the order of `walks`, parted by " / ".
    for (A a : walks) {
        walkAsDefault = walkAsDefault && KeysAsDefault(a);
        walk += (walk.empty() ? "" : " / ") + KeysOf(a);
    }
    keysLine(3, walkAsDefault, "  ~~Move~~~~~~~ ", walk);
    keysLine(4, KeysAsDefault(A::PreviousSpell) && KeysAsDefault(A::NextSpell),
             "  ~~Select Spell~~~~~ ", KeysOf(A::PreviousSpell) + " / " + KeysOf(A::NextSpell));
    // The wheel stays in the text as a fixed choice; only the keys after it follow the bindings.
    keysLine(5, KeysAsDefault(A::ZoomIn) && KeysAsDefault(A::ZoomOut), "  ~~Zoom in/out~~~~~ ",
             "MouseWheel or " + KeysOf(A::ZoomIn) + " / " + KeysOf(A::ZoomOut));
    keysLine(6, KeysAsDefault(A::Menu), "\n  ~~Menu~~~~~~~ ", KeysOf(A::Menu));
    keysLine(7, KeysAsDefault(A::Help), "  ~~This help screen~~~~ ", KeysOf(A::Help));
    keysLine(8, KeysAsDefault(A::Pause) && KeysAsDefault(A::FrameRate),
             "  ~~Pause, frame rate~~~~ ", KeysOf(A::Pause) + ", " + KeysOf(A::FrameRate));
    if (!pageOne.pad) {
        for (int i = 9; i < 12; ++i) Add(kPageOne[i]);
        return;
    }
    // The pad's four lines take the tip's three and the gap before it.
    Add("  ~~GAMEPAD:\n");
    Add("  ~~~Left stick walks, right stick turns the camera (LT held: aims).\n");
    // RT, like the sticks and LT in the line above, is fixed text; the other names follow the
    // bindings.
    std::snprintf(line, sizeof line, "  ~~~%s or RT casts, %s / %s the spell, %s / %s zoom,\n",
                  PadOf(A::Cast), PadOf(A::PreviousSpell), PadOf(A::NextSpell), PadOf(A::ZoomIn),
                  PadOf(A::ZoomOut));
    Add(line);
    std::snprintf(line, sizeof line,
                  "  ~~~%s the menu, %s this help, %s pauses (any button goes on).\n",
                  PadOf(A::Menu), PadOf(A::Help), PadOf(A::Pause));
    Add(line);
}

constexpr int kHelpCell = 25;
constexpr int kConsoleCell = 32;

} // namespace

void HelpMenu::HandleInput() {
    // Space and Escape together leave once: a second leaving during the
    // intro would open the main menu over itself.
    if (KeyPressed(DIK_SPACE) || KeyPressed(DIK_ESCAPE)) LeaveHelp();
    // Wraps round at both ends: with three pages, Down on page 2 gives 0 and Up on 0 gives 2.
    if (KeyPressed(DIK_DOWN)) page = page >= kHelpPageCount - 1 ? 0 : page + 1;
    if (KeyPressed(DIK_UP)) page = page <= 0 ? kHelpPageCount - 1 : page - 1;
}

void HelpMenu::LeaveHelp() {
    ConsoleClear();
    if (shown) *shown = false;
    gameFont.SetGlyphOffset(true);
    gameFont.SetCellSize(kConsoleCell, kConsoleCell);
    // Called last, when the text, the flag and the font are already put back, so what it sets up
    // is not undone here.
    if (left) left();
}

void HelpMenu::Draw() {
    DrawShadedRect(-0.5f, 20.0f, 20.0f, 620.0f, 460.0f);
    // ConsolePrintf adds to the held text, so without this the page would pile up on itself with
    // each draw.
    ConsoleClear();
    gameFont.SetGlyphOffset(true);
    // Stays set after Draw returns, because the glyphs are drawn later by ConsoleDraw. Lines then
    // step 25 pixels, while the '~' stops remain 32 apart.
    gameFont.SetCellSize(kHelpCell, kHelpCell);
    // A page out of range shows the first one and leaves the member as it is.
    const int shownPage = page >= 0 && page < kHelpPageCount ? page : 0;
    ConsolePrintf("\n  ~Help~~~~~~~~~~~~~~Page %d of 3\n", shownPage + 1);
    if (shownPage == 0) {
        if (pageOne.version != keyBindings.Version() || pageOne.pad != PadConnected())
            WritePageOne();
        // Passed through "%s" so that a percent sign in a line is printed and not read as a
        // format.
        for (int i = 0; i < pageOne.count; ++i) ConsolePrintf("%s", pageOne.lines[i]);
    } else {
        const Page& lines = kPages[shownPage];
        for (int i = 0; i < lines.count; ++i) ConsolePrintf("%s", lines.lines[i]);
    }
    // Page one takes 14 rows with or without a pad. With the heading's two and the blank row here,
    // this line sits 17 steps down, at 448 - 17 * 25 = 23 pixels if nothing wraps, so one more row
    // would push it below the screen's bottom edge.
    ConsolePrintf("\n  ~~Press UP/DOWN for more pages, or ESCAPE to resume the game\n");
}
