// The views a frame is drawn through: the camera classes under `Viewport`,
// the view being drawn, and the picking of a world point under a pixel.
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

// Circles `target` at `distance`, turned by pitch, then yaw, then roll.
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

// The view being drawn; set at the start of each view render, null before
// the first.
extern Viewport* currentView;

// The world point under a pixel (y from the bottom row), through whatever the
// depth buffer holds there. The camera transform must be loaded.
void UnprojectPixel(int x, int y, double& wx, double& wy, double& wz);

// A sphere a pick can land on: drawn into the depth buffer before the pixel
// is read, so that a click near what it surrounds picks a point on it
// rather than on whatever lies behind.
struct PickAid {
    Vector3 centre = {0, 0, 0};
    float radius = 0.0f;
};

struct WorldPoint {
    double x = 0, y = 0, z = 0;
};

// The world point under a pixel (y from the bottom row) as `view` sees it,
// through the aid's sphere when there is one. The view's transform is
// loaded inside a push of its own, so the matrix the frame left stays.
WorldPoint PickPoint(Viewport& view, int x, int y, const PickAid* aid = nullptr);
