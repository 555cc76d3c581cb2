// Emission, the systems' own rules and the manager's bookkeeping.
#include "math/random_generator.h"
#include "particles/particle_explosion.h"
#include "particles/particle_fire.h"
#include "particles/particle_rain.h"
#include "particles/particle_tornado.h"
#include "support/bmp_fixture.h"
#include "support/gl_context.h"
#include "support/harness_run.h"
#include "support/particle_fixture.h"
#include "world/land.h"
#include "world/light_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using Emission = ParticleFixture;

bool Alive(const ParticleSystem* system) {
    for (int i = 0; i < particleManager.systemCount; ++i)
        if (particleManager.systems[i] == system) return true;
    return false;
}

} // namespace

TEST_F(Emission, FireEmitsWholePeriodsAndCarriesTheRest) {
    struct Case {
        float rate;
        double frame; // speedmod
        int emitted;
        float carriedPeriods;
    } cases[] = {
        {550.0f, 1.0, 5, 0.5f}, // 5.5 periods in the first centisecond
        {550.0f, 3.0, 16, 0.5f}, {100.0f, 0.5, 0, 0.5f},
        {40.0f, 1.0, 0, 0.4f},   {0.0f, 1.0, 0, 0.0f}, // no rate: nothing, ever
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        SetSpeedmod(c.frame);
        ParticleFire* fire = new ParticleFire(1, 2, 3, c.rate, true);
        EXPECT_EQ(fire->capacity, int(c.rate + 2.0f));
        particleManager.Update();
        EXPECT_EQ(fire->count, c.emitted);
        if (c.rate > 0.0f) {
            EXPECT_NEAR(fire->accumulator * c.rate, c.carriedPeriods, 1e-3f);
        }
        particleManager.Clear();
    }
    EXPECT_EQ(particleManager.liveParticles, 0);
}

TEST_F(Emission, FireSpreadsAlongTheEmitterPathAndPreAges) {
    ParticleFire* fire = new ParticleFire(0, 0, 0, 550.0f, true);
    fire->emitterPosition = {11.0f, 0.0f, 0.0f};
    fire->lift = 0.015f;
    particleManager.Update();
    ASSERT_EQ(fire->count, 5);
    const float period = 1.0f / 550.0f;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const Particle& p = fire->particles[i];
        const float age = (0.01f - i * period) * 100.0f; // centiseconds since emission
        // Along the path at its share of the frame, drifting a little.
        EXPECT_NEAR(p.position.x, 11.0f * (i * period / 0.01f), 0.02f);
        EXPECT_NEAR(p.life, 1.0f - 0.04f * age, 1e-4f);
        // The lift replaces the fire's own push, per unit of size.
        EXPECT_NEAR(p.velocity.y, 0.015f / p.size * age, 1e-5f);
    }
    EXPECT_FLOAT_EQ(fire->previousEmitterPosition.x, 11.0f);

    ParticleFire* still = new ParticleFire(0, 0, 0, 550.0f, false);
    particleManager.Update();
    for (int i = 0; i < still->count; ++i) {
        EXPECT_FLOAT_EQ(still->particles[i].life, 1.0f);
        EXPECT_FLOAT_EQ(still->particles[i].acceleration.y, 0.0f);
    }
}

TEST_F(Emission, TimedFireStopsAfterItsDurationAndEndsWithItsLastFlame) {
    ParticleFire* fire = new ParticleFire(0, 0, 0, 100.0f, false);
    fire->SetDuration(2.5f);
    particleManager.Update();
    particleManager.Update();
    EXPECT_TRUE(fire->emitting);
    particleManager.Update();
    EXPECT_FALSE(fire->emitting);
    EXPECT_GT(fire->count, 0);
    // 25 centiseconds of life, then the system goes by itself.
    for (int frame = 0; frame < 30 && Alive(fire); ++frame) particleManager.Update();
    EXPECT_EQ(particleManager.systemCount, 0);
}

namespace {

// An explosion over a loaded light map, with the duel's three lights.
class ExplosionLight : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        particleManager.Reset();
        SetSpeedmod(0.0); // sparks neither move nor age: the count is the test's
        const std::string map = ScratchPath("lightmap.bmp");
        const std::string stamp = ScratchPath("fireLight64.bmp");
        ASSERT_TRUE(WriteUniformBmp(map, 512, 512, 3, 60, 60, 60));
        ASSERT_TRUE(WriteUniformBmp(stamp, 64, 64, 3, 200, 200, 200));
        land.LoadLightMap(map.c_str());
        land.LoadLightStamps(stamp.c_str());
        particleManager.lights = &lights;
    }
    void TearDown() override {
        particleManager.Reset();
        GLTest::TearDown();
    }

    CLand land;
    LightManager lights;
};

} // namespace

