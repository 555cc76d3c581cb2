// The tornado on the island: who it catches and how hard, where it wanders,
// and its end over deep water.
#include "spells/tornado_spell.h"

#include "math/frame_time.h"
#include "models/wizard.h"
#include "particles/particle_tornado.h"
#include "platform/audio.h"
#include "spells/hazard.h"
#include "support/spell_arena.h"
#include "world/land.h"
#include "world/sea.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Open ground south-west of the centre.
constexpr float kFootX = -60.0f, kFootZ = -40.0f;
constexpr float kDegrees = 57.2957795f;

// Runs each test in the spell arena with wizards[0] as the caster and wizards[1] as the one
// caught. A test either raises a tornado into the spell list, or builds one on the stack and calls
// update itself.
class TornadoTest : public SpellArenaTest {
protected:
    void SetUp() override {
        SpellArenaTest::SetUp();
        if (HasFatalFailure()) return;
        // The caster far off unless a test brings it in.
        Away(caster());
    }
    Wizard& caster() { return *wizards[0]; }
    Wizard& victim() { return *wizards[1]; }
    void Away(Wizard& w) { Put(w, {kFootX + 250.0f, 100.0f, kFootZ}); }
    // Clears the velocity as well, so what a test reads after Pull comes from that pull alone.
    void Put(Wizard& w, const Vector3& at) {
        w.Body()->SetPosition(at);
        w.Body()->UpdateChildren();
        w.Body()->velocity = {0, 0, 0};
    }
    // The list gets the spell and nothing here deletes it. The pointer must not be used after the
    // update that ends the spell and drops it from the list.
    TornadoSpell* Raise(const Vector3& at) {
        auto* tornado = new TornadoSpell(*arena, at, &caster(), &victim());
        spells->Add(tornado);
        return tornado;
    }
    // The angle of (x, z) about the tornado, in degrees like a heading.
    static float Yaw(const Vector3& v) { return std::atan2(v.x, v.z) * kDegrees; }
};

} // namespace

TEST_F(TornadoTest, CatchesWithinAHundredUnitsAndDrawsIn) {
    TornadoSpell* tornado = Raise(OnGround(kFootX, kFootZ));
    const Vector3 foot = tornado->position;
    struct Case {
        float distance;
        bool caught;
    };
    // The bound is strict: at exactly 100 units nothing may change, at 99 the full effect is
    // expected.
    for (const Case& c :
         {Case{100.0f, false}, Case{150.0f, false}, Case{99.0f, true}, Case{30.0f, true}}) {
        SCOPED_TRACE(c.distance);
        victim().Reset();
        victim().targetHeading = 0.0f;
        // Starts above zero so that one pull's lift out of the sand, 0.1, can be seen.
        victim().sinkDepth = 0.5f;
        Put(victim(), {foot.x + c.distance, foot.y, foot.z});
        tornado->Pull(victim(), 1.0f);
        const Vector3 v = victim().Body()->velocity;
        if (!c.caught) {
            EXPECT_EQ(victim().fallSpeed, 0.0f);
            EXPECT_EQ(victim().targetHeading, 0.0f);
            EXPECT_EQ(victim().sinkDepth, 0.5f);
            EXPECT_EQ(v.x, 0.0f);
            EXPECT_EQ(v.z, 0.0f);
            continue;
        }
        // The pull falls with the square of the distance: at 30 units s is 1/900, which gives a
        // fallSpeed of -0.0278 and a turn of 3.333 degrees.
        const float s = 1.0f / (c.distance * c.distance);
        EXPECT_FLOAT_EQ(victim().fallSpeed, -s * 25.0f) << "lifted";
        EXPECT_FLOAT_EQ(victim().sinkDepth, 0.4f) << "pulled out of quicksand";
        EXPECT_NEAR(victim().targetHeading, 3000.0f * s, 1e-4) << "turned with the wind";
        EXPECT_EQ(v.y, 0.0f);
        // One step along the velocity brings it a unit nearer.
        const float x = foot.x + c.distance + v.x - foot.x, z = v.z;
        EXPECT_NEAR(std::sqrt(x * x + z * z), c.distance - 1.0f, 1e-3) << "drawn in";
    }
}

