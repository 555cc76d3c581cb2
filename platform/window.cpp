// One SDL window with a compatibility OpenGL context. The game draws its
// picture at the size it chose (SetPictureSize): straight into the window
// when that is the window's own drawable size, otherwise into an offscreen
// picture (where framebuffer objects exist), which each present scales into
// the largest box of its shape in the window, with black bars around it.
// Without framebuffer objects the picture is always the window's size.
#include "platform/clock.h"
#include "platform/event_source.h"
#include "platform/event_source_local.h"
#include "platform/window_local.h"
#include "platform/x11_screen.h"

#include <SDL.h>
#include <SDL_opengl.h>
#include <SDL_opengl_glext.h>
#include <cstdio>

#include <algorithm>
#include <string>
#include <vector>

namespace {

SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
bool fullscreen = false;
// Full screen made by hand: the window without its frame, moved and sized
// over the display. A bare X server has nobody to honour SDL's request.
bool fullscreenByHand = false;
SDL_Rect windowedPlace = {0, 0, kPictureWidth, kPictureHeight};
std::string fullscreenProblem;
// How long a window manager may take to make the window full screen.
constexpr int kFillWaitMs = 1500;
void (*fullscreenSwitchHook)(bool) = nullptr;
int cursorCount = 0;
// In the middle of the picture's pixel (320, 240).
double scriptedX = kPictureWidth / 2 + 0.5;
double scriptedY = kPictureHeight / 2 + 0.5;
// A scripted move stands for the player moving the mouse during the frame it
// is delivered before, so it wins over a warp the game makes in that frame.
bool scriptedMoveUnread = false;
bool scaleSmooth = true;

struct Picture {
    bool active = false;       // made, and usable whenever the window needs scaling
    bool drawing = false;      // the frame is drawn into it rather than the window
    int width = kPictureWidth; // what the game draws
    int height = kPictureHeight;
    int storedWidth = 0; // the offscreen buffers' size
    int storedHeight = 0;
    GLenum depthFormat = 0;
    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depth = 0;
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers = nullptr;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer = nullptr;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers = nullptr;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers = nullptr;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer = nullptr;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers = nullptr;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage = nullptr;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer = nullptr;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus = nullptr;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer = nullptr;
} picture;

template <typename T> bool Load(T& function, const char* name) {
    function = reinterpret_cast<T>(SDL_GL_GetProcAddress(name));
    return function != nullptr;
}

void ReleasePicture() {
    if (!picture.active) return;
    picture.bindFramebuffer(GL_FRAMEBUFFER, 0);
    picture.deleteFramebuffers(1, &picture.framebuffer);
    picture.deleteRenderbuffers(1, &picture.colour);
    picture.deleteRenderbuffers(1, &picture.depth);
    picture.active = false;
    picture.drawing = false;
}

// The offscreen buffers at the picture's size, once per change of size.
bool StorePicture() {
    if (picture.storedWidth == picture.width && picture.storedHeight == picture.height) return true;
    picture.bindFramebuffer(GL_FRAMEBUFFER, picture.framebuffer);
    picture.bindRenderbuffer(GL_RENDERBUFFER, picture.colour);
    // No alpha, as the game's pixel format has none: a blend never leaves a
    // see-through pixel in the picture or in a shot of it.
    picture.renderbufferStorage(GL_RENDERBUFFER, GL_RGB8, picture.width, picture.height);
    picture.bindRenderbuffer(GL_RENDERBUFFER, picture.depth);
    picture.renderbufferStorage(GL_RENDERBUFFER, picture.depthFormat, picture.width,
                                picture.height);
    picture.bindRenderbuffer(GL_RENDERBUFFER, 0);
    const bool complete = picture.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    picture.storedWidth = complete ? picture.width : 0;
    picture.storedHeight = complete ? picture.height : 0;
    if (!picture.drawing) picture.bindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

bool MakePicture() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    bool core30 = version && version[0] >= '3' && version[0] <= '9';
    if (!core30 && !SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object")) return false;
    if (!Load(picture.genFramebuffers, "glGenFramebuffers") ||
        !Load(picture.bindFramebuffer, "glBindFramebuffer") ||
        !Load(picture.deleteFramebuffers, "glDeleteFramebuffers") ||
        !Load(picture.genRenderbuffers, "glGenRenderbuffers") ||
        !Load(picture.bindRenderbuffer, "glBindRenderbuffer") ||
        !Load(picture.deleteRenderbuffers, "glDeleteRenderbuffers") ||
        !Load(picture.renderbufferStorage, "glRenderbufferStorage") ||
        !Load(picture.framebufferRenderbuffer, "glFramebufferRenderbuffer") ||
        !Load(picture.checkFramebufferStatus, "glCheckFramebufferStatus") ||
        !Load(picture.blitFramebuffer, "glBlitFramebuffer"))
        return false;

    picture.genFramebuffers(1, &picture.framebuffer);
    picture.bindFramebuffer(GL_FRAMEBUFFER, picture.framebuffer);
    picture.genRenderbuffers(1, &picture.colour);
    picture.bindRenderbuffer(GL_RENDERBUFFER, picture.colour);
    picture.renderbufferStorage(GL_RENDERBUFFER, GL_RGB8, kPictureWidth, kPictureHeight);
    picture.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                    picture.colour);
    picture.genRenderbuffers(1, &picture.depth);
    picture.bindRenderbuffer(GL_RENDERBUFFER, picture.depth);
    const GLenum depthFormats[] = {GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT24,
                                   GL_DEPTH_COMPONENT16};
    picture.active = true;
    for (GLenum format : depthFormats) {
        picture.renderbufferStorage(GL_RENDERBUFFER, format, kPictureWidth, kPictureHeight);
        picture.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                        picture.depth);
        if (picture.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
            picture.bindRenderbuffer(GL_RENDERBUFFER, 0);
            picture.depthFormat = format;
            picture.storedWidth = kPictureWidth;
            picture.storedHeight = kPictureHeight;
            return true;
        }
    }
    ReleasePicture();
    return false;
}

