// The screen: the size the picture is drawn at, the 2D layout fitted into
// it, the game's one orbital camera and the view it draws through, the
// brightness fade and the HUD's pulse. Everything that draws reads these; the
// frame loop changes them.
#pragma once

#include "media/viewport.h"

// The flat drawings (menus, help, the intro's pictures, the console, the HUD)
// are laid out on a 640 x 480 box, scaled as one into the picture and
// centred. The picture's own edges, in the box's units, lie at or beyond the
// box's: a wide picture reaches left of 0 and right of 640.
constexpr int kLayoutWidth = 640;
constexpr int kLayoutHeight = 480;

struct Layout2D {
    double scale = 1.0; // picture pixels a layout unit
    double left = 0.0, right = kLayoutWidth;
    double bottom = 0.0, top = kLayoutHeight;

    // Picture pixels (y from the bottom row) to layout units and back.
    double ToLayoutX(double px) const { return left + px / scale; }
    double ToLayoutY(double py) const { return bottom + py / scale; }
    double ToPixelX(double lx) const { return (lx - left) * scale; }
    double ToPixelY(double ly) const { return (ly - bottom) * scale; }
};

// The layout for a picture of w x h pixels.
Layout2D LayoutFor(int w, int h);

class Screen {
public:
    Screen() : view(&camera) {}

    // One frame: clear, pulse, viewport, then the view with the game, the
    // fade, the console and the cursor. It calls the game, so it is defined
    // with the frame loop (app/screen.cpp); nothing below app calls it.
    void Render();
    // The picture's size: the viewport, the projection's aspect (the vertical
    // field of view stays, so a wider picture sees more to the sides) and the
    // 2D layout follow. A height of 0 is taken as 1.
    void Resize(int w, int h);
    Layout2D Layout() const { return LayoutFor(width, height); }
    // Phase and pulse back to their start, for a new run.
    void ResetPulse();
    // Everything as a fresh process has it: the view on the camera, the
    // camera, size, fade and pulse at their start values.
    void Reset();

    Viewport* view;
    OrbitalCamera camera;
    int width = 0;
    int height = 0;
    float fade = 0.0f;  // below 0 darkens, above 0 brightens
    float pulse = 0.0f; // in [0, 1], advanced once per frame

private:
    float pulsePhase = 0.0f;
};

extern Screen screen;