TEST_F(ExplosionLight, FadesFrom250To200Sparks) {
    ParticleExplosion* burst = new ParticleExplosion(0, 30, 0, 0.2f, 250, &land);
    ASSERT_NE(burst->light, nullptr);
    EXPECT_TRUE(burst->light->enabled);
    EXPECT_FLOAT_EQ(burst->light->colour[0], 1.0f); // (1.0, 0.4, 0.3) when made
    EXPECT_FLOAT_EQ(burst->light->colour[2], 0.3f);
    struct Case {
        int sparks;
        float factor;
        int stampLevel; // 0 brightest, 4 faintest
    } cases[] = {{250, 1.0f, 0}, {240, 0.8f, 0}, {225, 0.5f, 2},
                 {210, 0.2f, 3}, {200, 0.0f, 4}, {150, 0.0f, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sparks);
        while (burst->count > c.sparks) burst->RemoveParticle(0);
        land.ClearStamps();
        particleManager.Update();
        EXPECT_NEAR(burst->light->colour[0], c.factor, 1e-5f);
        EXPECT_NEAR(burst->light->colour[1], 0.4f * c.factor, 1e-5f);
        EXPECT_NEAR(burst->light->colour[2], 0.3f * c.factor, 1e-5f);
        ASSERT_EQ(land.lightMap.pendingCount, 1);
        EXPECT_EQ(land.lightMap.pending[0].stamp, &land.lightMap.stamps[size_t(c.stampLevel)]);
    }
    EXPECT_FLOAT_EQ(ParticleExplosion::LightFactor(300), 1.0f);

    // Its last spark gone, it is deleted and gives its light back.
    Light* light = burst->light;
    while (burst->count > 0) burst->RemoveParticle(0);
    particleManager.Update();
    EXPECT_EQ(particleManager.systemCount, 0);
    EXPECT_FALSE(light->enabled);
}

TEST_F(ExplosionLight, QuietDustHasNoLightAndNoGlow) {
    const Colour4 dust = {0.6f, 0.6f, 0.2f, 0.5f};
    ParticleExplosion* burst = new ParticleExplosion(0, 30, 0, 0.4f, 250, &land, dust, true);
    EXPECT_EQ(burst->light, nullptr);
    for (const Light& light : lights.lights) EXPECT_FALSE(light.enabled);
    particleManager.Update();
    EXPECT_EQ(land.lightMap.pendingCount, 0);
}

TEST_F(Emission, ExplosionSparksSlideOnTheGround) {
    CLand land;
    land.heightmap.CreateFlat(65, 65); // every vertex 65 x 0.23529412 high
    land.heightmap.BuildMesh(false, false, false);
    const float ground = 65.0f * 0.23529412f;
    ParticleExplosion* burst = new ParticleExplosion(0, 40, 0, 0.2f, 0, &land);
    Particle sunk = ParticleAt({10, ground + 0.2f, 10});
    sunk.size = 1.0f;
    sunk.velocity = {1, -2, 1};
    sunk.acceleration = {1, -1, 1};
    Particle above = sunk;
    above.position.y = ground + 1.5f;
    burst->AddParticle(sunk);
    burst->AddParticle(above);
    SetSpeedmod(0.0); // only the ground rule moves them
    particleManager.Update();
    const Particle& a = burst->particles[0];
    EXPECT_FLOAT_EQ(a.position.y, ground + 1.0f);
    EXPECT_FLOAT_EQ(a.velocity.x, 0.9f);
    EXPECT_FLOAT_EQ(a.velocity.z, 0.9f);
    EXPECT_FLOAT_EQ(a.acceleration.x, 0.9f);
    EXPECT_FLOAT_EQ(a.velocity.y, -2.0f); // the vertical parts are untouched
    EXPECT_FLOAT_EQ(a.acceleration.y, -1.0f);
    const Particle& b = burst->particles[1];
    EXPECT_FLOAT_EQ(b.position.y, ground + 1.5f);
    EXPECT_FLOAT_EQ(b.velocity.x, 1.0f);
}

