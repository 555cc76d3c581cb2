/*
 * Keeps the live particles packed at the front of the array and the manager's total in step with
 * the count. The constructor hands the system to the manager, and a derived constructor then
 * allocates the array. In a frame the particles move, update() runs, and the dead are dropped
 * last.
 */
#include "particles/particle_system.h"

#include "particles/particle_manager.h"
#include "particles/particles_local.h"

ParticleSystem::ParticleSystem() {
    particleManager.AddSystem(this);
}

ParticleSystem::~ParticleSystem() {
    particleManager.liveParticles -= count;
    delete[] particles;
}

void ParticleSystem::AllocateParticles(int newCapacity) {
    particleManager.liveParticles -= count;
    delete[] particles;
    count = 0;
    capacity = newCapacity > 0 ? newCapacity : 0;
    particles = capacity > 0 ? new Particle[size_t(capacity)] : nullptr;
}

void ParticleSystem::AddParticle(const Particle& p) {
    if (waiting || count >= capacity) return;
    particles[count] = p;
    ++count;
    ++particleManager.liveParticles;
}

void ParticleSystem::RemoveParticle(int index) {
    if (index < 0 || index >= count) return;
    // With four particles, removing index 1 copies index 3 into it, so order is not kept.
    particles[index] = particles[count - 1];
    --count;
    --particleManager.liveParticles;
}

void ParticleSystem::UpdateParticles() {
    const float dt = float(speedmod());
    for (int i = 0; i < count; ++i) particles[i].Update(dt);
    update();
}

void ParticleSystem::RemoveDeadParticles() {
    for (int i = 0; i < count; ++i)
        if (particles[i].life <= 0.0f) RemoveParticle(i);
}
