// The screen: the window size all 2D drawing uses, the game's one orbital
// camera and the view it draws through, the brightness fade and the HUD's
// pulse. Everything that draws reads these; the frame loop changes them.
#pragma once

#include "media/viewport.h"

class Screen {
public:
    Screen() : view(&camera) {}

    // One frame: clear, pulse, viewport, then the view with the game, the
    // fade, the console and the cursor. It calls the game, so it is defined
    // with the frame loop (app/screen.cpp); nothing below app calls it.
    void Render();
    // A height of 0 is taken as 1.
    void Resize(int w, int h);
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