void DrawableSize(int& w, int& h) {
    w = picture.width;
    h = picture.height;
    if (window) SDL_GL_GetDrawableSize(window, &w, &h);
    if (w < 1) w = 1;
    if (h < 1) h = 1;
}

// Where the picture lands in the window's drawable: the largest box of its
// shape, centred. A box within a pixel or two of the whole drawable fills it,
// so that a picture of the window's shape rounded to whole pixels leaves no
// hairline bar.
void PictureBox(int& x, int& y, int& w, int& h) {
    int dw, dh;
    DrawableSize(dw, dh);
    const int pw = picture.width, ph = picture.height;
    w = dw;
    h = int(int64_t(dw) * ph / pw);
    if (h > dh) {
        h = dh;
        w = int(int64_t(dh) * pw / ph);
    }
    if (dw - w <= 2 && dh - h <= 2) {
        w = dw;
        h = dh;
    }
    x = (dw - w) / 2;
    y = (dh - h) / 2;
}

// Drawn straight into the window when the picture is its size; the offscreen
// picture and its scaling cost a frame on a software renderer.
void ChooseDrawTarget() {
    if (!picture.active) return;
    int dw, dh;
    DrawableSize(dw, dh);
    bool scaled = dw != picture.width || dh != picture.height;
    if (scaled && !StorePicture()) scaled = false;
    if (scaled == picture.drawing) return;
    picture.drawing = scaled;
    picture.bindFramebuffer(GL_FRAMEBUFFER, scaled ? picture.framebuffer : 0);
}

bool TryWindow(const WindowSettings& settings, int depthBits) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depthBits);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
    window = SDL_CreateWindow(settings.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              settings.width, settings.height, flags);
    if (!window) return false;
    context = SDL_GL_CreateContext(window);
    if (context && SDL_GL_MakeCurrent(window, context) == 0) return true;
    if (context) SDL_GL_DeleteContext(context);
    context = nullptr;
    SDL_DestroyWindow(window);
    window = nullptr;
    return false;
}

