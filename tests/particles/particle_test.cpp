// One particle's integration step and what the two fillers give a new one.
#include "math/random_generator.h"
#include "particles/particle.h"
#include "particles/particle_type.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

// One scenario for a single Update step: setUp changes only the fields the scenario is about, and
// check sees the particle after exactly one step of dt. Whatever setUp leaves alone keeps the
// Particle defaults, so a changed default can break these numbers too.
struct StepCase {
    const char* what;
    std::function<void(Particle&)> setUp;
    float dt;
    std::function<void(const Particle&)> check;
};

} // namespace

// The expected values depend on the order of the steps as well as on the formulas, so swapping two
// steps in Update shows up here even when each formula stays right.
TEST(ParticleUpdate, IntegratesInTheDocumentedOrder) {
    const StepCase cases[] = {
        {"an unchanged velocity moves by dt x velocity",
         [](Particle& p) {
             p.velocity = {1, 2, 3};
         },
         2.0f,
         [](const Particle& p) {
             EXPECT_FLOAT_EQ(p.position.x, 2.0f);
             EXPECT_FLOAT_EQ(p.position.y, 4.0f);
             EXPECT_FLOAT_EQ(p.position.z, 6.0f);
             EXPECT_FLOAT_EQ(p.life, 1.0f); // no decay: never ages
         }},
        {"acceleration moves by the mean velocity and decays by 0.999^dt",
         [](Particle& p) {
             p.accelerating = true;
             p.acceleration = {0, 1, 0};
         },
         2.0f,
         [](const Particle& p) {
             // The velocity gains the full 1 x 2 before the acceleration decays. The move then
             // uses the mean of old and new velocity, (0 + 2) / 2 x 2 = 2, where the new velocity
             // alone would give 4.
             EXPECT_FLOAT_EQ(p.velocity.y, 2.0f);
             EXPECT_FLOAT_EQ(p.position.y, 2.0f);
             EXPECT_NEAR(p.acceleration.y, 0.998001f, 1e-6f);
         }},
        {"gravity pulls by 0.01 x size, with the size grown first",
         [](Particle& p) {
             p.gravity = true;
             p.size = 1.0f;
             p.sizeGrowth = 1.0f;
         },
         1.0f,
         [](const Particle& p) {
             EXPECT_FLOAT_EQ(p.size, 2.0f);
             // Size grows from 1 to 2 first, so the pull is 0.01 x 2; taken before the growth it
             // would be only -0.01.
             EXPECT_FLOAT_EQ(p.velocity.y, -0.02f);
             EXPECT_FLOAT_EQ(p.position.y, -0.01f);
         }},
        {"drag scales the velocity by drag^dt",
         [](Particle& p) {
             p.drag = 0.5f;
             p.velocity = {4, 0, 0};
         },
         2.0f,
         [](const Particle& p) {
             EXPECT_FLOAT_EQ(p.velocity.x, 1.0f);
             // Drag leaves 4 x 0.5^2 = 1, and the mean (4 + 1) / 2 over a dt of 2 gives 5.
             EXPECT_FLOAT_EQ(p.position.x, 5.0f);
         }},
        {"an orbit sets x and z on its circle, then the velocity still adds",
         [](Particle& p) {
             p.orbiting = true;
             p.orbitAngle = 170.0f;
             p.orbitSpeed = 10.0f;
             p.orbitRadiusSpeed = 1.5f;
             p.orbitCentreX = 10.0f;
             p.orbitCentreZ = -5.0f;
             p.velocity = {1, 0.5f, 0};
         },
         2.0f,
         [](const Particle& p) {
             // 170 + 10 x 2 = 190, which wraps to -170.
             EXPECT_FLOAT_EQ(p.orbitAngle, -170.0f); // wrapped
             EXPECT_FLOAT_EQ(p.orbitRadius, 3.0f);
             const double a = -170.0 * 3.14159265358979 / 180.0;
             // The trailing 2.0 is the velocity's own share, 1 x 2, added after the circle has
             // placed x.
             EXPECT_NEAR(p.position.x, std::sin(a) * 3.0 + 10.0 + 2.0, 1e-4);
             EXPECT_NEAR(p.position.z, std::cos(a) * 3.0 - 5.0, 1e-4);
             EXPECT_FLOAT_EQ(p.position.y, 1.0f);
         }},
        {"life decays by dt x lifeDecay", [](Particle& p) { p.lifeDecay = 0.1f; }, 3.0f,
         [](const Particle& p) { EXPECT_NEAR(p.life, 0.7f, 1e-6f); }},
        {"a shrinking growth is ignored",
         [](Particle& p) {
             p.size = 2.0f;
             p.sizeGrowth = -1.0f;
         },
         1.0f, [](const Particle& p) { EXPECT_FLOAT_EQ(p.size, 2.0f); }},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh particle for each case keeps one scenario's fields out of the next.
        Particle p;
        c.setUp(p);
        p.Update(c.dt);
        c.check(p);
    }
}

TEST(ParticleTypes, FireAndSparksFillTheirKinds) {
    // A fixed seed makes the 200 draws repeat, so a failure can be reproduced.
    SeedDuelRandom(7);
    PT_Fire fire;
    PT_Sparks upward(0.2f, true);
    for (int i = 0; i < 200; ++i) {
        Particle f;
        fire.init(f);
        EXPECT_TRUE(f.accelerating);
        EXPECT_FALSE(f.gravity);
        EXPECT_NEAR(f.acceleration.y, 0.0125f, 1e-7f);
        EXPECT_GE(f.velocity.x, -0.001f);
        EXPECT_LE(f.velocity.x, 0.0171f);
        EXPECT_GE(f.size, 0.62f);
        EXPECT_LE(f.size, 1.2201f);
        // A full life of 1 lasts 25 units of dt at this rate, which the timed fire test relies on.
        EXPECT_FLOAT_EQ(f.lifeDecay, 0.04f);

        Particle s;
        upward.init(s);
        // Never aimed below the horizon; the upward part is four times as fast.
        EXPECT_GE(s.velocity.y, 0.0f);
        // The acceleration follows the upward speed before it is made four times as fast: a
        // velocity.y of 0.16 goes with 0.04 x 0.08 = 0.0032.
        EXPECT_NEAR(s.acceleration.y * 4.0f / 0.08f, s.velocity.y, 1e-5f);
        // Dividing the squared upward part by 16 undoes that factor of four, so the launch speed
        // comes out the same in every direction.
        const float launch = std::sqrt(s.velocity.x * s.velocity.x + s.velocity.z * s.velocity.z +
                                       s.velocity.y * s.velocity.y / 16.0f);
        EXPECT_NEAR(launch, 0.2f * 0.4f, 1e-5f);
        // Smaller sparks die sooner: size 1 loses 0.01 per unit of dt, size 0.5 loses 0.014.
        EXPECT_NEAR(s.lifeDecay, 0.004f / s.size + 0.006f, 1e-7f);
        EXPECT_NEAR(s.drag, 1.0f - s.size * 0.03f, 1e-7f);
        EXPECT_TRUE(s.gravity && s.accelerating);
        EXPECT_NE(s.blend, kBlendAlpha);
    }
}
