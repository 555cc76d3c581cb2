// The wizard on a small arena of its own: flat ground, the sea, a physics
// world and a launcher that records the spells it is asked to make.
#include "models/wizard.h"

#include "math/frame_time.h"
#include "media/image.h"
#include "models/arena.h"
#include "models/b3d.h"
#include "particles/particle_fire.h"
#include "particles/particle_manager.h"
#include "platform/clock.h"
#include "platform/gl.h"
#include "platform/message_box.h"
#include "support/gl_context.h"
#include "world/land.h"
#include "world/sea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The 170 must match the byte SetUp fills the heightmap image with. Change one without the other
// and the height checks fail.
constexpr float kGround = 170 * 0.23529412f; // 40: the flat ground's height

// Record is a plain function with no fixture to write to, so the lines go to a file-wide vector.
// It outlives a single test, which is why SetUp clears it.
std::vector<std::string> logged;
void Record(const char* line) {
    logged.push_back(line);
}

// Builds two wizards who are each other's opponent in one arena. Tests drive them by hand: Update
// runs a wizard's frame, and physics.Step then moves the bodies, so a test that leaves out Step
// checks the wizard's own logic alone.
class WizardTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetMessageBoxesLogOnly(true);
        // At 1.0 one Update counts as one frame unit. The per-frame figures in the tests, such as
        // recharge rates and damage, depend on that.
        SetSpeedmod(1.0);
        particleManager.Reset();
        logged.clear();
        CImage flat;
        ASSERT_TRUE(flat.Allocate(8, 8, 1));
        for (int i = 0; i < 64; ++i) flat.GetData()[i] = 170;
        flat.UpdateFormat();
        ASSERT_TRUE(land.heightmap.BuildFromImage(flat));
        arena.land = &land;
        arena.sea = &sea;
        arena.physics = &physics;
        arena.wizards[0] = &wizard;
        arena.wizards[1] = &other;
        arena.matchLog = Record;
        // Keeps a copy of the launch and answers with spellActive. The lambda captures the
        // fixture, so it reads the flag at the time of the call and a test may change it after
        // SetUp.
        arena.launchSpell = [this](const SpellLaunch& launch) {
            launches.push_back(launch);
            return spellActive;
        };
        // The arena is set before Init because Init leaves the wizard with a body, and bodies come
        // from arena.physics.
        for (Wizard* w : {&wizard, &other}) w->arena = &arena;
        wizard.opponent = &other;
        other.opponent = &wizard;
        // The start height of 60 is above the ground at 40, so a wizard is in the air until Land
        // has run.
        wizard.Init(0, {0, 60, 0});
        other.Init(2, {30, 60, 30});
    }
    void TearDown() override { particleManager.Reset(); }

    // Standing on the ground: the fall from the start point is over.
    void Land(Wizard& w) {
        // The limit of 200 keeps a wizard who does not settle from hanging the run. Height alone
        // is not enough to stop on, since the fall speed may not be zero yet.
        for (int i = 0; i < 200; ++i) {
            w.Update();
            physics.Step();
            if (w.heightAboveGround == 0 && w.fallSpeed == 0) break;
        }
        // A failure here returns from Land only, so the calling test goes on with a wizard still
        // in the air.
        ASSERT_EQ(w.heightAboveGround, 0.0f);
    }
    // With no terrain the ground stays where the test puts it.
    void GroundAt(float height) {
        // Affects only the wizard member's ground, but takes the land away from both. The tests
        // that also call Reset do so first, then set the ground.
        arena.land = nullptr;
        wizard.groundHeight = height;
    }
    // Uses Body() without a check, so it is only for a wizard that has one. It reads nextPosition,
    // where a move made by Update shows before physics.Step.
    Vector3 Point() const { return wizard.Body()->nextPosition; }

    // The world is declared before the wizards, who point into it, and so is destroyed after them.
    PhysicsSystem physics;
    CLand land;
    CSea sea;
    Arena arena;
    Wizard wizard, other;
    std::vector<SpellLaunch> launches;
    bool spellActive = true;
};

} // namespace

