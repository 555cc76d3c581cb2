// The base of every particle system: a fixed array of particles made once,
// filled and emptied by swap, advanced every update. Each system belongs to
// the particle manager from its construction on. Systems and their arrays
// come from fixed pools, not the heap, since spells make them mid-frame.
#pragma once

#include "particles/particle.h"

#include <cstddef>
#include <cstdint>

// Particles all systems' arrays hold together: nearly three times what
// the busiest duel has (a dozen fireballs' trails, their explosions, two floods'
// rain, two tornadoes, both wizards burning, about 12,000).
constexpr int kParticleStoreSize = 32768;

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

    // Replaces the array; the particles held before are gone. When the
    // store has no room left for it the capacity is 0: the system runs and
    // ends as usual, drawing nothing.
    void AllocateParticles(int newCapacity);
    // Copies p in at the end; a full system drops it.
    void AddParticle(const Particle& p);
    // The last particle takes the freed place.
    void RemoveParticle(int index);
    // Every particle by this frame's time, then update().
    void UpdateParticles();
    // A particle swapped into a freed place is looked at on the next frame.
    void RemoveDeadParticles();

    // Every system class, the tests' too, takes its place from the pool;
    // `new` gives null when it is empty or the class does not fit a place.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* p) noexcept;
    // Places and particles in use, for tests.
    static int PooledCount();
    static int StoredParticles();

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
