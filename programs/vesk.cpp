// The game.
#include "app/main_loop.h"
#include "platform/settings_file.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    LaunchOptions options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--windowed") == 0) {
            options.windowed = true;
        } else if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("Usage: vesk [--windowed]\n\n"
                        "  --windowed  start in a 640 x 480 window instead of full screen\n"
                        "  --help      show this text\n\n"
                        "Alt+Enter switches between full screen and the window.\n");
            return 0;
        }
    }
    // The player's settings are kept; a window or full screen named above
    // wins over the one they hold.
    options.settingsFolder = PlayerSettingsFolder();
    options.screenFromSettings = true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--windowed") == 0 || std::strcmp(argv[i], "--fullscreen") == 0)
            options.screenFromSettings = false;
    return RunGame(options);
}
