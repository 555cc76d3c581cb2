/*
 * Logs each message to standard error with its line breaks turned into spaces, then shows the
 * unaltered text in a modal SDL box if that is possible.
 */
#include "platform/message_box.h"

#include "platform/window_local.h"

#include <SDL.h>
#include <cstdio>
#include <string>

namespace {
bool logOnly = false;
}

void SetMessageBoxesLogOnly(bool only) {
    logOnly = only;
}

int ShowMessageBox(const char* text, const char* caption, bool isError) {
    std::string line = text;
    for (char& c : line)
        if (c == '\n') c = ' ';
    std::fprintf(stderr, "vesk: %s%s%s\n", caption && *caption ? caption : "",
                 caption && *caption ? ": " : "", line.c_str());
    // Without a box the result is still 1, as if the player had closed it.
    if (logOnly || !SDL_WasInit(SDL_INIT_VIDEO)) return 1;
    Uint32 flags = isError ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    SDL_ShowSimpleMessageBox(flags, caption ? caption : "", text, GameSdlWindow());
    return 1;
}
