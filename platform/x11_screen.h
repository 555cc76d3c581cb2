// What the X server itself says about the game window: SDL reports the size
// it asked for, and on an X server without a window manager that honours
// full-screen requests that is not the size the window has. Every call is
// safe for a window on another window system: it answers as if asked
// nothing (Unknown, false).
#pragma once

#include <vector>

struct SDL_Window;

enum class ScreenFill { Fills, DoesNotFill, Unknown };

// Whether a window manager runs that says it makes windows full screen
// (it names itself on the root window and lists _NET_WM_STATE_FULLSCREEN).
bool WindowManagerTakesFullscreen(SDL_Window* window);
// Waits up to `waitMs` for the window to be shown covering its display
// exactly, as the X server has it; Unknown when the window is not an X one
// or is hidden.
ScreenFill WaitUntilWindowFills(SDL_Window* window, int waitMs);
// The whole X screen the window is on, as the player sees it: RGBA rows from
// the top. False when it is not an X window or the screen cannot be read.
bool ReadWholeScreen(SDL_Window* window, std::vector<unsigned char>& rgba, int& width, int& height);
