// The sphere world: pool and handles, integration, swept contacts, sliding.
#include "physics/physics_system.h"

#include "math/frame_time.h"
#include "platform/message_box.h"
#include "support/sphere_clearance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>

namespace {

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { SetSpeedmod(1.0); }
    std::unique_ptr<PhysicsSystem> system = std::make_unique<PhysicsSystem>();
};

TEST_F(PhysicsTest, PoolRefusesThe65thBody) {
    SetMessageBoxesLogOnly(true);
    for (int i = 0; i < MAX_PHYSICS_OBJECTS; i++)
        ASSERT_EQ(system->AddObject(float(i) * 10, 0, 0, 1).handle, i);
    testing::internal::CaptureStderr();
    PhysicsHandle refused = system->AddObject(0, 0, 0, 1);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(refused.handle, -1);
    EXPECT_EQ(refused.system, nullptr);
    EXPECT_EQ(refused.Object(), nullptr);
    EXPECT_NE(log.find("MAX_PHYSICS_OBJECTS exceeded"), std::string::npos) << log;
    EXPECT_EQ(system->count, MAX_PHYSICS_OBJECTS);
    EXPECT_FLOAT_EQ(system->objects[63].position.x, 630);
}

TEST_F(PhysicsTest, RemovingPlaceZeroMovesTheLastBodyThereAndItStillCollides) {
    PhysicsHandle first = system->AddObject(0, 0, 0, 1);
    PhysicsHandle second = system->AddObject(100, 0, 0, 1);
    PhysicsHandle compound = system->AddObject(10, 0, 0, 2);
    PhysicsObject* c = compound.Object();
    c->MakeChildren(2);
    c->children[0].SetPositionAndRadius(10, -1, 0, 1);
    c->children[1].SetPositionAndRadius(10, 1, 0, 1);
    c->FitToChildren();

    system->RemoveObject(first.Object());
    EXPECT_EQ(system->count, 2);
    EXPECT_EQ(first.Object(), nullptr);
    ASSERT_EQ(compound.Object(), &system->objects[0]);
    EXPECT_EQ(system->objects[0].poolIndex, 0);
    EXPECT_EQ(system->objects[0].handle, compound.handle);
    ASSERT_EQ(system->objects[0].childCount, 2);
    EXPECT_FLOAT_EQ(system->objects[0].children[1].position.y, 1);
    EXPECT_EQ(second.Object(), &system->objects[1]);
    system->RemoveObject(first.Object()); // a stale handle removes nothing
    EXPECT_EQ(system->count, 2);

    // The freed handle is reused, and a body thrown at the moved compound
    // stops against it and names it.
    PhysicsHandle thrown = system->AddObject(5, 0, 0, 1);
    EXPECT_EQ(thrown.handle, first.handle);
    thrown.Object()->nextPosition = {10, 0, 0};
    system->Step();
    EXPECT_TRUE(thrown.Object()->hit);
    EXPECT_EQ(thrown.Object()->lastHit, compound.handle);
    EXPECT_TRUE(compound.Object()->hit);
    EXPECT_EQ(compound.Object()->lastHit, thrown.handle);
    EXPECT_GE(Clearance(*thrown.Object(), *compound.Object()), 0);
}

TEST_F(PhysicsTest, CopyIsDeep) {
    PhysicsObject source;
    source.MakeChildren(2);
    source.children[1].radius = 7;
    PhysicsObject copy;
    copy.MakeChildren(5);
    copy = source;
    ASSERT_EQ(copy.childCount, 2);
    EXPECT_NE(copy.children, source.children);
    EXPECT_EQ(copy.children[1].parent, &copy);
    EXPECT_FLOAT_EQ(copy.children[1].radius, 7);
}

