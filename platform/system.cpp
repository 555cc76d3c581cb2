#include "platform/system.h"

#include <SDL.h>

bool StartPlatform() {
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
