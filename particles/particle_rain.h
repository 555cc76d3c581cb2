// Rain over the whole island: drops fall from high above and end below the
// sea's resting level.
#pragma once

#include "particles/particle_system.h"

class ParticleRain : public ParticleSystem {
public:
    // Rate in drops a second.
    explicit ParticleRain(float rate);

    void update() override;
    bool finished() const override { return !emitting && count == 0; }

    // Ends the system once the last drop has fallen.
    void StopEmitting() { emitting = false; }

    // A drop at a random place above the island.
    static Particle MakeDrop();

    bool emitting = true;
    float rate;
    float accumulator = 0.0f; // seconds not yet emitted
};