TEST_F(PhysicsTest, IntegrationDampsThenMovesOnlyBelowTen) {
    struct Case {
        Vector3 velocity;
        double speedmod;
        Vector3 velocityAfter;
        float moved;
    };
    const Case cases[] = {
        {{12, 0, 0}, 1, {11.76f, 0, 0}, 0},         // damped but not moved
        {{9, 0, 0}, 1, {8.82f, 0, 0}, 8.82f},       // damped, then moved
        {{9, 0, 0}, 2, {8.6436f, 0, 0}, 17.2872f},  // damping as factor ^ speedmod
        {{10.2f, 0, 0}, 1, {9.996f, 0, 0}, 9.996f}, // the limit applies after damping
        {{0, -10.5f, 0}, 1, {0, -10.29f, 0}, 0},    // any component counts
        {{1, 0, 0}, 0.005, {1, 0, 0}, 0.005f},      // too short a frame to damp
    };
    for (const Case& c : cases) {
        PhysicsSystem world;
        SetSpeedmod(c.speedmod);
        PhysicsObject* body = world.AddObject(0, 0, 0, 1).Object();
        body->velocity = c.velocity;
        world.Step();
        EXPECT_NEAR(body->velocity.x, c.velocityAfter.x, 1e-4) << c.velocity.x;
        EXPECT_NEAR(body->velocity.y, c.velocityAfter.y, 1e-4) << c.velocity.y;
        const float moved = VecLength(body->position);
        EXPECT_NEAR(moved, c.moved, 1e-4) << c.velocity.x << " " << c.velocity.y;
        EXPECT_EQ(body->nextPosition.x, body->position.x);
    }
}

