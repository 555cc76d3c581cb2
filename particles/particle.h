// One particle: a plain record copied by value into its system's fixed
// array, and the integration step every particle takes each update.
#pragma once

#include "math/vector.h"

#include <cstdint>

// Blend codes: 1 is alpha-blended, anything else additive.
constexpr int32_t kBlendAdditive = 0;
constexpr int32_t kBlendAlpha = 1;

struct Particle {
    bool gravity = false;                      // y velocity falls by 0.01 x size a centisecond
    bool glow = false;                         // drawn twice at 0.4, the second quad nearer the eye
    bool accelerating = false;                 // acceleration applies, and decays
    Vector3 velocity = {0.0f, 0.0f, 0.0f};     // units a centisecond
    Vector3 acceleration = {0.0f, 0.0f, 0.0f}; // units a centisecond squared
    Vector3 position = {0.0f, 0.0f, 0.0f};     // the quad's centre
    float life = 1.0f;                         // removed at 0 or less; scales the colour
    float lifeDecay = 0.0f;                    // life lost a centisecond; 0 never ages
    bool orbiting = false;                     // x and z follow a circle around the centre
    float orbitAngle = 0.0f;                   // degrees
    float orbitRadius = 0.0f;
    float orbitRadiusSpeed = 0.0f; // radius growth a centisecond
    float orbitCentreX = 0.0f;
    float orbitCentreZ = 0.0f;
    float orbitSpeed = 0.0f; // degrees a centisecond
    float drag = 0.0f;       // velocity factor a centisecond; 0 is none
    float size = 0.0f;       // half the quad's side
    float stretch = 1.0f;    // the quad's height over its width: a raindrop's streak
    float sizeGrowth = 0.0f; // a centisecond
    Colour4 colour = {0.0f, 0.0f, 0.0f, 0.0f};
    int32_t blend = kBlendAdditive;

    // Advances by dt centiseconds. Where the velocity changed during the
    // step, the particle moves by the mean of the old and new velocities.
    void Update(float dt);
};
