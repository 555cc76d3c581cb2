/*
 * Turns elapsed time into particles at a steady rate. update() adds the frame to a balance in
 * seconds, emits one particle per full period and carries the rest over, while the base class ages
 * what was emitted before. Once emission stops, the remaining particles burn out and finished()
 * turns true.
 */
#include "particles/particle_fire.h"

#include "particles/particles_local.h"

ParticleFire::ParticleFire(float x, float y, float z, float rate_, bool preAge_)
    : rate(rate_), emitterPosition{x, y, z}, previousEmitterPosition{x, y, z}, preAge(preAge_) {
    AllocateParticles(EmissionCapacity(rate + 2.0));
}

void ParticleFire::update() {
    if (!emitting) return;
    const double frame = speedmod();
    accumulator += float(frame / 100.0);
    const float period = 1.0f / rate;
    const int n = EmissionCount(accumulator / period);
    const Vector3 from = previousEmitterPosition;
    const Vector3 path = {emitterPosition.x - from.x, emitterPosition.y - from.y,
                          emitterPosition.z - from.z};
    float t = 0.0f;
    for (int i = 0; i < n; ++i) {
        Particle p;
        fireType.init(p);
        // At rate 50 with 0.05 seconds due, two particles start at 0 and 0.4 of the path, and 0.01
        // seconds are carried over.
        const float along = t / accumulator;
        p.position = {from.x + path.x * along, from.y + path.y * along, from.z + path.z * along};
        if (preAge) {
            if (lift != -1.0f) p.acceleration.y = lift / p.size;
            p.Update((accumulator - t) * 100.0f);
        } else {
            p.velocity.y = 0.0f;
            p.acceleration.y = 0.0f;
        }
        AddParticle(p);
        t += period;
    }
    accumulator -= t;
    previousEmitterPosition = emitterPosition;
    if (timed) {
        duration -= float(frame);
        if (duration < 0.0f) emitting = false;
    }
}