// An icon file is data like any other: one that is not a small square
// picture leaves the window with the window system's icon.
void SetIcon(const char* file) {
    SDL_Surface* icon = SDL_LoadBMP(file);
    if (!icon) {
        std::fprintf(stderr, "vesk: no window icon: %s\n", SDL_GetError());
        return;
    }
    if (icon->w == icon->h && icon->w >= 16 && icon->w <= 256)
        SDL_SetWindowIcon(window, icon);
    else
        std::fprintf(stderr, "vesk: no window icon: %s is %d x %d\n", file, icon->w, icon->h);
    SDL_FreeSurface(icon);
}

} // namespace

SDL_Window* GameSdlWindow() {
    return window;
}

WindowResult OpenGameWindow(const WindowSettings& settings) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return WindowResult::NoVideo;
    // The depth size is fixed when an X11 window is made, so each fall-back
    // needs a window of its own. The game needs a depth buffer, not 32 bits.
    const int depths[] = {32, 24, 16};
    for (int depth : depths)
        if (TryWindow(settings, depth)) break;
    if (!window) {
        // Tell a window we could not make from a context we could not make.
        SDL_Window* probe = SDL_CreateWindow(settings.title, 0, 0, kPictureWidth, kPictureHeight,
                                             SDL_WINDOW_HIDDEN);
        if (!probe) return WindowResult::WindowFailed;
        SDL_DestroyWindow(probe);
        return WindowResult::ContextFailed;
    }
    SDL_GL_SetSwapInterval(1);
    if (settings.icon) SetIcon(settings.icon);
    picture.width = kPictureWidth;
    picture.height = kPictureHeight;
    if (MakePicture()) {
        picture.drawing = true;
        ChooseDrawTarget();
    } else {
        // Without an offscreen picture the game draws the window's own size.
        DrawableSize(picture.width, picture.height);
    }
    return WindowResult::Ok;
}

void CloseGameWindow() {
    // The context goes first, then the display mode is given back.
    ReleasePicture();
    picture.storedWidth = picture.storedHeight = 0;
    picture.width = kPictureWidth;
    picture.height = kPictureHeight;
    if (context) {
        SDL_GL_MakeCurrent(window, nullptr);
        SDL_GL_DeleteContext(context);
        context = nullptr;
    }
    if (fullscreen) SetFullscreen(false);
    if (window) {
        SDL_DestroyWindow(window);
        window = nullptr;
    }
}

bool GameWindowOpen() {
    return window != nullptr;
}

namespace {

void LeaveFullscreen() {
    if (fullscreenByHand) {
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, windowedPlace.w, windowedPlace.h);
        SDL_SetWindowPosition(window, windowedPlace.x, windowedPlace.y);
        fullscreenByHand = false;
    } else {
        SDL_SetWindowFullscreen(window, 0);
    }
}

// The window over its whole display, without its frame, by plain moves a
// bare X server carries out itself.
bool FillByHand() {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0) return false;
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, bounds.x, bounds.y);
    SDL_SetWindowSize(window, bounds.w, bounds.h);
    fullscreenByHand = true;
    return true;
}

// Asks for full screen in the way the window system takes, and checks with
// the X server that the window really covers the display: SDL alone would
// report the display's size for a window left as it was, which then shows a
// zoomed corner of the picture.
bool EnterFullscreen() {
    const bool managed = WindowManagerTakesFullscreen(window);
    std::string refused;
    if (managed || WaitUntilWindowFills(window, 0) == ScreenFill::Unknown) {
        if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
            if (WaitUntilWindowFills(window, kFillWaitMs) != ScreenFill::DoesNotFill) return true;
            SDL_SetWindowFullscreen(window, 0);
        } else {
            refused = SDL_GetError();
        }
    }
    if (FillByHand() && WaitUntilWindowFills(window, kFillWaitMs) != ScreenFill::DoesNotFill)
        return true;
    LeaveFullscreen();
    if (!refused.empty())
        fullscreenProblem = "the window system refused: " + refused;
    else if (managed)
        fullscreenProblem = "the window manager did not let the window cover the screen";
    else
        fullscreenProblem = "the window could not be made to cover the screen";
    return false;
}

} // namespace

