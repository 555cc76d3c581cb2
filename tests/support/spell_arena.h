// A small duel for the spells: the island loaded from the generated data
// (terrain, stamps, sea), a real physics world and lights, two wizards of the
// real model, and a spell manager behind the arena's launcher, advanced in
// the duel's order. Hazard reports are recorded.
#pragma once

#include "math/vector.h"
#include "models/arena.h"
#include "particles/particle_manager.h"
#include "spells/spell_manager.h"
#include "support/gl_context.h"

#include <memory>
#include <vector>

class CLand;
class CSea;
class LightManager;
class PhysicsSystem;
class Wizard;

struct HazardReport {
    int type;
    Vector3 position;
};

class SpellArenaTest : public GLTest {
protected:
    SpellArenaTest();
    ~SpellArenaTest() override;
    void SetUp() override;
    void TearDown() override;

    // One duel update from the terrain's stamps to the physics step; the
    // wizards only when `wizardsToo` (a test may hold them still).
    void Frame(bool wizardsToo = true);
    // Stands the wizard on the ground at (x, z), at rest.
    void Stand(Wizard& w, float x, float z);
    float Ground(float x, float z) const;
    // The point on the ground at (x, z).
    Vector3 OnGround(float x, float z) const;

    // The whole cast at full power: the gesture, then its launch frame. True
    // when the spell made was active.
    bool CastNow(Wizard& w, int spell, const Vector3& target);
    // The spell the manager took last, as its class.
    template <class S> S* Newest() const {
        return spells->count > 0 ? dynamic_cast<S*>(spells->spells[spells->count - 1]) : nullptr;
    }
    // Live particle systems of one kind.
    template <class S> int Systems() const {
        int n = 0;
        for (int i = 0; i < particleManager.systemCount; ++i)
            if (dynamic_cast<const S*>(particleManager.systems[i])) ++n;
        return n;
    }

    // The duel's eight effects under SDL's dummy driver, for the tests that
    // follow what the spells play.
    void LoadDuelSounds();

    struct World;
    std::unique_ptr<World> world;
    // Short names into the world.
    Arena* arena = nullptr;
    CLand* land = nullptr;
    CSea* sea = nullptr;
    PhysicsSystem* physics = nullptr;
    LightManager* lights = nullptr;
    SpellManager* spells = nullptr;
    Wizard* wizards[2] = {nullptr, nullptr};
    float waveFactorTarget = 1.0f;
    std::vector<HazardReport> hazards;
};
