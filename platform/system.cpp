#include "platform/system.h"

#include <SDL.h>
#include <malloc.h>

bool StartPlatform() {
    // The software renderer allocates and frees large buffers every frame.
    // At glibc's default thresholds each one is mapped from the system and
    // handed back, and faulted in page by page again the next frame; held
    // in the heap, they are reused.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
    // SDL turns SIGINT and SIGTERM into a close, so Ctrl+C in a terminal
    // ends the game through its normal shutdown.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) return false;
    // Key events carry the character the player's layout gives them.
    SDL_StartTextInput();
    return true;
}

void StopPlatform() {
    SDL_Quit();
}