bool SetFullscreen(bool on) {
    if (!window) return false;
    fullscreenProblem.clear();
    if (on == fullscreen) return true;
    if (on) {
        SDL_GetWindowPosition(window, &windowedPlace.x, &windowedPlace.y);
        SDL_GetWindowSize(window, &windowedPlace.w, &windowedPlace.h);
        if (!EnterFullscreen()) return false;
    } else {
        LeaveFullscreen();
    }
    fullscreen = on;
    ChooseDrawTarget();
    return true;
}

const std::string& FullscreenProblem() {
    return fullscreenProblem;
}

bool IsFullscreen() {
    return fullscreen;
}

void SetFullscreenSwitchHook(void (*hook)(bool)) {
    fullscreenSwitchHook = hook;
}

void ToggleFullscreen() {
    SwitchFullscreen(!fullscreen);
}

bool SwitchFullscreen(bool wanted) {
    const bool done = SetFullscreen(wanted);
    if (fullscreenSwitchHook) fullscreenSwitchHook(wanted);
    return done;
}

void WindowSizeChanged() {
    if (!picture.active) DrawableSize(picture.width, picture.height);
    ChooseDrawTarget();
}

bool SetPictureSize(int w, int h) {
    if (w < 1 || h < 1 || w > kLargestPicture || h > kLargestPicture) return false;
    int dw, dh;
    DrawableSize(dw, dh);
    if (!picture.active && (w != dw || h != dh)) return false;
    const int oldWidth = picture.width, oldHeight = picture.height;
    picture.width = w;
    picture.height = h;
    if (window) ChooseDrawTarget();
    // A size the offscreen picture could not take leaves the one before.
    if (picture.active && picture.drawing &&
        (picture.storedWidth != w || picture.storedHeight != h)) {
        picture.width = oldWidth;
        picture.height = oldHeight;
        ChooseDrawTarget();
        return false;
    }
    if (picture.active && !picture.drawing && (w != dw || h != dh)) {
        picture.width = oldWidth;
        picture.height = oldHeight;
        ChooseDrawTarget();
        return false;
    }
    return true;
}

void GetPictureSize(int& w, int& h) {
    w = picture.width;
    h = picture.height;
}

void GetWindowDrawableSize(int& w, int& h) {
    DrawableSize(w, h);
}

bool PictureScaled() {
    return picture.drawing;
}

void SetScaleFilter(bool smooth) {
    scaleSmooth = smooth;
}

void PresentFrame() {
    int frame = PresentedFrameCount();
    if (EventSource* source = InstalledEventSource()) source->Drawn(frame);
    if (window) {
        if (picture.drawing) {
            int x, y, w, h;
            PictureBox(x, y, w, h);
            GLfloat clear[4];
            glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
            GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
            GLint scissorBox[4];
            glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
            glDisable(GL_SCISSOR_TEST);
            picture.bindFramebuffer(GL_FRAMEBUFFER, 0);
            // Only the bars around a scaled picture need clearing; where the
            // blit covers the whole window, a clear is work thrown away.
            int dw, dh;
            DrawableSize(dw, dh);
            if (w != dw || h != dh) {
                // The bars alone: the two strips beside or above and below.
                glClearColor(0, 0, 0, 1);
                glEnable(GL_SCISSOR_TEST);
                if (w != dw) {
                    glScissor(0, 0, x, dh);
                    glClear(GL_COLOR_BUFFER_BIT);
                    glScissor(x + w, 0, dw - x - w, dh);
                    glClear(GL_COLOR_BUFFER_BIT);
                }
                if (h != dh) {
                    glScissor(0, 0, dw, y);
                    glClear(GL_COLOR_BUFFER_BIT);
                    glScissor(0, y + h, dw, dh - y - h);
                    glClear(GL_COLOR_BUFFER_BIT);
                }
                glDisable(GL_SCISSOR_TEST);
            }
            picture.bindFramebuffer(GL_READ_FRAMEBUFFER, picture.framebuffer);
            const bool whole = w % picture.width == 0 && h % picture.height == 0;
            picture.blitFramebuffer(0, 0, picture.width, picture.height, x, y, x + w, y + h,
                                    GL_COLOR_BUFFER_BIT,
                                    scaleSmooth && !whole ? GL_LINEAR : GL_NEAREST);
            SDL_GL_SwapWindow(window);
            picture.bindFramebuffer(GL_FRAMEBUFFER, picture.framebuffer);
            glClearColor(clear[0], clear[1], clear[2], clear[3]);
            glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
            if (scissor) glEnable(GL_SCISSOR_TEST);
        } else {
            SDL_GL_SwapWindow(window);
        }
        // A resize or a switch of mode takes effect from the next frame on.
        ChooseDrawTarget();
    }
    if (EventSource* source = InstalledEventSource()) source->Shown(frame);
    CountPresentedFrame();
}

