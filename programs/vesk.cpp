// The game.
#include "app/main_loop.h"
#include "app/network_check.h"
#include "game/game_menus.h"
#include "game/game_mode.h"
#include "game/main_gm.h"
#include "platform/settings_file.h"

#include <cstdio>
#include <cstring>

namespace {

// Stays null without --replay. It points into argv, which lasts as long as the process, so
// WatchReplay can read it once the game is running.
const char* replayFile = nullptr;

// The stream is the caller's choice: --help prints to stdout as the answer asked for, an unknown
// option prints to stderr as an error.
void Usage(FILE* out) {
    std::fprintf(out, "Usage: vesk [--windowed | --fullscreen] [--replay FILE] [--check-network]\n"
                      "            [--debug-keys]\n\n"
                      "  --windowed       start in a 640 x 480 window\n"
                      "  --fullscreen     start full screen\n"
                      "  --replay FILE    watch a recorded duel (Space pauses, Up and Down\n"
                      "                   play faster and slower, C frees the camera)\n"
                      "  --check-network  check UDP port 4567, the LAN's multicast group, a\n"
                      "                   UPnP router and the configured server address, and\n"
                      "                   exit: 0 when all is well, else the sum of 1 (port\n"
                      "                   taken), 2 (no multicast), 4 (no UPnP router) and 8\n"
                      "                   (the server address does not answer)\n"
                      "  --debug-keys     the duel's debugging keys work (see README.TXT)\n"
                      "  --version        show the game's version\n"
                      "  --help           show this text\n\n"
                      "Alt+Enter switches between full screen and the window.\n");
}

// In place of the intro, as the main menu's "Watch last duel" does.
void WatchReplay() {
    mainMenu.CloseAll();
    duelMode.StartReplay(replayFile);
}

} // namespace

// Returns 0 after --help or --version, 2 for an unknown option, the sum from CheckNetwork for
// --check-network, and RunGame's result otherwise.
int main(int argc, char** argv) {
    LaunchOptions options;
    for (int i = 1; i < argc; ++i) {
        // The last of --windowed and --fullscreen wins, so an alias or a
        // desktop entry can be overridden on the command line.
        if (std::strcmp(argv[i], "--windowed") == 0) {
            options.windowed = true;
        } else if (std::strcmp(argv[i], "--fullscreen") == 0) {
            options.windowed = false;
        } else if (std::strcmp(argv[i], "--replay") == 0 && i + 1 < argc) {
            // Steps over FILE so the loop does not read it as an option. A --replay in last place
            // fails the bound in the condition and ends up as an unknown option.
            replayFile = argv[++i];
        } else if (std::strcmp(argv[i], "--check-network") == 0) {
            // Runs at once and leaves main, so arguments after this one are not looked at and no
            // game starts.
            return CheckNetwork(stdout);
        } else if (std::strcmp(argv[i], "--debug-keys") == 0) {
            SetDebugKeys(true);
        } else if (std::strcmp(argv[i], "--help") == 0) {
            Usage(stdout);
            return 0;
        } else if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("vesk %s\n", VESK_VERSION);
            return 0;
        } else {
            std::fprintf(stderr, "vesk: unknown option \"%s\"\n\n", argv[i]);
            Usage(stderr);
            return 2;
        }
    }
    // The player's settings are kept; a window or full screen named above
    // wins over the one they hold.
    options.settingsFolder = PlayerSettingsFolder();
    options.screenFromSettings = true;
    options.resolutionFromSettings = true;
    // A second pass, after the flag was set to true above: either switch clears it, whichever
    // value the first pass left in windowed.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--windowed") == 0 || std::strcmp(argv[i], "--fullscreen") == 0)
            options.screenFromSettings = false;
    // The action is a function without arguments, which is why the file name travels in
    // replayFile. It has to be set before RunGame, which holds main until the game ends.
    if (replayFile) SetNextGameAction(WatchReplay);
    return RunGame(options);
}
