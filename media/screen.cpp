/*
 * Keeps size, viewport and projection in step with the window, and restores the start values.
 */
#include "media/screen.h"

#include "platform/gl.h"

Screen screen;

void Screen::Resize(int w, int h) {
    // The aspect below divides by the height.
    if (h == 0) h = 1;
    glViewport(0, 0, w, h);
    height = h;
    width = w;
    view->aspect = double(w) / double(h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(view->fovy, view->aspect, view->zNear, view->zFar);
    glMatrixMode(GL_MODELVIEW);
}

void Screen::ResetPulse() {
    pulsePhase = 0.0f;
    pulse = 0.0f;
}

void Screen::Reset() {
    camera = OrbitalCamera();
    // The view may have been pointed at another viewport.
    view = &camera;
    width = 0;
    height = 0;
    fade = 0.0f;
    ResetPulse();
}