// The turn is 3000 / distance squared with a ceiling of 10 degrees: 30 units gives 3.333, while 10
// units would give 30 and 4 units 187.5, so both stop at 10. The draw is one unit, except at 4
// units, where it is 0.8 and leaves 3.2.
TEST_F(TornadoTest, SpinsTenDegreesAtTenUnitsAndAThirdOfThatAtThirty) {
    TornadoSpell* tornado = Raise(OnGround(kFootX, kFootZ));
    const Vector3 foot = tornado->position;
    struct Case {
        float distance;
        float spin;   // degrees
        float radius; // after the draw
    };
    for (const Case& c :
         {Case{4.0f, 10.0f, 3.2f}, Case{10.0f, 10.0f, 9.0f}, Case{30.0f, 3.3333f, 29.0f},
          Case{60.0f, 0.8333f, 59.0f}, Case{90.0f, 0.3704f, 89.0f}}) {
        SCOPED_TRACE(c.distance);
        victim().targetHeading = 0.0f;
        Put(victim(), {foot.x + c.distance, foot.y, foot.z});
        tornado->Pull(victim(), 1.0f);
        const Vector3 v = victim().Body()->velocity;
        const Vector3 after = {c.distance + v.x, 0.0f, v.z};
        EXPECT_NEAR(victim().targetHeading, c.spin, 1e-3);
        // From due east (yaw 90) it turns toward larger yaw, as headings turn.
        EXPECT_NEAR(Yaw(after) - 90.0f, c.spin, 1e-3);
        EXPECT_NEAR(std::sqrt(after.x * after.x + after.z * after.z), c.radius, 1e-3);
    }
}

// The spin goes with the cube of the strength k: halfway through the build-up, at update 250, k is
// 0.5 and 3.3333 * 0.125 = 0.41667. The marks up to 150 expect 0.01 rather than 0.
TEST_F(TornadoTest, ItsStrengthBuildsFromOneFiftyToThreeFiftyAndStopsAtEightHundred) {
    TornadoSpell* tornado = Raise(OnGround(kFootX, kFootZ));
    tornado->wanderCountdown = 1e9; // stays where it was raised
    const Vector3 foot = tornado->position;
    // Update -> the spin of a wizard 30 units away: 3000 k^3 / 900.
    struct Mark {
        int update;
        float spin;
    };
    const Mark marks[] = {{100, 0.01f},   {150, 0.01f},   {250, 0.41667f},
                          {350, 3.3333f}, {799, 3.3333f}, {800, 0.0f}};
    int next = 0;
    for (int n = 1; n <= 800; ++n) {
        // Placed afresh with the heading zeroed, since the last update has moved and turned the
        // victim; the heading then holds one update's spin.
        Put(victim(), {foot.x + 30.0f, foot.y, foot.z});
        victim().targetHeading = 0.0f;
        Frame(false);
        // The last mark is the loop's last update, so marks[next] is not read after next has
        // passed the end.
        if (n == marks[next].update) {
            EXPECT_NEAR(victim().targetHeading, marks[next].spin, 1e-3) << n;
            ++next;
        }
        EXPECT_EQ(waveFactorTarget, n <= 50 ? 1.0f : 1.8f) << n;
        // The funnel is let go once the pulling is over.
        if (n >= 799) {
            EXPECT_EQ(tornado->funnel == nullptr, n == 800) << n;
        }
    }
    EXPECT_EQ(next, int(std::size(marks)));
    // A report each update of the first 800 centiseconds, where it stood.
    ASSERT_EQ(hazards.size(), 799u);
    EXPECT_EQ(hazards[0].type, kHazardTornado);
    EXPECT_EQ(hazards[0].position.x, foot.x);
    // The spell stays in the list without a funnel through update 1000 and leaves it in 1001.
    for (int n = 801; n <= 1000; ++n) Frame(false);
    ASSERT_EQ(spells->count, 1);
    Frame(false);
    EXPECT_EQ(spells->count, 0) << "ends in the update past 1000";
    EXPECT_EQ(waveFactorTarget, 1.0f);
}

// The wander is (cos, sin) of the heading times 0.15: 90 taken as radians gives -0.0672 and
// 0.1341. It is chosen in update 50, which already moves the tornado, and again 400 updates later,
// in 450.
TEST_F(TornadoTest, StandsStillUntilFiftyThenWandersAlongTheCastersHeadingAsRadians) {
    struct Case {
        float heading; // degrees, used as radians
        float x, z;    // the wander, units per centisecond
    };
    for (const Case& c : {Case{0.0f, 0.15f, 0.0f}, Case{90.0f, -0.067211f, 0.134099f},
                          Case{-45.0f, 0.078798f, -0.127636f}}) {
        SCOPED_TRACE(c.heading);
        caster().heading = c.heading;
        TornadoSpell tornado(*arena, OnGround(kFootX, kFootZ), &caster(), &victim());
        const Vector3 start = tornado.position;
        for (int n = 1; n <= 49; ++n) {
            tornado.update();
            ASSERT_EQ(tornado.position.x, start.x) << n;
            ASSERT_EQ(tornado.position.z, start.z) << n;
        }
        tornado.update();
        EXPECT_NEAR(tornado.wanderX, c.x, 1e-5);
        EXPECT_NEAR(tornado.wanderZ, c.z, 1e-5);
        EXPECT_NEAR(tornado.position.x, start.x + c.x, 1e-4);
        EXPECT_NEAR(tornado.position.z, start.z + c.z, 1e-4);
        EXPECT_EQ(tornado.position.y, Ground(tornado.position.x, tornado.position.z));
        EXPECT_EQ(tornado.funnel->emitterPosition.x, tornado.position.x);
        // The caster turning changes the path only at the next choice.
        caster().heading = c.heading + 1.0f;
        for (int n = 51; n <= 449; ++n) tornado.update();
        EXPECT_NEAR(tornado.wanderX, c.x, 1e-5);
        tornado.update();
        EXPECT_NEAR(tornado.wanderX, std::cos(c.heading + 1.0f) * 0.15f, 1e-5);
    }
}