TEST(SphereSweep, FindsTheFirstTouch) {
    struct Case {
        const char* what;
        Vector3 a, moveA, b, moveB;
        bool hit;
        float t, vectorX;
    };
    const Case cases[] = {
        {"head-on", {0, 0, 0}, {2, 0, 0}, {3, 0, 0}, {-2, 0, 0}, true, 0.25f, 0.75f},
        {"tangent graze", {-2, 2, 0}, {4, 0, 0}, {0, 0, 0}, {0, 0, 0}, true, 0.5f, 0.5f},
        {"the other moves", {0, 0, 0}, {0, 0, 0}, {3, 0, 0}, {-2, 0, 0}, true, 0.5f, 0.5f},
        {"passes beside", {-2, 2.01f, 0}, {4, 0, 0}, {0, 0, 0}, {0, 0, 0}, false, 0, 0},
        {"moves away", {-3, 0, 0}, {-2, 0, 0}, {0, 0, 0}, {0, 0, 0}, false, 0, 0},
        {"falls short", {-10, 0, 0}, {2, 0, 0}, {0, 0, 0}, {0, 0, 0}, false, 0, 0},
        {"already overlapping", {1.5f, 0, 0}, {-1, 0, 0}, {0, 0, 0}, {0, 0, 0}, false, 0, 0},
        {"moving together", {-3, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, false, 0, 0},
    };
    for (const Case& c : cases) {
        PhysicsObject a, b;
        a.SetPositionAndRadius(c.a.x, c.a.y, c.a.z, 1);
        b.SetPositionAndRadius(c.b.x, c.b.y, c.b.z, 1);
        a.displacement = c.moveA;
        b.displacement = c.moveB;
        float t = -1;
        Vector3 vector = {0, 0, 0};
        ASSERT_EQ(SphereSweep(a, b, t, vector), c.hit) << c.what;
        if (!c.hit) continue;
        EXPECT_FLOAT_EQ(t, c.t) << c.what;
        EXPECT_FLOAT_EQ(vector.x, c.vectorX) << c.what;
        EXPECT_FLOAT_EQ(vector.y, 0) << c.what;
    }
}

TEST_F(PhysicsTest, HeadOnBodiesStopAtTheTouchAndNameEachOther) {
    PhysicsHandle a = system->AddObject(0, 0, 0, 1);
    PhysicsHandle b = system->AddObject(3, 0, 0, 1);
    PhysicsHandle bystander = system->AddObject(0, 0, 100, 1);
    // a's velocity (0.98 after damping) adds to its written move: +2 in all.
    a.Object()->velocity = {1, 0, 0};
    a.Object()->nextPosition = {1.02f, 0, 0};
    b.Object()->nextPosition = {1, 0, 0};
    bystander.Object()->nextPosition = {3, 0, 100};
    system->Step();

    const PhysicsObject& pa = *a.Object();
    const PhysicsObject& pb = *b.Object();
    EXPECT_NEAR(pa.position.x, 0.48f, 1e-5);
    EXPECT_NEAR(pb.position.x, 2.52f, 1e-5);
    EXPECT_TRUE(pa.hit);
    EXPECT_TRUE(pb.hit);
    EXPECT_EQ(pa.lastHit, b.handle);
    EXPECT_EQ(pb.lastHit, a.handle);
    EXPECT_EQ(pa.velocity.x, 0);
    EXPECT_EQ(pa.stepStart.x, 0);
    // Movement along the line of centres leaves nothing to slide.
    EXPECT_EQ(pa.position.y, 0);
    EXPECT_EQ(pa.nextPosition.x, pa.position.x);
    // A body that touched nothing goes all the way it was sent.
    EXPECT_FLOAT_EQ(bystander.Object()->position.x, 3);
    EXPECT_FALSE(bystander.Object()->hit);
    EXPECT_EQ(bystander.Object()->lastHit, -1);
}

TEST_F(PhysicsTest, GlancingBodiesEachSlideOnTheirOwnWay) {
    // Passing 1.5 apart (less than the radii's sum of 2), they touch at t
    // 0.419 of their movement and stop 0.409 along it: a at x 0.819, b at
    // 2.181. The part of the movement left along the touching surfaces is
    // shared: each goes on in its own direction and away from the other.
    PhysicsHandle a = system->AddObject(0, 0, 0, 1);
    PhysicsHandle b = system->AddObject(3, 1.5f, 0, 1);
    a.Object()->nextPosition = {2, 0, 0};
    b.Object()->nextPosition = {1, 1.5f, 0};
    system->Step();

    const PhysicsObject& pa = *a.Object();
    const PhysicsObject& pb = *b.Object();
    EXPECT_TRUE(pa.hit && pb.hit);
    EXPECT_EQ(pa.lastHit, b.handle);
    EXPECT_EQ(pb.lastHit, a.handle);
    EXPECT_NEAR(pa.position.x, 0.898f, 1e-3);
    EXPECT_NEAR(pa.position.y, -0.072f, 1e-3);
    EXPECT_NEAR(pb.position.x, 2.102f, 1e-3);
    EXPECT_NEAR(pb.position.y, 1.572f, 1e-3);
    EXPECT_GE(Clearance(pa, pb), 0);
}

TEST_F(PhysicsTest, DisabledStepMovesNothing) {
    PhysicsObject* body = system->AddObject(0, 0, 0, 1).Object();
    body->velocity = {1, 0, 0};
    body->nextPosition = {5, 0, 0};
    system->enabled = false;
    system->Step();
    EXPECT_EQ(body->position.x, 0);
    EXPECT_EQ(body->velocity.x, 1);
    body->SetPosition({7, 0, 0});
    EXPECT_EQ(body->position.x, 7);
    system->enabled = true;
    system->Step();
    EXPECT_NEAR(body->position.x, 7.98f, 1e-5);
}

TEST_F(PhysicsTest, MoreContactsThanTheListHoldsStillResolvesTheEarliestFirst) {
    // Two bodies sweep through the same row of 62 resting spheres: 124
    // contacts. The row is added farthest first, so the earliest touch of
    // all, the second body's, is the last one found.
    PhysicsHandle a = system->AddObject(0, 0, 0, 0.2f);
    PhysicsHandle b = system->AddObject(0.5f, 0, 0.5f, 0.2f);
    PhysicsHandle row[62];
    for (int k = 61; k >= 0; k--) row[k] = system->AddObject(1 + 0.3f * k, 0, 0.25f, 0.2f);
    a.Object()->nextPosition = {20, 0, 0};
    b.Object()->nextPosition = {20.5f, 0, 0.5f};
    system->Step();

    for (PhysicsHandle mover : {a, b}) {
        EXPECT_TRUE(mover.Object()->hit);
        EXPECT_EQ(mover.Object()->lastHit, row[0].handle);
        for (const PhysicsHandle& sphere : row)
            ASSERT_GE(Clearance(*mover.Object(), *sphere.Object()), -1e-4);
    }
    EXPECT_LT(b.Object()->position.x, 0.65f);
}

} // namespace
