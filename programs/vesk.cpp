// The game.
#include "app/main_loop.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    LaunchOptions options;
    // Arguments are taken in order and unknown ones are passed over. --help returns at once, so no
    // game starts even if --windowed came before it.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--windowed") == 0) {
            options.windowed = true;
        } else if (std::strcmp(argv[i], "--help") == 0) {
            // The usage text goes to standard output.
            std::printf("Usage: vesk [--windowed]\n\n"
                        "  --windowed  start in a 640 x 480 window instead of full screen\n"
                        "  --help      show this text\n\n"
                        "Alt+Enter switches between full screen and the window.\n");
            return 0;
        }
    }
    return RunGame(options);
}