TEST_F(TornadoTest, DeepWaterEndsItAtOnce) {
    LoadDuelSounds();
    // Raised over the sea: more than 8 below the surface on its first update.
    {
        TornadoSpell tornado(*arena, OnGround(-195.0f, 0.0f), &caster(), &victim());
        // Kept aside because the spell clears its own pointer when it lets the funnel go.
        ParticleTornado* funnel = tornado.funnel;
        tornado.update();
        EXPECT_FALSE(tornado.active);
        EXPECT_EQ(tornado.clock, 2801.0);
        EXPECT_EQ(tornado.funnel, nullptr);
        EXPECT_FALSE(funnel->emitting);
        // The late fade loses 0.25 per 100 updates from 0.8 at 800; carried on to a clock of 2801
        // it would be about -4.2, so the volume has to stop at zero.
        EXPECT_EQ(tornado.windSound.volume, 0.0f) << "silent, not below";
    }
    // Raised on the beach and blown west into the sea.
    caster().heading = 3.14159265f; // radians: due west
    TornadoSpell tornado(*arena, OnGround(-150.0f, 0.0f), &caster(), &victim());
    int updates = 0;
    while (tornado.active && updates < 800) {
        const Vector3 before = tornado.position;
        // Checked before each update: together with the check after the loop it shows that the
        // tornado ends in the very update that takes it more than 8 below the surface.
        EXPECT_FALSE(sea->GetHeight(before.x, before.z) - 8.0f > before.y) << updates;
        tornado.update();
        ++updates;
    }
    EXPECT_FALSE(tornado.active);
    EXPECT_LT(updates, 800);
    const Vector3 end = tornado.position;
    EXPECT_GT(sea->GetHeight(end.x, end.z) - 8.0f, end.y);
    EXPECT_LT(end.x, -150.0f);
}

TEST_F(TornadoTest, TheLiftHoldsAtMinusPointFourAndTheWizardRises) {
    TornadoSpell* tornado = Raise(OnGround(kFootX, kFootZ));
    tornado->wanderCountdown = 1e9;
    tornado->clock = 400.0; // at full strength
    Stand(victim(), kFootX + 5.0f, kFootZ);
    const float ground = victim().FeetHeight();
    bool overBefore = false;
    for (int n = 0; n < 40; ++n) {
        Frame();
        // Negative fallSpeed is upward. One update may pass -0.4, but the next must be back within
        // it.
        const bool over = victim().fallSpeed < -0.4f;
        EXPECT_FALSE(over && overBefore) << "two updates beyond the limit at " << n;
        overBefore = over;
    }
    EXPECT_GT(victim().FeetHeight(), ground + 5.0f);
}

TEST_F(TornadoTest, TheWindFadesInOutAndStopsWithTheSpell) {
    LoadDuelSounds();
    TornadoSpell* tornado = Raise(OnGround(kFootX, kFootZ));
    tornado->wanderCountdown = 1e9;
    // Noted now because the spell is gone when the voice is checked at the end.
    const int voice = tornado->windSound.buffer;
    EXPECT_TRUE(tornado->windSound.looping);
    EXPECT_EQ(tornado->windSound.volume, 0.0f);
    struct Mark {
        int update;
        float volume;
    };
    // The volume rises by 1/60 an update, so 30 gives 0.5, and it stands at 49/60 both at 49 and
    // at 500. From 0.8 at 800 it drops 0.25 per 100 updates, to 0.3 at 1000.
    const Mark marks[] = {{30, 0.5f},  {49, 49.0f / 60}, {500, 49.0f / 60},
                          {800, 0.8f}, {900, 0.55f},     {1000, 0.3f}};
    int next = 0;
    for (int n = 1; n <= 1000; ++n) {
        Frame(false);
        if (n == marks[next].update) {
            EXPECT_NEAR(tornado->windSound.volume, marks[next].volume, 1e-4) << n;
            ++next;
        }
    }
    EXPECT_TRUE(AudioBufferPlaying(voice));
    // Update 1001 ends the spell with the volume still near 0.3, so the voice has to be stopped,
    // not left to fade.
    Frame(false);
    EXPECT_EQ(spells->count, 0);
    EXPECT_FALSE(AudioBufferPlaying(voice));
}
