/*
 * Sets up a small duel world for spell tests: the generated island, two wizards facing each other
 * as opponents, and the physics, lights and spells they share. SetUp builds one World and wires
 * its parts together through the arena, and the fixture's plain pointers lead into that World, so
 * they are good until TearDown destroys it. Tests then place a wizard with Stand, launch with
 * CastNow and advance the world with Frame. Sound stays off unless LoadDuelSounds is called.
 */
#include "support/spell_arena.h"

#include "game/main_gm.h"
#include "math/frame_time.h"
#include "math/trig_table.h"
#include "media/music.h"
#include "media/sound.h"
#include "models/b3d.h"
#include "models/wizard.h"
#include "particles/particle_manager.h"
#include "physics/physics_system.h"
#include "platform/files.h"
#include "spells/spell_table.h"
#include "support/disk_audio.h"
#include "world/island.h"
#include "world/island_layout.h"
#include "world/land.h"
#include "world/light_manager.h"
#include "world/sea.h"
#include "world/skybox.h"

struct SpellArenaTest::World {
    B3D model;
    CLand land;
    CSea sea{CSea::kGrid};
    Skybox sky;
    PhysicsSystem physics;
    LightManager lights;
    SpellManager spells;
    Wizard wizards[2];
    Arena arena;
    DuelSounds sounds;
    std::unique_ptr<ScopedAudioDriver> audio;
};

// Defined below World because destroying the owning pointer needs the complete type.
SpellArenaTest::SpellArenaTest() = default;
SpellArenaTest::~SpellArenaTest() = default;

void SpellArenaTest::SetUp() {
    GLTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so it has to be checked
    // here before anything uses GL.
    if (HasFatalFailure()) return;
    SetSpeedmod(1.0);
    SetDataFolder(VESK_DATA_DIR);
    ASSERT_TRUE(EnterDataFolder());
    BuildTrigTables();
    particleManager.Reset();
    world = std::make_unique<World>();
    World& w = *world;
    LoadIsland(w.land, w.sea, w.sky);
    ASSERT_GT(w.land.heightmap.width, 0) << "no generated island";
    ASSERT_TRUE(w.model.Load("objects/wizard.b3d"));
    w.model.ScalePositions(0.05f);
    particleManager.lights = &w.lights;

    arena = &w.arena;
    land = &w.land;
    sea = &w.sea;
    physics = &w.physics;
    lights = &w.lights;
    spells = &w.spells;
    arena->land = land;
    arena->sea = sea;
    arena->physics = physics;
    arena->lights = lights;
    arena->waveFactorTarget = &waveFactorTarget;
    arena->reportHazard = [this](int type, const Vector3& position) {
        hazards.push_back({type, position});
    };
    arena->launchSpell = [this](const SpellLaunch& launch) {
        return LaunchSpellFromTable(*spells, launch);
    };
    for (int i = 0; i < 2; ++i) {
        wizards[i] = &w.wizards[i];
        arena->wizards[i] = wizards[i];
        wizards[i]->arena = arena;
        wizards[i]->actions.model = &w.model;
        wizards[i]->Init(i == 0 ? 0 : 2, kStartPositions[i]);
    }
    // Linked after the loop, when both wizards have been initialised.
    wizards[0]->opponent = wizards[1];
    wizards[1]->opponent = wizards[0];
}

void SpellArenaTest::TearDown() {
    // There is no world when SetUp stopped early, but the data folder and the window are still
    // given back below.
    if (world) {
        // Spells first: they stop what they steer and give back bodies and
        // lights, as the duel's own clearing does.
        world->spells.Clear();
        particleManager.Reset();
        // Sound is shut down while the scoped driver still exists; world.reset() destroys it
        // afterwards.
        if (world->audio) {
            ShutdownSound();
            music.ShutdownMusic();
        }
        world.reset();
    }
    LeaveDataFolder();
    SetDataFolder(nullptr);
    GLTest::TearDown();
}

// Physics steps last, so it works on what wizards, spells and particles changed in the same frame.
// Passing false leaves the wizards' own updates out while their bodies still take part in the
// step.
void SpellArenaTest::Frame(bool wizardsToo) {
    land->ClearStamps();
    if (wizardsToo)
        for (Wizard* w : wizards) w->Update();
    spells->Update();
    particleManager.Update();
    physics->Step();
}

float SpellArenaTest::Ground(float x, float z) const {
    return land->heightmap.GetHeight(x, z);
}

Vector3 SpellArenaTest::OnGround(float x, float z) const {
    return {x, Ground(x, z), z};
}

void SpellArenaTest::Stand(Wizard& w, float x, float z) {
    PhysicsObject* body = w.Body();
    ASSERT_NE(body, nullptr);
    // Starts 8 units above the ground and lets the wizard fall for at most 300 steps, so that its
    // own update finds the ground. Both height and fall speed must be zero to count as standing.
    body->SetPosition({x, Ground(x, z) + 8.0f, z});
    body->velocity = {0, 0, 0};
    body->UpdateChildren();
    w.fallSpeed = 0.0f;
    for (int i = 0; i < 300; ++i) {
        w.Update();
        physics->Step();
        if (w.heightAboveGround == 0.0f && w.fallSpeed == 0.0f) break;
    }
    ASSERT_EQ(w.heightAboveGround, 0.0f);
    body->velocity = {0, 0, 0};
}

// Casts at full power and forces the launch within one update. Returns whether power was spent; a
// cast that does not add exactly one spell is recorded as a test failure.
bool SpellArenaTest::CastNow(Wizard& w, int spell, const Vector3& target) {
    w.selectedSpell = spell;
    w.power[spell] = 1.0f;
    w.actions.SetCurrent(Wizard::kStand); // any gesture before has run out
    const int before = spells->count;
    EXPECT_TRUE(w.Cast(target, false));
    // The animation advances only while drawn; the launch frame is set here.
    w.actions.frameOffset = 5;
    w.Update();
    EXPECT_FALSE(w.castPending);
    // A spell active after its construction spends its power (the update
    // then recharged it by one step).
    const bool spent = w.power[spell] < 1.0f;
    EXPECT_EQ(spells->count, before + 1);
    return spent;
}

void SpellArenaTest::LoadDuelSounds() {
    World& w = *world;
    // Created before InitSound so that sound starts on the dummy driver. It also tells TearDown to
    // shut sound down, even if a check below fails.
    w.audio = std::make_unique<ScopedAudioDriver>("dummy");
    ASSERT_TRUE(InitSound());
    DuelSounds& s = w.sounds;
    ::LoadDuelSounds(s);
    for (const SoundHandle* h : {&s.thunder, &s.ocean, &s.rainLoop, &s.windLoop, &s.whoosh,
                                 &s.explosion, &s.waterBubbles, &s.slide})
        ASSERT_TRUE(*h);
    // The arena gets the sounds once every handle has been checked.
    arena->sounds = &s;
}
