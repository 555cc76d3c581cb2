#include "platform/system.h"

#include <SDL.h>

bool StartPlatform() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) return false;
    // Key events carry the character the player's layout gives them.
    SDL_StartTextInput();
    return true;
}

void StopPlatform() { SDL_Quit(); }