TEST_F(WizardTest, StartsStandingAtHalfPowerAndFallsOntoTheGround) {
    EXPECT_TRUE(wizard.alive);
    EXPECT_EQ(wizard.selectedSpell, kFlood);
    for (float p : wizard.power) EXPECT_EQ(p, 0.5f);
    EXPECT_EQ(wizard.actions.actionCount, 10);
    EXPECT_STREQ(wizard.actions.actions[Wizard::kWalkCast].name, "walkCast");
    EXPECT_FLOAT_EQ(wizard.actions.fps, 30.0f);
    ASSERT_NE(wizard.Body(), nullptr);
    EXPECT_EQ(wizard.Body()->childCount, 3);
    Land(wizard);
    EXPECT_NEAR(wizard.FeetHeight(), kGround, 1e-3);
    EXPECT_FLOAT_EQ(wizard.groundHeight, kGround);
    // The drop from 60 to 40 must cost no health.
    EXPECT_EQ(wizard.health, 1.0f);
    EXPECT_EQ(wizard.Side(), 0);
    EXPECT_EQ(other.Side(), 1);
}

TEST_F(WizardTest, RechargesEachSpellAtItsOwnRateUpToFull) {
    wizard.Update();
    const float rates[4] = {0.003f, 0.0005f, 0.04f, 0.00021f};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(wizard.power[i], 0.5f + rates[i]) << i;
    // With the update above this makes 21. At 0.04 an update, power passes 1.0 on the 13th, so the
    // exact 1.0 below shows the cap and not a lucky sum.
    for (int i = 0; i < 20; ++i) wizard.Update();
    EXPECT_EQ(wizard.power[kFireball], 1.0f);
}

TEST_F(WizardTest, CastNeedsExactlyFullPowerButAlwaysPlaysTheGesture) {
    wizard.selectedSpell = kFireball;
    // Just short of full: the cast is refused and takes no lock, yet the gesture still starts.
    wizard.power[kFireball] = 0.999f;
    EXPECT_FALSE(wizard.Cast({0, 40, 50}, false));
    EXPECT_EQ(wizard.actions.current, Wizard::kCast);
    EXPECT_FALSE(wizard.castPending);
    EXPECT_EQ(wizard.lockCount, 0);
    // One frame later the power is full, and once the gesture has run out
    // into standing the cast is taken.
    wizard.Update();
    // 0.999 + 0.04 would be 1.039, so this too is the capped value.
    EXPECT_EQ(wizard.power[kFireball], 1.0f);
    EXPECT_FALSE(wizard.Cast({0, 40, 50}, false)); // still gesturing
    wizard.actions.SetCurrent(Wizard::kStand);
    EXPECT_TRUE(wizard.Cast({0, 40, 50}, false));
    EXPECT_TRUE(wizard.castPending);
    EXPECT_EQ(wizard.lockCount, 1);
    // Forcing skips the power check but not castPending.
    EXPECT_FALSE(wizard.Cast({0, 40, 50}, true)); // one cast at a time, even forced
    // A forced cast needs no power, but a dead wizard casts nothing.
    other.power[kFlood] = 0.0f;
    EXPECT_TRUE(other.Cast({0, 0, 0}, true));
    wizard.Die(false);
    // Clears the other grounds for refusal, the gesture and the pending cast, so only being dead
    // is left to stop the forced cast.
    wizard.actions.SetCurrent(Wizard::kStand);
    wizard.castPending = false;
    EXPECT_FALSE(wizard.Cast({0, 40, 50}, true));
}

TEST_F(WizardTest, AForcedCastAtAPointTooFarToAimAtKeepsItsFacing) {
    // Found by fuzzing records from the network: a finite target whose
    // distance overflows gave a facing that was not a number.
    wizard.targetHeading = 30.0f;
    // Both x values fit in a float, but their difference of 6e38 does not and becomes infinite.
    // The cast is still accepted; only the turn toward the target is dropped.
    wizard.Body()->SetPosition({3e38f, 40, 0});
    EXPECT_TRUE(wizard.Cast({-3e38f, 40, 0}, true));
    EXPECT_EQ(wizard.targetHeading, 30.0f);
}

