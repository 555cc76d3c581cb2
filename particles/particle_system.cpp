#include "particles/particle_system.h"

#include "math/slot_pool.h"
#include "particles/particle_explosion.h"
#include "particles/particle_fire.h"
#include "particles/particle_manager.h"
#include "particles/particle_rain.h"
#include "particles/particle_tornado.h"
#include "particles/particles_local.h"

#include <algorithm>
#include <new>

namespace {

// Systems that may exist at once: the manager's table and as many again
// waiting for a place in it.
constexpr int kMaxLiveSystems = 2 * kMaxParticleSystems;

constexpr size_t kLargestSystem = std::max({sizeof(ParticleExplosion), sizeof(ParticleFire),
                                            sizeof(ParticleRain), sizeof(ParticleTornado)});
SlotPool<kLargestSystem, kMaxLiveSystems> systemPool;

// The particles of every array, in blocks; an array is a run of whole
// blocks, the first run long enough. The arrays the game makes are a few
// sizes between 100 and 600 particles, so a run freed is soon taken again
// at its own size.
class ParticleStore {
public:
    static constexpr int kBlock = 32;
    static constexpr int kBlocks = kParticleStoreSize / kBlock;

    // Null when no run of free blocks is long enough.
    Particle* Take(int particles) {
        const int need = (particles + kBlock - 1) / kBlock;
        int run = 0;
        for (int b = 0; b < kBlocks; ++b) {
            run = taken[b] ? 0 : run + 1;
            if (run < need) continue;
            const int first = b + 1 - need;
            std::fill(taken + first, taken + b + 1, true);
            runLength[first] = need;
            used += need * kBlock;
            Particle* array = reinterpret_cast<Particle*>(storage) + size_t(first) * kBlock;
            for (int i = 0; i < particles; ++i) new (array + i) Particle();
            return array;
        }
        return nullptr;
    }
    void Give(Particle* array) {
        if (!array) return;
        const int first = int((array - reinterpret_cast<Particle*>(storage)) / kBlock);
        const int length = runLength[first];
        std::fill(taken + first, taken + first + length, false);
        used -= length * kBlock;
    }
    int Used() const { return used; }

private:
    alignas(Particle) unsigned char storage[sizeof(Particle) * kParticleStoreSize];
    bool taken[kBlocks] = {};
    int runLength[kBlocks] = {};
    int used = 0;
};
ParticleStore store;

} // namespace

void* ParticleSystem::operator new(size_t size) noexcept {
    return systemPool.Take(size);
}

void ParticleSystem::operator delete(void* p) noexcept {
    systemPool.Give(p);
}

int ParticleSystem::PooledCount() {
    return systemPool.InUse();
}

int ParticleSystem::StoredParticles() {
    return store.Used();
}

ParticleSystem::ParticleSystem() {
    particleManager.AddSystem(this);
}

ParticleSystem::~ParticleSystem() {
    particleManager.liveParticles -= count;
    store.Give(particles);
}

void ParticleSystem::AllocateParticles(int newCapacity) {
    particleManager.liveParticles -= count;
    store.Give(particles);
    count = 0;
    particles = newCapacity > 0 ? store.Take(newCapacity) : nullptr;
    capacity = particles ? newCapacity : 0;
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
