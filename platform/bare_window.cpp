/*
 * Keeps one SDL window and its OpenGL context in two file-level handles that are null while
 * nothing is open. Opening starts SDL's video, then the window, then the context; closing goes the
 * other way round.
 */
#include "platform/bare_window.h"

#include "platform/window.h"

#include <SDL.h>

namespace {
SDL_Window* window = nullptr;
SDL_GLContext context = nullptr;
} // namespace

bool OpenBareWindow(bool hidden) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // Attributes count only for windows created after they are set, and the reset drops any left
    // from an earlier window.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | (hidden ? SDL_WINDOW_HIDDEN : 0);
    window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kPictureWidth,
                              kPictureHeight, flags);
    if (window) context = SDL_GL_CreateContext(window);
    // Without a window the context stays null too, so this one test catches both failures.
    if (!context) {
        CloseBareWindow();
        return false;
    }
    return true;
}

void PresentBareFrame() {
    if (window) SDL_GL_SwapWindow(window);
}

void CloseBareWindow() {
    if (context) SDL_GL_DeleteContext(context);
    context = nullptr;
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
