// Window plumbing between the platform's files.
#pragma once

#include "platform/window.h"

struct SDL_Window;

SDL_Window* GameSdlWindow();
void WindowSizeChanged();
void ToggleFullscreen();
void SetScriptedCursor(int x, int y);
