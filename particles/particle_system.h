// The base of every particle system: a fixed array of particles made once,
// filled and emptied by swap, advanced every update. Each system belongs to
// the particle manager from its construction on.
#pragma once

#include "particles/particle.h"

#include <cstdint>

class ParticleSystem {
public:
    // Registers with the global particle manager, which deletes the system
    // once it has finished.
    ParticleSystem();
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;
    virtual ~ParticleSystem();

    // Emission and the system's own work, after its particles have moved.
    virtual void update() {}
    virtual bool finished() const { return count == 0; }

    // Replaces the array; the particles held before are gone.
    void AllocateParticles(int newCapacity);
    // Copies p in at the end; a full system drops it.
    void AddParticle(const Particle& p);
    // The last particle takes the freed place.
    void RemoveParticle(int index);
    // Every particle by this frame's time, then update().
    void UpdateParticles();
    // A particle swapped into a freed place is looked at on the next frame.
    void RemoveDeadParticles();

    Particle* particles = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;

private:
    friend class ParticleManager;
    // Set while the manager's table is full and the system waits for a
    // place; it holds no particles meanwhile.
    bool waiting = false;
    ParticleSystem* nextWaiting = nullptr;
};
