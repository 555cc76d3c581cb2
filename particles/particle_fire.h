// A stream of fire particles from a moving emitter: the fireball's trail and
// a burning wizard's flames. Particles are spread along the emitter's path
// since the last update, so a fast emitter leaves a continuous trail.
#pragma once

#include "math/vector.h"
#include "particles/particle_system.h"
#include "particles/particle_type.h"

class ParticleFire : public ParticleSystem {
public:
    // Rate in particles a second. Pre-aged particles have already lived the
    // part of the frame since their emission.
    ParticleFire(float x, float y, float z, float rate, bool preAge);

    void update() override;
    bool finished() const override { return !emitting && count == 0; }

    // Ends the system once its particles have died.
    void StopEmitting() { emitting = false; }
    // Stops emitting by itself after `centiseconds`.
    void SetDuration(float centiseconds) {
        duration = centiseconds;
        timed = true;
    }

    float lift = -1.0f; // upward push of pre-aged particles, divided by their size; -1 none
    float rate;
    Vector3 emitterPosition;
    Vector3 previousEmitterPosition;
    bool emitting = true;
    float accumulator = 0.0f; // seconds not yet emitted
    bool preAge;
    float duration = 0.0f; // centiseconds left while timed
    bool timed = false;

private:
    PT_Fire fireType;
};
