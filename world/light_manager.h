// The spells' dynamic point lights: GL_LIGHT1 to GL_LIGHT3, handed out and
// shared when all three are taken. GL_LIGHT0, the sun, belongs to the duel.
#pragma once

#include "math/vector.h"
#include "platform/gl.h"

class Light {
public:
    virtual ~Light() = default;

    void Enable();
    void Disable();
    // Takes effect at the next ApplyPosition.
    void SetPosition(const Vector3& p);
    // Sets the GL light's colours and its fall-off at once.
    void SetColour(float r, float g, float b);
    // In the eye space of the matrix now loaded.
    void ApplyPosition();

    bool enabled = false;
    GLenum lightId = GL_LIGHT1;
    float position[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float colour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};

class LightManager {
public:
    static constexpr int kLightCount = 3;

    LightManager();
    virtual ~LightManager() = default;

    // A free light, switched on, placed and coloured; when none is free, one
    // of the three chosen at random, unchanged, which the caller then shares.
    Light* Acquire(const Vector3& p, float r, float g, float b);
    // Switches off one of ours; anything else is ignored. Not counted: a
    // shared light goes off at its first release.
    void Release(Light* light);
    // Once per drawn view, after the camera and the sun.
    void ApplyAll();

    Light lights[kLightCount];
};
