// A clean particle manager and a frame of one centisecond around each test,
// and a bare system whose end the test decides.
#pragma once

#include "math/frame_time.h"
#include "particles/particle_manager.h"
#include "particles/particle_system.h"

#include <gtest/gtest.h>

class ParticleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        particleManager.Reset();
        SetSpeedmod(1.0);
    }
    void TearDown() override { particleManager.Reset(); }
};

// Counts its deletions; ends when told to.
class ScriptedSystem : public ParticleSystem {
public:
    explicit ScriptedSystem(int capacity, int* deletions_ = nullptr) : deletions(deletions_) {
        AllocateParticles(capacity);
    }
    ~ScriptedSystem() override {
        if (deletions) ++*deletions;
    }
    void update() override { ++updates; }
    bool finished() const override { return done; }

    bool done = false;
    int updates = 0;
    int* deletions;
};

// A particle that lives `life` and sits at `position`.
inline Particle ParticleAt(Vector3 position, float life = 1.0f) {
    Particle p;
    p.position = position;
    p.life = life;
    return p;
}
