/*
 * Creates all its sparks in the constructor and then lets them burn out, as update() adds none. In
 * a frame the base class moves the sparks first, then update() lifts those that sank into the
 * terrain and dims the light by the number still held. The light is acquired in Burst() and handed
 * back in the destructor, so it stays with the system until the system is deleted.
 */
#include "particles/particle_explosion.h"

#include "particles/particle_manager.h"
#include "world/land.h"
#include "world/light_manager.h"

ParticleExplosion::ParticleExplosion(float x, float y, float z, float speed, int sparks,
                                     CLand* terrain_)
    : terrain(terrain_), centre{x, y, z}, sparksType(speed, true) {
    Burst(sparks, nullptr);
}

ParticleExplosion::ParticleExplosion(float x, float y, float z, float speed, int sparks,
                                     CLand* terrain_, const Colour4& colour, bool quiet_)
    : terrain(terrain_), centre{x, y, z}, quiet(quiet_), sparksType(speed, true) {
    Burst(sparks, &colour);
}

void ParticleExplosion::Burst(int sparks, const Colour4* colour) {
    AllocateParticles(sparks + 2);
    for (int i = 0; i < sparks; ++i) {
        Particle p;
        // init() writes the colour and the blend code, so the overrides have to follow it.
        sparksType.init(p);
        p.position = centre;
        if (colour) p.colour = *colour;
        if (quiet) p.blend = kBlendAlpha;
        AddParticle(p);
    }
    if (!quiet && particleManager.lights) {
        lightOwner = particleManager.lights;
        light = lightOwner->Acquire(centre, 1.0f, 0.4f, 0.3f);
    }
}

ParticleExplosion::~ParticleExplosion() {
    if (lightOwner) lightOwner->Release(light);
}

float ParticleExplosion::LightFactor(int sparks) {
    // 225 sparks give 25 x 0.02 = 0.5; a burst of 200 or fewer gives 0 from the start.
    const float f = (sparks - 200) * 0.02f;
    return f < 0.0f ? 0.0f : (f > 1.0f ? 1.0f : f);
}

void ParticleExplosion::update() {
    if (terrain) {
        const CHeightmap& ground = terrain->heightmap;
        for (int i = 0; i < count; ++i) {
            Particle& p = particles[i];
            const float bottom = p.position.y - p.size;
            HeightCell cell;
            // The highest corner is a cheap test; only a spark that may be
            // under the surface pays for the exact height.
            if (ground.GetCell(p.position.x, p.position.z, cell) <= bottom) continue;
            const float height = CHeightmap::InterpolateCell(cell);
            if (bottom >= height) continue;
            // Rests the spark's lower edge on the surface. Its vertical speed is kept, while the
            // sideways motion loses a tenth in each update that finds it under the ground.
            p.position.y = height + p.size;
            p.velocity.x *= 0.9f;
            p.velocity.z *= 0.9f;
            p.acceleration.x *= 0.9f;
            p.acceleration.z *= 0.9f;
        }
    }
    if (quiet) return;
    const float f = LightFactor(count);
    if (terrain) terrain->StampLight(centre.x, centre.y, centre.z, f);
    if (light) light->SetColour(f, 0.4f * f, 0.3f * f);
}
