#include "platform/system.h"

#include "platform/quiet_stderr.h"

#include <SDL.h>
#include <cstring>
#include <malloc.h>

namespace {

bool DrawsIntoMemory(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

} // namespace

bool StartPlatform() {
    // The software renderer allocates and frees large buffers every frame.
    // At glibc's default thresholds each one is mapped from the system and
    // handed back, and faulted in page by page again the next frame; held
    // in the heap, they are reused.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    // SDL turns SIGINT and SIGTERM into a close, so Ctrl+C in a terminal
    // ends the game through its normal shutdown.
    {
        // Each window system SDL tries and fails to reach prints its own
        // complaint; the game says "no display" once instead.
        QuietStderr quiet;
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) return false;
    }
    // With no display SDL falls back to drawing into memory, and the game
    // would run on where nobody sees it: that driver is for whoever names it.
    // A window system that did not answer once may still answer (Xvfb under
    // a busy test run sometimes does not), so each is asked again by name.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (DrawsIntoMemory(SDL_GetCurrentVideoDriver()) && !(asked && *asked)) {
        SDL_VideoQuit();
        bool found = false;
        QuietStderr quiet;
        const char* const systems[] = {"x11", "wayland"};
        for (const char* name : systems) {
            if (SDL_VideoInit(name) == 0) {
                found = true;
                break;
            }
        }
        if (!found) {
            SDL_Quit();
            return false;
        }
    }
    // Key events carry the character the player's layout gives them.
    SDL_StartTextInput();
    return true;
}

void StopPlatform() {
    SDL_Quit();
}