// Sets the animation frame by hand on either side of the launch frame instead of playing the
// gesture. The third case repeats the first with a launcher that answers false, to separate
// launching from paying.
TEST_F(WizardTest, TheSpellLeavesAtTheLaunchFrameOfEachGesture) {
    struct Case {
        int gesture;
        int launchFrame;
        bool active; // what the launcher answers
    };
    for (const Case& c : {Case{Wizard::kCast, 5, true}, Case{Wizard::kWalkCast, 7, true},
                          Case{Wizard::kCast, 5, false}}) {
        SCOPED_TRACE(c.gesture);
        launches.clear();
        spellActive = c.active;
        // Clears what the previous case left, so the cases do not depend on their order.
        wizard.Reset();
        wizard.selectedSpell = kQuicksand;
        wizard.power[kQuicksand] = 1.0f;
        // A second spell below full power, to show that casting spends only the selected one.
        wizard.power[kTornado] = 0.7f;
        wizard.actions.SetCurrent(Wizard::kWalk);
        ASSERT_TRUE(wizard.Cast({10, 40, 60}, false));
        // The action under way at the time of the cast is kept here and is requested again once
        // the spell has left.
        EXPECT_EQ(wizard.deferredAction, Wizard::kWalk);
        wizard.actions.SetCurrent(c.gesture);
        // One frame short of the launch frame, where nothing may leave yet.
        wizard.actions.frameOffset = c.launchFrame - 1;
        wizard.Update();
        EXPECT_TRUE(launches.empty());
        wizard.actions.frameOffset = c.launchFrame;
        wizard.Update();
        ASSERT_EQ(launches.size(), 1u);
        EXPECT_EQ(launches[0].spell, kQuicksand);
        EXPECT_EQ(launches[0].target.z, 60.0f);
        EXPECT_EQ(launches[0].caster, &wizard);
        EXPECT_EQ(launches[0].opponent, &other);
        EXPECT_FALSE(wizard.castPending);
        EXPECT_EQ(wizard.lockCount, 0);
        EXPECT_EQ(wizard.actions.requested, Wizard::kWalk);
        // Only an active spell spends its power (the update then recharges
        // it from 0); the others keep theirs.
        EXPECT_FLOAT_EQ(wizard.power[kQuicksand], c.active ? 0.003f : 1.0f);
        // Two updates have run, so 0.7 becomes 0.701 whatever the launcher answered.
        EXPECT_FLOAT_EQ(wizard.power[kTornado], 0.7f + 2 * 0.0005f);
        // The cast is no longer pending, so a further update must not launch it a second time.
        wizard.Update();
        EXPECT_EQ(launches.size(), 1u);
    }
    EXPECT_EQ(logged.front(), "cast 0 0");
}

// Turning and walking are decided in the same update, with the heading error taken before the
// turn. On frame 7 the error is 90 - 30 = 60, not below the limit; on frame 8 it is 55, and the
// first step is taken.
TEST_F(WizardTest, TurnsFiveDegreesAFrameAndWalksOnlyWithinSixtyOfItsTarget) {
    Land(wizard);
    wizard.actions.SetCurrent(Wizard::kWalk);
    wizard.SetTargetHeading(90);
    // Frame k turns from 5(k - 1) degrees; the error before turning decides.
    for (int frame = 1; frame <= 20; ++frame) {
        const float x = Point().x;
        wizard.Update();
        physics.Step();
        // 18 x 5 = 90, so from frame 18 on the heading must stay put and not overshoot.
        const float expected = frame < 18 ? 5.0f * frame : 90.0f;
        EXPECT_FLOAT_EQ(wizard.heading, expected) << frame;
        const bool walked = Point().x > x;
        EXPECT_EQ(walked, 90.0f - 5.0f * (frame - 1) < 60.0f) << frame;
    }
    // Walking pace along +x once facing it.
    const float x = Point().x;
    wizard.Update();
    EXPECT_NEAR(Point().x - x, 0.42f, 1e-4);
}

