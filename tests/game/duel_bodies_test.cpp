// The duel's bodies in the physics world: the wizard's three spheres and a
// tree's, placed as the duel places them from the island's layout.
#include "math/frame_time.h"
#include "physics/physics_system.h"
#include "support/sphere_clearance.h"
#include "world/island_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The wizard's three-sphere body standing on its start point.
PhysicsHandle AddWizardBody(PhysicsSystem& system, const Vector3& start) {
    PhysicsHandle h = system.AddObject(start.x, start.y, start.z, 3.3f);
    PhysicsObject* body = h.Object();
    body->MakeChildren(3);
    body->children[0].SetPositionAndRadius(start.x, start.y - 2, start.z, 3.2f);
    body->children[1].SetPositionAndRadius(start.x, start.y + 2, start.z, 3.5f);
    body->children[2].SetPositionAndRadius(start.x, start.y + 6, start.z, 1.0f);
    body->FitToChildren();
    return h;
}

// A tree's collision body as the duel places it on a base point.
PhysicsHandle AddTreeBody(PhysicsSystem& system, const Vector3& base) {
    const float y = base.y + kTreeBodyLift;
    PhysicsHandle h = system.AddObject(base.x, y, base.z, kTreeBodyRadius);
    PhysicsObject* body = h.Object();
    body->MakeChildren(3);
    for (int i = 0; i < 3; i++)
        body->children[i].SetPositionAndRadius(base.x, y + kTreeChildHeights[i], base.z,
                                               kTreeChildRadii[i]);
    body->FitToChildren();
    return h;
}

class DuelBodies : public ::testing::Test {
protected:
    void SetUp() override { SetSpeedmod(1.0); }
    std::unique_ptr<PhysicsSystem> system = std::make_unique<PhysicsSystem>();
};

} // namespace

TEST_F(DuelBodies, CompoundBodiesFitTheirChildren) {
    PhysicsObject* wizard = AddWizardBody(*system, {0, 10, 0}).Object();
    EXPECT_FLOAT_EQ(wizard->position.y, 10.9f);
    EXPECT_FLOAT_EQ(wizard->radius, 6.1f);
    EXPECT_FLOAT_EQ(wizard->LowestPoint(), 4.8f);
    EXPECT_NEAR(wizard->BottomOffset(), -6.1f, 1e-5);
    EXPECT_NEAR(wizard->children[2].childOffset.y, 5.1f, 1e-5);

    PhysicsObject* tree = AddTreeBody(*system, {5, 0, 0}).Object();
    EXPECT_FLOAT_EQ(tree->position.y, kTreeBodyLift + 3);
    EXPECT_FLOAT_EQ(tree->radius, 6);
    EXPECT_FLOAT_EQ(tree->position.x, 5);

    // The children follow the parent's committed and next positions.
    wizard->SetPosition({1, 2, 3});
    wizard->nextPosition = {2, 2, 3};
    wizard->UpdateChildren();
    EXPECT_NEAR(wizard->children[0].position.y, 2 - 2.9f, 1e-5);
    EXPECT_FLOAT_EQ(wizard->children[0].nextPosition.x, 2);
}

TEST_F(DuelBodies, WizardSlidesAlongATreeWithoutSinkingIn) {
    struct Case {
        float side; // how far beside the trunk the wizard's path runs
        bool getsRound;
        // Two spheres far off collide early in every step, so the wizard
        // has already moved part of the way when its own contact is found.
        bool busy;
    };
    const Case cases[] = {{3, true, false},  {-5, true, false}, {0.5f, true, false},
                          {0, false, false}, {3, true, true},   {0, false, true}};
    const Vector3 base = kTreeBases[0];
    for (const Case& c : cases) {
        PhysicsSystem world;
        PhysicsHandle tree = AddTreeBody(world, base);
        // Feet on the tree's ground, 20 units before it.
        PhysicsHandle wizard = AddWizardBody(world, {base.x - 20, base.y + 5.2f, base.z + c.side});
        PhysicsHandle far[2] = {world.AddObject(0, 0, 0, 1), world.AddObject(0, 0, 0, 1)};
        const float standY = wizard.Object()->position.y;
        bool touched = false;
        for (int frame = 0; frame < 150; frame++) {
            PhysicsObject& body = *wizard.Object();
            body.nextPosition.x += 0.42f; // walking pace along +x
            body.nextPosition.y = standY;
            for (int k = 0; k < 2; k++) {
                // 0.4 apart and closing by 4: they touch at t 0.1.
                const float x = base.x + (k == 0 ? -1.2f : 1.2f);
                far[k].Object()->SetPosition({x, base.y, base.z + 100});
                if (c.busy) far[k].Object()->nextPosition.x += k == 0 ? 2.0f : -2.0f;
            }
            world.Step();
            touched |= body.hit;
            ASSERT_GE(Clearance(body, *tree.Object()), -1e-3)
                << c.side << (c.busy ? " busy" : "") << " frame " << frame;
        }
        EXPECT_TRUE(touched) << c.side;
        EXPECT_EQ(tree.Object()->lastHit, wizard.handle) << c.side;
        EXPECT_EQ(far[0].Object()->lastHit, c.busy ? far[1].handle : -1) << c.side;
        EXPECT_EQ(tree.Object()->position.x, base.x) << c.side;
        const PhysicsObject& body = *wizard.Object();
        EXPECT_EQ(body.position.x > base.x + 10, c.getsRound) << c.side;
        if (c.getsRound) {
            EXPECT_GT(std::fabs(body.position.z - base.z), std::fabs(c.side));
        }
    }
}
