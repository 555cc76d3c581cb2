// The tornado's funnel: grey puffs that rise from the emitter while circling
// it on a widening path, growing as they go.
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

    // A puff at the emitter, circling from the current spin angle.
    Particle MakePuff() const;

    Vector3 emitterPosition;
    Vector3 previousEmitterPosition;
    float rate;
    bool emitting = true;
    double accumulator = 0.0; // seconds not yet emitted
    float spinAngle = 0.0f;   // degrees; each puff starts its circle here
    Colour4 colour = {0.8f, 0.8f, 0.8f, 0.8f};
};