TEST_F(WizardTest, QuicksandDrownsAtDepthOneAndSinksNoDeeperThanTheCap) {
    Land(wizard);
    float lastDamage = 0.0f;
    int updates = 0;
    // The count limit ends the loop if the wizard does not die, and the check on updates then
    // fails.
    while (wizard.alive && updates < 1000) {
        const float before = wizard.health;
        wizard.SinkInQuicksand(0.0027f);
        // A repeat before the next Update must add neither depth nor damage; otherwise two patches
        // of quicksand would sink him twice as fast.
        wizard.SinkInQuicksand(0.0027f); // once per update only
        ++updates;
        // Drowning sets health to 0 at once, so the last loss does not follow the depth formula
        // and is left out.
        if (!wizard.alive) break;
        const float damage = before - wizard.health;
        EXPECT_NEAR(damage, wizard.sinkDepth * 0.002f, 1e-6) << updates;
        EXPECT_GT(damage, lastDamage);
        lastDamage = damage;
        wizard.Update();
        physics.Step();
    }
    // 370 x 0.0027 = 0.999 and 371 x 0.0027 = 1.0017. The damage up to then adds up to only about
    // 0.37, so it is the depth that kills and not lost health.
    EXPECT_EQ(updates, 371); // 371 x 0.0027 is the first depth past 1.0
    EXPECT_GE(wizard.sinkDepth, 1.0f);
    EXPECT_TRUE(wizard.drowned);
    EXPECT_EQ(wizard.health, 0.0f);
    EXPECT_EQ(wizard.actions.current, Wizard::kDrown);
    // The dead go on sinking, down to the cap.
    for (int i = 0; i < 400; ++i) {
        wizard.SinkInQuicksand(0.0027f);
        wizard.Update();
        physics.Step();
    }
    // Another 400 calls would reach about 2.08 without the cap.
    EXPECT_FLOAT_EQ(wizard.sinkDepth, 1.62f);
    // A depth of 1 lowers the feet by 7 units, so 1.62 puts them 11.34 below the ground, at 28.66.
    EXPECT_NEAR(wizard.FeetHeight(), kGround - 1.62f * 7.0f, 1e-3);
    // The line ends in 1 for a drowning; the ordinary death in RequestsWaitForTheCastToRelease
    // ends in 0.
    EXPECT_EQ(logged.back(), "death 0 1");
}

TEST_F(WizardTest, OutOfQuicksandTheBodyRisesBackAndWalkingHelps) {
    wizard.sinkDepth = 0.5f;
    wizard.Update();
    // The rise is 0.1 an update once no quicksand call has come in.
    EXPECT_FLOAT_EQ(wizard.sinkDepth, 0.4f);
    wizard.actions.SetCurrent(Wizard::kWalkToStand);
    wizard.Update(); // 0.15 x (1 - sqrt 0.4) of walking, then the rise
    // The walking part is only about 0.00008, hence a tolerance as tight as 1e-6: a looser one
    // would pass without it.
    EXPECT_NEAR(wizard.sinkDepth, 0.3f - 0.15f * (1 - std::sqrt(0.4f)) * 0.0015f, 1e-6);
}

TEST_F(WizardTest, WaterOverTheBodyHurtsSlowlyWithTheOrdinaryDeath) {
    const float water = sea.GetHeight(0, 0);
    // The offsets are heights above the water. Level with the surface counts as under water, and
    // 0.01 above it does not.
    for (float above : {-1.0f, 0.0f, 0.01f}) {
        SCOPED_TRACE(above);
        wizard.Reset();
        // Puts the ground far below, so that it does not interfere with a body placed at the water
        // line.
        GroundAt(-100.0f);
        wizard.Body()->nextPosition.y = water + above;
        wizard.Update();
        EXPECT_FLOAT_EQ(wizard.health, above <= 0 ? 1.0f - 0.003f : 1.0f);
    }
    // Less than the 0.003 that one update under water costs, so the next update is fatal.
    wizard.health = 0.002f;
    wizard.Body()->nextPosition.y = water;
    wizard.Update();
    EXPECT_FALSE(wizard.alive);
    EXPECT_FALSE(wizard.drowned);
    EXPECT_EQ(wizard.actions.requested, Wizard::kDead);
}

