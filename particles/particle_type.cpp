/*
 * Fills in the look and motion of a new fire or spark particle, leaving its position to the
 * caller.
 */
#include "particles/particle_type.h"

#include "math/random_generator.h"
#include "particles/particle.h"

void PT_Fire::init(Particle& p) {
    p.gravity = false;
    p.accelerating = true;
    p.glow = false;
    p.blend = kBlendAdditive;
    p.velocity.x = EffectRandomInt(10) * 0.002f - 0.001f;
    p.velocity.y = 0.0f;
    p.velocity.z = EffectRandomInt(10) * 0.002f - 0.001f;
    p.acceleration = {0.0f, 0.05f / 4.0f, 0.0f};
    p.life = 1.0f;
    p.lifeDecay = 0.04f;
    p.drag = 0.0f;
    p.size = EffectRandomInt(4) * 0.2f + 0.62f;
    p.sizeGrowth = 0.0f;
    p.colour = {1.0f, 0.5f, 0.1f, 1.0f};
}

void PT_Sparks::init(Particle& p) {
    Vector3 angles;
    angles.x = upwardOnly ? float(-EffectRandomInt(90)) : float(EffectRandomInt(180) - 90);
    angles.y = float(EffectRandomInt(360));
    angles.z = 0.0f;
    p.size = EffectRandomInt(10) * 0.1f + 1.0f;
    AnglesToVec(angles, speed * 0.4f, p.velocity);
    // Taken before the vertical speed is quadrupled below, so the push keeps the direction first
    // aimed at.
    p.acceleration = {p.velocity.x * 0.08f, p.velocity.y * 0.08f, p.velocity.z * 0.08f};
    p.velocity.y *= 4.0f;
    p.gravity = true;
    p.accelerating = true;
    p.blend = kBlendAdditive;
    p.life = 1.0f;
    // Needs the size chosen above: size 1 decays by 0.01 with drag 0.97, size 2 by 0.008 with drag
    // 0.94, so bigger sparks last longer.
    p.lifeDecay = 0.004f / p.size + 0.006f;
    p.drag = 1.0f - p.size * 0.03f;
    p.sizeGrowth = 0.0f;
    p.colour = {1.0f, 0.4f, 0.1f, 1.0f};
}
