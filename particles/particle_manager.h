// The one owner of every particle system: advances them once a frame,
// deletes those that have finished, and draws all their particles as
// camera-facing quads in one pass, back to front when any is alpha-blended.
#pragma once

#include "math/vector.h"
#include "world/radix_sort.h"

#include <cstdint>

class LightManager;
class ParticleSystem;
struct Particle;
struct Texture;

constexpr int kMaxParticleSystems = 256;
constexpr int kMaxDrawnParticles = 2048;

class ParticleManager {
public:
    ParticleManager();
    ParticleManager(const ParticleManager&) = delete;
    ParticleManager& operator=(const ParticleManager&) = delete;
    virtual ~ParticleManager();

    // Takes ownership; every system's constructor calls it. Past the 256th
    // a system waits, holding no particles, until a place frees; meanwhile
    // its maker may steer and stop it as usual.
    void AddSystem(ParticleSystem* system);
    // Once a frame, before the physics step.
    void Update();
    // Once a drawn view, with the current camera's eye and forward vector.
    // At most the first 2048 particles in system order are drawn.
    void Render(const Vector3& eye, const Vector3& direction);
    // Deletes every system: a duel's start.
    void Clear();
    // Back to the state at program start: every system deleted, no texture
    // and no lights. For shutdown and tests.
    void Reset();

    // Systems waiting for a place in the table.
    int WaitingCount() const;

    int32_t liveParticles = 0; // every system's count, summed
    float depthKeys[kMaxDrawnParticles];
    uint32_t order[kMaxDrawnParticles];
    const Particle* drawList[kMaxDrawnParticles];
    int32_t lastBlend = -1;
    int32_t drawCount = 0;
    ParticleSystem* systems[kMaxParticleSystems] = {};
    int32_t systemCount = 0;
    // The particle picture, loaded by the duel's set-up.
    Texture* texture = nullptr;
    RadixSort sorter{kMaxDrawnParticles};
    // The duel's lights, for explosions' flashes; none when null.
    LightManager* lights = nullptr;

private:
    struct Vertex {
        float s, t;
        float r, g, b, a;
        float x, y, z;
    };
    // Four corners for each of at most two passes per drawn particle.
    static constexpr int kMaxVertices = kMaxDrawnParticles * 2 * 4;

    void Collect(const Vector3& eye, const Vector3& direction);
    void DrawRuns(const Vector3& eye);
    void UpdateWaiting();
    void RemoveFinished();
    void DeleteWaiting();

    ParticleSystem* waitingHead = nullptr;
    ParticleSystem* waitingTail = nullptr;
    bool anyAlpha = false;
    Vertex vertices[kMaxVertices];
};

extern ParticleManager particleManager;
