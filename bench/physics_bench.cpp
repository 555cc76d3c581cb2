// The cost of one physics step with the duel's own bodies and with a full pool.
#include "physics/physics_system.h"

#include "math/frame_time.h"
#include "world/island_layout.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

void AddCompound(PhysicsSystem& world, const Vector3& centre, const float (&heights)[3],
                 const float (&radii)[3]) {
    PhysicsObject* body = world.AddObject(centre.x, centre.y, centre.z, radii[0]).Object();
    body->MakeChildren(3);
    for (int i = 0; i < 3; i++)
        body->children[i].SetPositionAndRadius(centre.x, centre.y + heights[i], centre.z, radii[i]);
    body->FitToChildren();
}

// The duel's twelve bodies: two wizards, the trees and the rocks. With
// `extra`, fireballs fill the pool, flying through the trees in a ring.
void BuildWorld(PhysicsSystem& world, int extra) {
    const float wizardHeights[3] = {-2, 2, 6};
    const float wizardRadii[3] = {3.2f, 3.5f, 1.0f};
    AddCompound(world, kStartPositions[0], wizardHeights, wizardRadii);
    AddCompound(world, kStartPositions[1], wizardHeights, wizardRadii);
    for (const Vector3& base : kTreeBases) {
        const Vector3 centre = {base.x, base.y + kTreeBodyLift, base.z};
        AddCompound(world, centre, kTreeChildHeights, kTreeChildRadii);
    }
    for (const ObstacleSphere& rock : kRocks)
        world.AddObject(rock.centre.x, rock.centre.y, rock.centre.z, rock.radius);
    for (int i = 0; i < extra; i++) {
        const Vector3& tree = kTreeBases[i % kTreeCount];
        const float a = float(i) * 0.7f;
        world.AddObject(tree.x + 12 * std::cos(a), tree.y + 5, tree.z + 12 * std::sin(a), 1.0f);
    }
}

// Wizards walk toward each other; fireballs head for the tree they circle,
// so contacts and slides happen every step.
void Drive(PhysicsSystem& world) {
    for (int i = 0; i < world.count; i++) {
        PhysicsObject& body = world.objects[i];
        if (i < 2) {
            body.nextPosition.x += i == 0 ? -0.42f : 0.42f;
            body.nextPosition.z += i == 0 ? -0.42f : 0.42f;
        } else if (i >= 12) {
            const Vector3& tree = kTreeBases[(i - 12) % kTreeCount];
            body.velocity = {(tree.x - body.position.x) * 0.1f, 0,
                             (tree.z - body.position.z) * 0.1f};
        }
    }
}

void StepBench(benchmark::State& state) {
    SetSpeedmod(1.0);
    const int bodies = int(state.range(0));
    auto world = std::make_unique<PhysicsSystem>();
    BuildWorld(*world, bodies - 12);
    int frame = 0;
    for (auto _ : state) {
        // Start over now and then so the bodies never come to rest for good.
        if (++frame % 200 == 0) {
            state.PauseTiming();
            world->Reset();
            BuildWorld(*world, bodies - 12);
            state.ResumeTiming();
        }
        Drive(*world);
        world->Step();
    }
    state.SetLabel(std::to_string(world->count) + " bodies");
}

} // namespace

BENCHMARK(StepBench)->Arg(12)->Arg(64);