TEST_F(Emission, ExplosionKindsAndTheirSparks) {
    SeedDuelRandom(3);
    ParticleExplosion* plain = new ParticleExplosion(5, 6, 7, 0.2f, 250, nullptr);
    EXPECT_EQ(plain->capacity, 252);
    EXPECT_EQ(plain->count, 250);
    EXPECT_EQ(plain->light, nullptr); // no lights installed
    const Colour4 dust = {0.6f, 0.6f, 0.2f, 0.5f};
    ParticleExplosion* quiet = new ParticleExplosion(0, 0, 0, 0.4f, 250, nullptr, dust, true);
    EXPECT_EQ(particleManager.liveParticles, 500);
    for (int i = 0; i < 250; ++i) {
        EXPECT_FLOAT_EQ(plain->particles[i].position.x, 5.0f);
        EXPECT_NE(plain->particles[i].blend, kBlendAlpha);
        EXPECT_FLOAT_EQ(plain->particles[i].colour.g, 0.4f);
        EXPECT_EQ(quiet->particles[i].blend, kBlendAlpha);
        EXPECT_FLOAT_EQ(quiet->particles[i].colour.a, 0.5f);
    }
}

TEST_F(Emission, RainEndsOnlyBelowTwenty) {
    struct Case {
        float y;
        bool kept;
    } cases[] = {{300.0f, true}, {20.0f, true}, {19.99f, false}, {-5.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        ParticleRain* rain = new ParticleRain(10.0f);
        rain->StopEmitting();
        rain->AddParticle(ParticleAt({0, c.y, 0}));
        particleManager.Update();
        EXPECT_EQ(Alive(rain), c.kept);
        particleManager.Clear();
    }

    // Stopped with drops in the air, it lasts until the last one is down.
    ParticleRain* rain = new ParticleRain(250.0f);
    EXPECT_EQ(rain->capacity, 502);
    for (int frame = 0; frame < 50; ++frame) particleManager.Update();
    ASSERT_GT(rain->count, 0);
    rain->StopEmitting();
    int frames = 0;
    while (Alive(rain) && frames < 1000) {
        for (int i = 0; i < rain->count; ++i)
            EXPECT_FLOAT_EQ(rain->particles[i].life, 1.0f); // drops never age
        particleManager.Update();
        ++frames;
    }
    // The last drop made, 280 units above the floor, takes about 1.6 s to
    // fall; one swapped into a freed place may linger a few frames below it.
    EXPECT_GT(frames, 155);
    EXPECT_LT(frames, 200);
}

TEST_F(Emission, TornadoPuffsCircleTheEmitterAndRise) {
    SeedDuelRandom(5);
    ParticleTornado* funnel = new ParticleTornado(10, 5, -20, 70.0f);
    EXPECT_EQ(funnel->capacity, 282);
    particleManager.Update();
    EXPECT_EQ(funnel->count, 0); // 0.7 of a period so far
    for (int frame = 0; frame < 99; ++frame) particleManager.Update();
    EXPECT_NEAR(funnel->count, 70, 1);
    EXPECT_NEAR(funnel->spinAngle, 300.0f, 1e-3f);
    for (int i = 0; i < funnel->count; ++i) {
        const Particle& p = funnel->particles[i];
        const float dx = p.position.x - 10.0f, dz = p.position.z + 20.0f;
        // On its widening circle, give or take its drift since the last step.
        EXPECT_NEAR(std::sqrt(dx * dx + dz * dz), p.orbitRadius, 0.35f);
        EXPECT_NEAR(p.orbitRadius, (1.0f - p.life) / 0.005f * 0.05f, 1e-3f);
        EXPECT_GT(p.position.y, 5.0f);
        EXPECT_EQ(p.blend, kBlendAlpha);
    }
    // Faster than one puff a millisecond is taken for no puffs at all.
    ParticleTornado* storm = new ParticleTornado(0, 0, 0, 2000.0f);
    for (int frame = 0; frame < 10; ++frame) particleManager.Update();
    EXPECT_EQ(storm->count, 0);
}

using Manager = ParticleFixture;

TEST_F(Manager, DeadParticlesAreSwapRemovedAndTheMovedOneWaitsAFrame) {
    ScriptedSystem* system = new ScriptedSystem(8);
    const float lives[] = {-1.0f, 1.0f, -1.0f, 1.0f, -1.0f}; // A to E
    for (int i = 0; i < 5; ++i) system->AddParticle(ParticleAt({float(i), 0, 0}, lives[i]));
    SetSpeedmod(0.0);
    particleManager.Update();
    // A's place took E (dead, looked at next frame); C's took D.
    ASSERT_EQ(system->count, 3);
    EXPECT_FLOAT_EQ(system->particles[0].position.x, 4.0f);
    EXPECT_FLOAT_EQ(system->particles[1].position.x, 1.0f);
    EXPECT_FLOAT_EQ(system->particles[2].position.x, 3.0f);
    EXPECT_EQ(particleManager.liveParticles, 3);
    particleManager.Update();
    ASSERT_EQ(system->count, 2);
    EXPECT_FLOAT_EQ(system->particles[0].position.x, 3.0f);
    EXPECT_EQ(particleManager.liveParticles, 2);
}

TEST_F(Manager, FullSystemsDropAndDeletedOnesGiveTheirCountBack) {
    ScriptedSystem* system = new ScriptedSystem(2);
    for (int i = 0; i < 5; ++i) system->AddParticle(ParticleAt({float(i), 0, 0}));
    EXPECT_EQ(system->count, 2);
    EXPECT_EQ(particleManager.liveParticles, 2);
    system->RemoveParticle(7); // no such place
    system->RemoveParticle(-1);
    EXPECT_EQ(system->count, 2);
    system->done = true;
    particleManager.Update();
    EXPECT_EQ(particleManager.liveParticles, 0);
}

TEST_F(Manager, FinishedSystemsAreSwapRemovedAndTheirPlaceLookedAtAgain) {
    int deletions = 0;
    ScriptedSystem* a = new ScriptedSystem(1, &deletions);
    ScriptedSystem* b = new ScriptedSystem(1, &deletions);
    ScriptedSystem* c = new ScriptedSystem(1, &deletions);
    ScriptedSystem* d = new ScriptedSystem(1, &deletions);
    a->done = true;
    d->done = true; // moves into a's place and goes in the same update
    particleManager.Update();
    EXPECT_EQ(deletions, 2);
    ASSERT_EQ(particleManager.systemCount, 2);
    EXPECT_EQ(particleManager.systems[0], c);
    EXPECT_EQ(particleManager.systems[1], b);
    EXPECT_EQ(particleManager.systems[2], nullptr);
    EXPECT_EQ(b->updates, 1);
    particleManager.Clear();
    EXPECT_EQ(deletions, 4);
    EXPECT_EQ(particleManager.systemCount, 0);
}

TEST_F(Manager, The257thSystemWaitsForAPlaceWithoutParticles) {
    int deletions = 0;
    ScriptedSystem* table[kMaxParticleSystems];
    for (ScriptedSystem*& s : table) s = new ScriptedSystem(4, &deletions);
    ASSERT_EQ(particleManager.systemCount, kMaxParticleSystems);

    // The 257th: its maker keeps steering it, so it must stay whole.
    ParticleFire* late = new ParticleFire(0, 0, 0, 550.0f, true);
    EXPECT_EQ(particleManager.systemCount, kMaxParticleSystems);
    EXPECT_EQ(particleManager.WaitingCount(), 1);
    particleManager.Update();
    late->emitterPosition = {5, 0, 0};
    EXPECT_EQ(late->count, 0); // what it emits while waiting is dropped
    EXPECT_EQ(particleManager.liveParticles, 0);

    // A place frees: it moves in and emits from then on.
    table[17]->done = true;
    particleManager.Update();
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(particleManager.WaitingCount(), 0);
    EXPECT_EQ(particleManager.systems[particleManager.systemCount - 1], late);
    particleManager.Update();
    EXPECT_GT(late->count, 0);

    // One that finishes while it waits is deleted then.
    int lateDeletions = 0;
    ScriptedSystem* extra = new ScriptedSystem(4, &lateDeletions);
    extra->AddParticle(ParticleAt({0, 0, 0}));
    EXPECT_EQ(extra->count, 0);
    particleManager.Update();
    EXPECT_EQ(lateDeletions, 0);
    extra->done = true;
    particleManager.Update();
    EXPECT_EQ(lateDeletions, 1);

    // And Clear deletes waiting ones with the rest.
    new ScriptedSystem(4, &lateDeletions);
    EXPECT_EQ(particleManager.WaitingCount(), 1);
    particleManager.Clear();
    EXPECT_EQ(lateDeletions, 2);
    EXPECT_EQ(deletions, kMaxParticleSystems);
    EXPECT_EQ(particleManager.WaitingCount(), 0);
}

TEST_F(Manager, ArraysComeFromAFixedStoreAndASystemWithoutRoomDrawsNothing) {
    // A quarter of the store each: the fifth finds no room.
    const int quarter = kParticleStoreSize / 4;
    ScriptedSystem* full[4];
    for (ScriptedSystem*& s : full) {
        s = new ScriptedSystem(quarter);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->capacity, quarter);
    }
    ScriptedSystem* late = new ScriptedSystem(quarter);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->capacity, 0);
    late->AddParticle(ParticleAt({0, 0, 0}));
    EXPECT_EQ(late->count, 0);
    particleManager.Update();

    // The room an ended system leaves is taken again.
    full[2]->done = true;
    particleManager.Update();
    late->AllocateParticles(quarter);
    EXPECT_EQ(late->capacity, quarter);
    particleManager.Clear();
    EXPECT_EQ(ParticleSystem::StoredParticles(), 0);
    EXPECT_EQ(ParticleSystem::PooledCount(), 0);
}
