// The screen: one frame's drawing through the game's orbital camera, the
// window size all 2D drawing uses, the brightness fade and the HUD's pulse.
#pragma once

#include "math/vector.h"

class Viewport {
public:
    // Loads the full view transform into the current matrix.
    virtual void Apply() {}
    // The eye's world position; the base leaves `eye` untouched.
    virtual void GetEye(Vector3& eye) { (void)eye; }
    // Multiplies in the rotation only (the sky box).
    virtual void ApplyRotation();
    // Multiplies in the inverse rotation (billboards).
    virtual void ApplyInverseRotation();
    // The unit vector the camera looks along; meaningful while the model-view
    // matrix holds the camera transform alone.
    virtual void GetViewDirection(Vector3& direction) { (void)direction; }

    double fovy = 70.0;
    double zNear = 4.0;
    double zFar = 1300.0;
    double aspect = 1.5;
};

class OrbitalCamera : public Viewport {
public:
    void Apply() override;
    void GetEye(Vector3& eye) override;
    void ApplyRotation() override;
    void ApplyInverseRotation() override;
    void GetViewDirection(Vector3& direction) override;

    float distance = 100.0f;
    float pitch = 45.0f;
    float yaw = 45.0f;
    float roll = 0.0f;
    Vector3 target = {0.0f, 25.0f, 0.0f};
};

class Screen {
public:
    Screen() : view(&camera) {}

    // Clear, pulse, viewport, then the view: camera, game, fade, console, cursor.
    void Render();
    // A height of 0 is taken as 1.
    void Resize(int w, int h);
    // Phase and pulse back to their start, for a new run.
    void ResetPulse();

    Viewport* view;
    OrbitalCamera camera;
    int width = 0;
    int height = 0;
    float fade = 0.0f;  // below 0 darkens, above 0 brightens
    float pulse = 0.0f; // in [0, 1], advanced once per frame

private:
    void RenderView();
    void DrawFade();
    float pulsePhase = 0.0f;
};

extern Screen screen;
// The view being drawn; set at the start of each view render.
extern Viewport* currentView;

// Flat drawing in window pixels, origin at the bottom left. Always paired.
void Begin2D();
void End2D();

// The world point under a pixel (y from the bottom row), through whatever the
// depth buffer holds there. The camera transform must be loaded.
void UnprojectPixel(int x, int y, double& wx, double& wy, double& wz);