bool ReadScreen(std::vector<unsigned char>& rgba, int& width, int& height) {
    if (!window || !ReadWholeScreen(window, rgba, width, height)) return false;
    // Rows from the top, as the X server gives them, turned to count from the bottom.
    const size_t row = size_t(width) * 4;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rgba.begin() + long(size_t(y) * row),
                         rgba.begin() + long(size_t(y + 1) * row),
                         rgba.begin() + long(size_t(height - 1 - y) * row));
    return true;
}

bool ReadPicture(unsigned char* rgba) {
    if (!window) return false;
    // Only this read's own errors count, not ones the frame left behind.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLint alignment;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!picture.drawing) glReadBuffer(GL_BACK);
    glReadPixels(0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    return glGetError() == GL_NO_ERROR;
}

void* GetGLProcAddress(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

int ShowSystemCursor(bool show) {
    cursorCount += show ? 1 : -1;
    if (SDL_WasInit(SDL_INIT_VIDEO) && !InstalledEventSource())
        SDL_ShowCursor(cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return cursorCount;
}

void ResetCursor() {
    cursorCount = 0;
    scriptedX = kPictureWidth / 2 + 0.5;
    scriptedY = kPictureHeight / 2 + 0.5;
    scriptedMoveUnread = false;
}

void SetScriptedCursor(int x, int y) {
    // A scripted move names a pixel: the pointer stands in its middle.
    scriptedX = x + 0.5;
    scriptedY = y + 0.5;
    scriptedMoveUnread = true;
}

void GetCursorPosition(double& x, double& y) {
    if (InstalledEventSource() || !window) {
        x = scriptedX;
        y = scriptedY;
        scriptedMoveUnread = false;
        return;
    }
    int wx, wy, ww, wh, dw, dh;
    SDL_GetMouseState(&wx, &wy);
    SDL_GetWindowSize(window, &ww, &wh);
    DrawableSize(dw, dh);
    int bx, by, bw, bh;
    PictureBox(bx, by, bw, bh);
    // Window points to drawable pixels, then into the picture box; the
    // middle of a window point, so that a scaled picture's pixel is hit in
    // its middle as well.
    const double px = ww > 0 ? (wx + 0.5) * dw / ww : wx;
    const double py = wh > 0 ? (wy + 0.5) * dh / wh : wy;
    x = (px - bx) * picture.width / (bw > 0 ? bw : 1);
    y = (py - by) * picture.height / (bh > 0 ? bh : 1);
    if (x < 0) x = 0;
    if (x > picture.width - 0.5) x = picture.width - 0.5;
    if (y < 0) y = 0;
    if (y > picture.height - 0.5) y = picture.height - 0.5;
}

void WarpCursor(double& x, double& y) {
    if (InstalledEventSource() || !window) {
        if (!scriptedMoveUnread) {
            scriptedX = x;
            scriptedY = y;
        }
        return;
    }
    int ww, wh, dw, dh, bx, by, bw, bh;
    SDL_GetWindowSize(window, &ww, &wh);
    DrawableSize(dw, dh);
    PictureBox(bx, by, bw, bh);
    const double px = bx + x * bw / picture.width;
    const double py = by + y * bh / picture.height;
    const int wx = int(px * ww / dw), wy = int(py * wh / dh);
    SDL_WarpMouseInWindow(window, wx, wy);
    x = ((wx + 0.5) * dw / ww - bx) * picture.width / (bw > 0 ? bw : 1);
    y = ((wy + 0.5) * dh / wh - by) * picture.height / (bh > 0 ? bh : 1);
}
