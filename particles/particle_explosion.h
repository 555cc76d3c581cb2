// A burst of sparks from one point that slide where they touch the ground;
// unless quiet, it flashes a light and glows on the ground while most of its
// sparks still live.
#pragma once

#include "math/vector.h"
#include "particles/particle_system.h"
#include "particles/particle_type.h"

class CLand;
class Light;
class LightManager;

class ParticleExplosion : public ParticleSystem {
public:
    // Orange additive sparks with a light.
    ParticleExplosion(float x, float y, float z, float speed, int sparks, CLand* terrain);
    // Sparks of the given colour; quiet ones are alpha-blended and unlit.
    ParticleExplosion(float x, float y, float z, float speed, int sparks, CLand* terrain,
                      const Colour4& colour, bool quiet);
    ~ParticleExplosion() override;

    void update() override;

    // The light's and the ground glow's strength for a spark count: full at
    // 250 and more, none at 200 and fewer.
    static float LightFactor(int sparks);

    CLand* terrain;
    Vector3 centre;
    Light* light = nullptr;
    bool quiet = false;

private:
    void Burst(int sparks, const Colour4* colour);

    PT_Sparks sparksType;
    // The manager the light came from, so it goes back to the same one.
    LightManager* lightOwner = nullptr;
};
