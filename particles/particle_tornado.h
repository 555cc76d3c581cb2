// The tornado's funnel: puffs of dust that rise from the emitter while
// circling it on a widening path, growing as they go, with a dark fleck of
// debris among them every few puffs.
#pragma once

#include "math/vector.h"
#include "particles/particle_system.h"

class ParticleTornado : public ParticleSystem {
public:
    // Rate in puffs a second.
    ParticleTornado(float x, float y, float z, float rate);

    void update() override;
    bool finished() const override { return !emitting && count == 0; }

    // Ends the system once its puffs have faded.
    void StopEmitting() { emitting = false; }

    // The `index`th puff at the emitter, circling from the current spin angle.
    Particle MakePuff(uint32_t index) const;

    Vector3 emitterPosition;
    Vector3 previousEmitterPosition;
    float rate;
    bool emitting = true;
    double accumulator = 0.0;                     // seconds not yet emitted
    float spinAngle = 0.0f;                       // degrees; each puff starts its circle here
    Colour4 colour = {0.62f, 0.52f, 0.38f, 0.8f}; // the dust's
    uint32_t puffs = 0;                           // made so far
};
