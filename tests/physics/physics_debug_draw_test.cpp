// The debug view is handed the spheres that collide: children, not their
// parent.
#include "physics/physics_system.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct DrawnSphere {
    float x, y, z, radius;
    bool operator==(const DrawnSphere& o) const {
        return x == o.x && y == o.y && z == o.z && radius == o.radius;
    }
};

std::vector<DrawnSphere> drawn;

void RecordSphere(const Vector3& centre, float radius) {
    drawn.push_back({centre.x, centre.y, centre.z, radius});
}

TEST(PhysicsDebugDraw, HandsOverChildrenOfCompoundsAndSingleBodies) {
    auto world = std::make_unique<PhysicsSystem>();
    PhysicsObject* compound = world->AddObject(0, 0, 0, 0.9f).Object();
    compound->MakeChildren(2);
    compound->children[0].SetPositionAndRadius(-0.5f, 0, 0, 0.2f);
    compound->children[1].SetPositionAndRadius(0.5f, 0, 0, 0.2f);
    world->AddObject(0, 0.6f, 0, 0.3f);

    drawn.clear();
    world->DebugDraw(RecordSphere);
    // The parent's own sphere is not among them.
    const std::vector<DrawnSphere> expected = {
        {-0.5f, 0, 0, 0.2f}, {0.5f, 0, 0, 0.2f}, {0, 0.6f, 0, 0.3f}};
    EXPECT_EQ(drawn, expected);
}

} // namespace
