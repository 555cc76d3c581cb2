// The game window and its OpenGL context, and the picture the game draws in
// it: at the window's own size, or at a size of its choosing shown scaled
// with its shape kept.
#pragma once

#include <string>
#include <vector>

// The picture's size until the game chooses another; also the size the 2D
// layout of menus and the HUD is made for.
constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 480;
// No picture side is larger (the renderer's own limit is about there).
constexpr int kLargestPicture = 8192;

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

// Desktop-sized full screen or the window. Full screen is checked with the
// X server: false, with the window as it was, when the window does not end
// up covering the display; FullscreenProblem then says why.
bool SetFullscreen(bool fullscreen);
// Why the last SetFullscreen failed; empty after one that worked.
const std::string& FullscreenProblem();
bool IsFullscreen();
// Called with what the player asked for each time Alt+Enter or the game's
// own switch (SwitchFullscreen) switches (the game keeps the choice); null
// for none.
void SetFullscreenSwitchHook(void (*hook)(bool fullscreen));
// The player's switch, as Alt+Enter: SetFullscreen, and the hook hears.
bool SwitchFullscreen(bool fullscreen);

// Shows the frame just drawn and makes the next one current. An event source
// hears of the frame just before the swap and just after it, and the frame
// counts as presented (platform/event_source.h).
void PresentFrame();
// The size the game draws its picture at. Drawn straight into the window
// when it is the window's drawable size, otherwise offscreen and scaled into
// the largest box of its shape, centred. False, with the size before kept,
// when the picture cannot take that size (no offscreen picture: only the
// window's own size).
bool SetPictureSize(int w, int h);
void GetPictureSize(int& w, int& h);
// The window's drawable pixels (full screen: the desktop's).
void GetWindowDrawableSize(int& w, int& h);
// True while frames go through the offscreen picture.
bool PictureScaled();
// Scaling by a fraction smooths (the default) or takes the nearest pixel;
// whole multiples always take the nearest.
void SetScaleFilter(bool smooth);
// Reads the game's picture, RGBA rows from the bottom, at its size.
bool ReadPicture(unsigned char* rgba);
// Reads the whole X screen the window is on, as the player sees it once a
// frame is shown: RGBA rows from the bottom. False off X.
bool ReadScreen(std::vector<unsigned char>& rgba, int& width, int& height);

void* GetGLProcAddress(const char* name);

// The system pointer, counted as the window system counts it: shown while
// the count is 0 or more. Returns the new count.
int ShowSystemCursor(bool show);
// The pointer on the picture, in its pixels from its top left corner, pixel
// (i, j) covering [i, i + 1) x [j, j + 1): kept inside the picture.
void GetCursorPosition(double& x, double& y);
// Moves the pointer as near there as the window's points allow, and leaves
// in x and y where it landed, as GetCursorPosition reads it. Under the
// harness a scripted move delivered before this frame wins: it stands for the
// player moving the mouse after the warp.
void WarpCursor(double& x, double& y);
// The pointer's count at 0 and the scripted pointer in the middle, as a
// fresh process has them.
void ResetCursor();
