#include "frontend/help_menu.h"

#include "frontend/font.h"
#include "media/console_text.h"
#include "media/draw_2d.h"
#include "media/keyboard.h"

namespace {

// Each '~' is one of the console's 32-pixel tab stops, which line the
// columns up in the proportional font.
const char* const kPageOne[] = {
    "  ~~CONTROLS:\n",
    "  ~~MouseLook~~~~~~ Right button\n",
    "  ~~Cast Spell~~~~~~ Left button\n",
    "  ~~Move~~~~~~~ cursor keys\n",
    "  ~~Select Spell~~~~~ Middle button or numpad 1/0\n",
    "  ~~Zoom in/out~~~~~ MouseWheel or A/Z\n",
    "\n  ~~Menu~~~~~~~ Escape\n",
    "  ~~This help screen~~~~ F1\n",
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

template <int N> constexpr Page PageOf(const char* const (&lines)[N]) {
    return {lines, N};
}

const Page kPages[kHelpPageCount] = {PageOf(kPageOne), PageOf(kPageTwo), PageOf(kPageThree)};

constexpr int kHelpCell = 25;
constexpr int kConsoleCell = 32;

} // namespace

void HelpMenu::HandleInput() {
    // Space and Escape together leave once: a second leaving during the
    // intro would open the main menu over itself.
    if (KeyPressed(DIK_SPACE) || KeyPressed(DIK_ESCAPE)) LeaveHelp();
    if (KeyPressed(DIK_DOWN)) page = page >= kHelpPageCount - 1 ? 0 : page + 1;
    if (KeyPressed(DIK_UP)) page = page <= 0 ? kHelpPageCount - 1 : page - 1;
}

void HelpMenu::LeaveHelp() {
    ConsoleClear();
    if (shown) *shown = false;
    gameFont.SetGlyphOffset(true);
    gameFont.SetCellSize(kConsoleCell, kConsoleCell);
    if (left) left();
}

void HelpMenu::Draw() {
    DrawShadedRect(-0.5f, 20.0f, 20.0f, 620.0f, 460.0f);
    ConsoleClear();
    gameFont.SetGlyphOffset(true);
    gameFont.SetCellSize(kHelpCell, kHelpCell);
    const int shownPage = page >= 0 && page < kHelpPageCount ? page : 0;
    ConsolePrintf("\n  ~Help~~~~~~~~~~~~~~Page %d of 3\n", shownPage + 1);
    const Page& lines = kPages[shownPage];
    for (int i = 0; i < lines.count; ++i) ConsolePrintf("%s", lines.lines[i]);
    ConsolePrintf("\n  ~~Press UP/DOWN for more pages, or ESCAPE to resume the game\n");
}
