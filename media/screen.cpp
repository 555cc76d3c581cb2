/*
 * Fits the 640 x 480 box into a picture of a given size, and sets the GL viewport and projection
 * to the size handed to Resize.
 */
#include "media/screen.h"

#include "platform/gl.h"

#include <algorithm>

Screen screen;

Layout2D LayoutFor(int w, int h) {
    Layout2D layout;
    if (w <= 0 || h <= 0) return layout;
    // At 1920 x 1080 the scale is min(3, 2.25) = 2.25 and the spare width 213.3 units, so left is
    // -106.7 and right 746.7.
    layout.scale = std::min(double(w) / kLayoutWidth, double(h) / kLayoutHeight);
    const double spareX = w / layout.scale - kLayoutWidth;
    const double spareY = h / layout.scale - kLayoutHeight;
    layout.left = -spareX / 2;
    layout.right = kLayoutWidth + spareX / 2;
    layout.bottom = -spareY / 2;
    layout.top = kLayoutHeight + spareY / 2;
    return layout;
}

void Screen::Resize(int w, int h) {
    if (h == 0) h = 1;
    glViewport(0, 0, w, h);
    height = h;
    width = w;
    view->aspect = double(w) / double(h);
    glMatrixMode(GL_PROJECTION);
    // gluPerspective multiplies the current matrix, so without this each resize would pile onto
    // the last.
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
    view = &camera;
    width = 0;
    height = 0;
    fade = 0.0f;
    ResetPulse();
}
