// Xlib behind SDL's back, through the window SDL made. A window the X server
// no longer knows (a window manager's check window left by one that died)
// raises an X error, which by default ends the process: the reads below run
// with an error handler of their own that only notes it.
#include "platform/x11_screen.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

bool xErrorSeen = false;

int NoteXError(Display*, XErrorEvent*) {
    xErrorSeen = true;
    return 0;
}

// Runs `read` with X errors noted instead of fatal; false when one came.
template <typename Read> bool Guarded(Display* display, Read read) {
    XSync(display, False);
    xErrorSeen = false;
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(NoteXError);
    read();
    XSync(display, False);
    XSetErrorHandler(previous);
    return !xErrorSeen;
}

bool X11Window(SDL_Window* window, Display*& display, Window& xWindow) {
    if (!window) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    xWindow = info.info.x11.window;
    return display != nullptr;
}

// The values of a property of 32-bit items (windows or atoms), or none.
std::vector<unsigned long> Property(Display* display, Window window, const char* name, Atom type) {
    std::vector<unsigned long> values;
    const Atom property = XInternAtom(display, name, True);
    if (property == None) return values;
    Guarded(display, [&] {
        Atom actualType = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType,
                               &format, &count, &after, &data) == Success &&
            data && format == 32 && actualType == type) {
            const unsigned long* items = reinterpret_cast<const unsigned long*>(data);
            values.assign(items, items + count);
        }
        if (data) XFree(data);
    });
    return values;
}

} // namespace

bool WindowManagerTakesFullscreen(SDL_Window* window) {
    Display* display = nullptr;
    Window xWindow = 0;
    if (!X11Window(window, display, xWindow)) return false;
    const Window root = DefaultRootWindow(display);
    // A running window manager names a window of its own on the root, and
    // that window names itself back.
    const std::vector<unsigned long> check =
        Property(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (check.size() != 1) return false;
    const std::vector<unsigned long> back =
        Property(display, Window(check[0]), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (back.size() != 1 || back[0] != check[0]) return false;
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    if (fullscreen == None) return false;
    for (unsigned long atom : Property(display, root, "_NET_SUPPORTED", XA_ATOM))
        if (atom == fullscreen) return true;
    return false;
}

ScreenFill WaitUntilWindowFills(SDL_Window* window, int waitMs) {
    Display* display = nullptr;
    Window xWindow = 0;
    if (!X11Window(window, display, xWindow)) return ScreenFill::Unknown;
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN) return ScreenFill::Unknown;
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0)
        return ScreenFill::Unknown;
    const Uint32 start = SDL_GetTicks();
    while (true) {
        bool fills = false;
        const bool read = Guarded(display, [&] {
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(display, xWindow, &attributes)) return;
            int x = 0, y = 0;
            Window child = 0;
            XTranslateCoordinates(display, xWindow, attributes.root, 0, 0, &x, &y, &child);
            fills = attributes.map_state == IsViewable && x == bounds.x && y == bounds.y &&
                    attributes.width == bounds.w && attributes.height == bounds.h;
        });
        if (!read) return ScreenFill::Unknown;
        if (fills) return ScreenFill::Fills;
        if (SDL_GetTicks() - start >= Uint32(waitMs)) return ScreenFill::DoesNotFill;
        // The window manager answers in its own time; SDL keeps its events.
        SDL_PumpEvents();
        SDL_Delay(10);
    }
}

bool ReadWholeScreen(SDL_Window* window, std::vector<unsigned char>& rgba, int& width,
                     int& height) {
    Display* display = nullptr;
    Window xWindow = 0;
    if (!X11Window(window, display, xWindow)) return false;
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, root, &attributes)) return false;
    XImage* image = nullptr;
    Guarded(display, [&] {
        image = XGetImage(display, root, 0, 0, unsigned(attributes.width),
                          unsigned(attributes.height), AllPlanes, ZPixmap);
    });
    if (!image) return false;
    width = attributes.width;
    height = attributes.height;
    rgba.assign(size_t(width) * size_t(height) * 4, 255);
    // Each channel from its mask, whatever the server's pixel layout.
    auto channel = [](unsigned long pixel, unsigned long mask) {
        if (mask == 0) return 0u;
        int shift = 0;
        while (((mask >> shift) & 1) == 0) ++shift;
        const unsigned long top = mask >> shift;
        return unsigned(((pixel & mask) >> shift) * 255 / top);
    };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            unsigned char* out = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            out[0] = (unsigned char)channel(pixel, image->red_mask);
            out[1] = (unsigned char)channel(pixel, image->green_mask);
            out[2] = (unsigned char)channel(pixel, image->blue_mask);
        }
    }
    XDestroyImage(image);
    return true;
}
