#include "particles/particle_rain.h"

#include "math/random_generator.h"
#include "particles/particles_local.h"

namespace {
// Drops end under this height; they never age.
constexpr float kDropFloor = 20.0f;
} // namespace

ParticleRain::ParticleRain(float rate_) : rate(rate_) {
    // Room for two seconds of drops; falling from 300 to 20 takes about 1.65 seconds.
    AllocateParticles(EmissionCapacity((double(rate) + 1.0) * 2.0));
}

Particle ParticleRain::MakeDrop() {
    Particle p;
    p.gravity = false;
    p.accelerating = true;
    p.blend = kBlendAlpha;
    p.acceleration = {0.0f, -0.022f, 0.0f};
    p.life = 1.0f;
    p.lifeDecay = 0.0f;
    // A grey-blue streak, darker than the sky and lighter than the land,
    // reads as rain over both; a round speck of the same size would not.
    p.size = 0.3f;
    p.stretch = 14.0f;
    p.colour = {0.52f, 0.58f, 0.7f, 0.7f};
    p.position.x = float(EffectRandomInt(400) - 200);
    p.position.y = 300.0f;
    p.position.z = float(EffectRandomInt(400) - 200);
    return p;
}

void ParticleRain::update() {
    if (emitting) {
        accumulator += float(speedmod() / 100.0);
        const int n = EmissionCount(accumulator * rate);
        float t = 0.0f;
        for (int i = 0; i < n; ++i) {
            AddParticle(MakeDrop());
            t += 1.0f / rate;
        }
        accumulator -= t;
    }
    for (int i = 0; i < count; ++i)
        if (particles[i].position.y < kDropFloor) RemoveParticle(i);
}