TEST_F(WizardTest, ADampedBodyNearTheGroundAndALighterOneAboveIt) {
    for (float height : {0.5f, 1.99f, 2.01f, 4.0f}) {
        wizard.Reset();
        GroundAt(kGround);
        PhysicsObject& body = *wizard.Body();
        // BottomOffset depends on where the child objects are, so they are brought up to date
        // before it is read, and again after the body is moved.
        body.UpdateChildren();
        const float standY = kGround - body.BottomOffset();
        body.nextPosition.y = standY + height + 0.02f; // one frame of gravity above
        body.UpdateChildren();
        wizard.Update();
        EXPECT_NEAR(wizard.heightAboveGround, height, 1e-4);
        // 1.99 and 2.01 lie either side of the limit of 2, where the damping changes.
        EXPECT_EQ(body.damping, height < 2.0f ? 0.97f : 0.983f) << height;
    }
}

TEST_F(WizardTest, RequestsWaitForTheCastToRelease) {
    wizard.power[kFlood] = 1.0f;
    ASSERT_TRUE(wizard.Cast({0, 0, 100}, false));
    wizard.StartWalking();
    // The pending cast holds the lock, so the request replaces the deferred action instead of
    // starting. The turn below is refused outright, not deferred.
    EXPECT_EQ(wizard.deferredAction, Wizard::kWalk);
    wizard.SetTargetHeading(45);
    EXPECT_NE(wizard.targetHeading, 45.0f);
    // Killed mid-cast: the death waits in the deferred action.
    wizard.Damage(2.0f, false);
    EXPECT_FALSE(wizard.alive);
    EXPECT_EQ(wizard.deferredAction, Wizard::kDead);
    // One lock is from the cast, the other from the death.
    EXPECT_EQ(wizard.lockCount, 2);
    wizard.Damage(0.5f, false); // the dead take no more
    wizard.Heal(0.5f);
    EXPECT_EQ(wizard.health, 0.0f);
    // The hit line gives health before it is held at zero: 1.0 - 2.0 = -1.0. The later damage and
    // healing add no line, so the dead are left out of the log as well.
    EXPECT_EQ(logged, (std::vector<std::string>{"hit 0 -1.0000", "death 0 0"}));
}

TEST_F(WizardTest, HealingIsCappedAndRemoteWizardsTakeNoLocalDamage) {
    wizard.health = 0.8f;
    // 0.8 + 0.3333 would be 1.1333; the cap makes it exactly 1.
    wizard.Heal(0.3333f);
    EXPECT_EQ(wizard.health, 1.0f);
    wizard.remoteControlled = true;
    wizard.Damage(0.5f, false);
    EXPECT_EQ(wizard.health, 1.0f);
}

TEST_F(WizardTest, FlamesBurnOutAfterTheirOwnTimesAndTheBurningEndsAfterTheLast) {
    Land(wizard);
    wizard.StartBurning();
    ASSERT_TRUE(wizard.burning);
    double longest = 0.0;
    for (const FlameSlot& flame : wizard.flames) {
        ASSERT_NE(flame.fire, nullptr);
        EXPECT_FLOAT_EQ(flame.fire->lift, 0.015f);
        EXPECT_FLOAT_EQ(flame.fire->rate, 100.0f);
        // StartBurning ran one flame update: a frame unit is gone.
        const double life = flame.timeLeft + 1.0;
        EXPECT_GE(life, 400.0);
        EXPECT_LE(life, 1093.0);
        // Lifetimes go in steps of 7 from 400, and the top value is 400 + 99 x 7 = 1093.
        EXPECT_EQ(int(life - 400) % 7, 0);
        if (life > longest) longest = life;
    }
    // Kept aside to check that a second StartBurning replaces nothing, and to ask the same fires
    // at the end whether they stopped emitting.
    ParticleFire* fires[3] = {wizard.flames[0].fire, wizard.flames[1].fire, wizard.flames[2].fire};
    wizard.StartBurning(); // already burning: nothing new
    EXPECT_EQ(wizard.flames[0].fire, fires[0]);
    // For a longest life of 400, time runs out on update 399, the flame goes out on 400 and
    // burning ends on 401. The longest possible case takes 1094 updates, well within the limit of
    // 2000.
    int frames = 0;
    while (wizard.burning && frames < 2000) {
        wizard.Update();
        ++frames;
    }
    // The longest flame's time runs out on update `longest - 1`, it goes out
    // on the next, and the burning ends one update after that.
    EXPECT_EQ(frames, int(longest) + 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(wizard.flames[i].active);
        EXPECT_FALSE(fires[i]->emitting);
    }
}

