// The game window and its OpenGL context. The game always draws a 640 x 480
// picture; in a larger window it is shown scaled with its aspect kept.
#pragma once

constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 480;

enum class WindowResult { Ok, NoVideo, WindowFailed, ContextFailed };

struct WindowSettings {
    const char* title = "Vesk";
    bool hidden = false; // tests draw without showing a window
    // The window's size at first; any other than the picture's shows the
    // picture scaled.
    int width = kPictureWidth;
    int height = kPictureHeight;
    // A BMP of a small square picture for the window's icon, or null for the
    // window system's own.
    const char* icon = nullptr;
};

// Makes the window and a current, double-buffered legacy OpenGL context with
// a depth buffer. On failure nothing is left open.
WindowResult OpenGameWindow(const WindowSettings& settings);
void CloseGameWindow();
bool GameWindowOpen();

// Desktop-sized full screen or the 640 x 480 window; false when the window
// system refused.
bool SetFullscreen(bool fullscreen);
bool IsFullscreen();
// Called with what the player asked for each time Alt+Enter switches (the
// game keeps the choice); null for none.
void SetFullscreenSwitchHook(void (*hook)(bool fullscreen));

// Shows the frame just drawn and makes the next one current. An event source
// hears of the frame just before the swap and just after it, and the frame
// counts as presented (platform/event_source.h).
void PresentFrame();
// Reads the game's picture, RGBA rows from the bottom, 640 x 480.
bool ReadPicture(unsigned char* rgba);

void* GetGLProcAddress(const char* name);

// The system pointer, counted as the window system counts it: shown while
// the count is 0 or more. Returns the new count.
int ShowSystemCursor(bool show);
// The pointer in picture pixels, y counted from the top row.
void GetCursorPosition(int& x, int& y);
// Under the harness a scripted move delivered before this frame wins: it
// stands for the player moving the mouse after the warp.
void WarpCursor(int x, int y);
// The pointer's count at 0 and the scripted pointer in the middle, as a
// fresh process has them.
void ResetCursor();
