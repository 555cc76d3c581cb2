#include "particles/particle_tornado.h"

#include "math/random_generator.h"
#include "particles/particles_local.h"

ParticleTornado::ParticleTornado(float x, float y, float z, float rate_)
    : emitterPosition{x, y, z}, previousEmitterPosition{x, y, z}, rate(rate_) {
    AllocateParticles(EmissionCapacity(double(rate) * 4.0 + 2.0));
}

Particle ParticleTornado::MakePuff() const {
    Particle p;
    p.gravity = false;
    p.accelerating = false;
    p.blend = kBlendAlpha;
    p.velocity.x = EffectRandomInt(10) * 0.02f - 0.1f;
    p.velocity.y = 0.24f - EffectRandomInt(10) * 0.002f;
    p.velocity.z = EffectRandomInt(10) * 0.02f - 0.1f;
    p.life = 1.0f;
    p.lifeDecay = 0.005f;
    p.drag = 0.0f;
    p.size = EffectRandomInt(5) * 0.6f + 2.0f;
    p.sizeGrowth = 0.05f;
    p.colour = colour;
    p.orbiting = true;
    p.orbitAngle = spinAngle;
    p.orbitRadius = 0.0f;
    p.orbitRadiusSpeed = 0.05f;
    p.orbitSpeed = 20.0f;
    p.orbitCentreX = emitterPosition.x;
    p.orbitCentreZ = emitterPosition.z;
    p.position = emitterPosition;
    return p;
}

void ParticleTornado::update() {
    if (!emitting) return;
    const double frame = speedmod();
    accumulator += frame / 100.0;
    const double period = 1.0 / rate;
    const int n = period < 0.001 ? 0 : EmissionCount(accumulator / period);
    const Vector3 from = previousEmitterPosition;
    double t = 0.0;
    for (int i = 0; i < n; ++i) {
        Particle p = MakePuff();
        const float along = float(t / accumulator);
        p.position = {from.x + (emitterPosition.x - from.x) * along,
                      from.y + (emitterPosition.y - from.y) * along,
                      from.z + (emitterPosition.z - from.z) * along};
        p.Update(float((accumulator - t) * 100.0));
        AddParticle(p);
        t += period;
    }
    accumulator -= t;
    spinAngle += float(3.0 * frame);
    previousEmitterPosition = emitterPosition;
}