TEST_F(WizardTest, AFullPhysicsPoolLeavesAWizardWithoutABodyThatNothingTouches) {
    PhysicsSystem full;
    // Takes all the places in the pool, so the AddObject for the wizard's new body must fail.
    for (int i = 0; i < MAX_PHYSICS_OBJECTS; ++i) full.AddObject(float(i), 0, 0, 1);
    arena.physics = &full;
    wizard.ResetWithNewBody({0, 60, 0});
    EXPECT_EQ(wizard.Body(), nullptr);
    wizard.power[kFlood] = 1.0f;
    EXPECT_TRUE(wizard.Cast({0, 0, 10}, false));
    // Sets up a pending cast, walking and burning together, so the updates below run those paths
    // with a null body. Getting through them without a crash is most of the test.
    wizard.actions.frameOffset = 5;
    wizard.actions.SetCurrent(Wizard::kWalk);
    wizard.StartBurning();
    for (int i = 0; i < 10; ++i) wizard.Update();
    wizard.Respawn({0, 60, 0});
    EXPECT_EQ(wizard.FeetHeight(), 0.0f);
    // Respawn asked for a body again, and the full pool must be left as it was.
    EXPECT_EQ(full.count, MAX_PHYSICS_OBJECTS);
}

namespace {

class WizardDrawing : public GLTest {};

} // namespace

TEST_F(WizardDrawing, TheSecondWizardWearsTheOtherRobeAndGivesTheTexturesBack) {
    B3D model;
    ASSERT_TRUE(model.Load((std::string(VESK_DATA_DIR) + "/objects/wizard.b3d").c_str()));
    model.ScalePositions(0.05f);
    // Remembers the model's own texture pointers, to compare once both wizards have been drawn.
    Texture* const table[3] = {model.textures[0], model.textures[1], model.textures[2]};
    PhysicsSystem physics;
    Arena arena;
    arena.physics = &physics;
    Wizard wizards[2];
    for (int i = 0; i < 2; ++i) {
        wizards[i].arena = &arena;
        // Both wizards share one model, so a robe texture left in its table by one would show on
        // the other.
        wizards[i].actions.model = &model;
        wizards[i].Init(i == 0 ? 0 : 2, {0, 5.2f, 0}); // feet on y 0
    }
    LookAtModelFront();
    // Clears the picture and sets plain white first, so the sampled pixel depends only on the
    // wizard drawn and not on the call before.
    auto skirt = [&](Wizard& w) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        w.Draw();
        return Pixel(326, 240);
    };
    const auto red = skirt(wizards[0]);
    EXPECT_GT(red[0], 2 * red[2]);
    const auto blue = skirt(wizards[1]);
    EXPECT_GT(blue[2], 2 * blue[0]);
    for (int t = 0; t < 3; ++t) EXPECT_EQ(model.textures[t], table[t]) << t;
    // Drawing the first wizard again after the second must give the same pixel, which a robe left
    // swapped would change.
    EXPECT_EQ(skirt(wizards[0]), red);
    // The front ambient material goes with the drawing.
    GLfloat ambient[4];
    glGetMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    EXPECT_NE(ambient[0], 0.4f);
}
