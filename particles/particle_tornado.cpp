/*
 * Emits puffs at a steady rate whatever the frame length, spread along the path the emitter
 * covered since the last update. Time too short for a whole puff carries over in the accumulator.
 * The spin angle advances after a frame's puffs are made, so they all share one starting angle.
 */
#include "particles/particle_tornado.h"

#include "math/random_generator.h"
#include "particles/particles_local.h"

ParticleTornado::ParticleTornado(float x, float y, float z, float rate_)
    : emitterPosition{x, y, z}, previousEmitterPosition{x, y, z}, rate(rate_) {
    // Room for four seconds of puffs and two more: a rate of 50 gives 202.
    AllocateParticles(EmissionCapacity(double(rate) * 4.0 + 2.0));
}

namespace {
// Every fourth puff is a fleck of debris: small, dark, not growing.
constexpr uint32_t kDebrisEvery = 4;
// Dust in three shades, so the whirl shows its turns.
constexpr float kDustShades[3] = {1.0f, 0.82f, 1.15f};
} // namespace

Particle ParticleTornado::MakePuff(uint32_t index) const {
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
    // Indices 3, 7 and 11 become flecks of size 0.6, 0.85 and 1.1, replacing the dust values set
    // above.
    if (index % kDebrisEvery == kDebrisEvery - 1) {
        p.size = 0.6f + 0.25f * float(index / kDebrisEvery % 3);
        p.sizeGrowth = 0.0f;
        p.colour = {0.2f, 0.16f, 0.12f, 0.95f};
    } else {
        const float shade = kDustShades[index % 3];
        p.size *= 0.7f;
        p.sizeGrowth = 0.025f;
        p.colour.r *= shade, p.colour.g *= shade, p.colour.b *= shade;
    }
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
        Particle p = MakePuff(puffs++);
        const float along = float(t / accumulator);
        p.position = {from.x + (emitterPosition.x - from.x) * along,
                      from.y + (emitterPosition.y - from.y) * along,
                      from.z + (emitterPosition.z - from.z) * along};
        // Ages the puff by the time since it fell due. At rate 50 a 5-centisecond frame from an
        // empty accumulator makes two puffs, aged 5 and 3, and 0.01 seconds stay over.
        p.Update(float((accumulator - t) * 100.0));
        AddParticle(p);
        t += period;
    }
    accumulator -= t;
    spinAngle += float(3.0 * frame);
    previousEmitterPosition = emitterPosition;
}
