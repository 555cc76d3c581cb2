// The computer player on a small island: its pace and aim by skill, the
// ranges that pick a spell, its answers to hazard reports, the way it turns
// from water and zones, how its goals end, and its stop when a wizard dies.
#include "math/random_generator.h"
#include "players/ai_player.h"

#include "math/frame_time.h"
#include "media/image.h"
#include "models/arena.h"
#include "models/wizard.h"
#include "physics/physics_system.h"
#include "platform/message_box.h"
#include "spells/hazard.h"
#include "support/allocation_counter.h"
#include "world/land.h"
#include "world/sea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

namespace {

// The terrain's columns west of x = -53 lie at 0, under the untouched sea
// (19.3 units); the rest is a plateau 40 units high (170 in the picture).
constexpr float kShoreX = -53.0f;

// Two wizards on a 400 x 400 island with a sea along its west side, the
// computer steering wizard 0.
class AIPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetMessageBoxesLogOnly(true);
        SetSpeedmod(1.0);
        SeedDuelRandom(1);
        CImage heights;
        ASSERT_TRUE(heights.Allocate(65, 65, 1));
        for (int r = 0; r < 65; ++r)
            for (int c = 0; c < 65; ++c)
                heights.GetData()[r * 65 + c] = (c - 32) * 6.25f < kShoreX ? 0 : 170;
        ASSERT_TRUE(land.heightmap.BuildFromImage(heights));
        arena.land = &land;
        arena.sea = &sea;
        arena.physics = &physics;
        for (int i = 0; i < 2; ++i) {
            arena.wizards[i] = &wizards[i];
            wizards[i].arena = &arena;
            wizards[i].opponent = &wizards[1 - i];
        }
        wizards[0].Init(0, {0, 50, 0});
        wizards[1].Init(2, {0, 50, 100});
        computer.wizard = &wizards[0];
    }

    void Place(int side, float x, float z) { wizards[side].Body()->SetPosition({x, 50, z}); }
    Wizard& own() { return wizards[0]; }
    Vector3 OwnPosition() { return own().Body()->position; }
    // The computer free to decide and cast this update, its wizard standing
    // and no earlier steering to find it stuck against.
    void Free() {
        own().Reset();
        own().actions.SetCurrent(Wizard::kStand);
        computer.goalPriority = 0.0f;
        computer.goalDistance = 0.0f;
    }

    CLand land;
    CSea sea;
    PhysicsSystem physics;
    Arena arena;
    Wizard wizards[2];
    AIPlayer computer;
};

} // namespace

TEST_F(AIPlayerTest, ItIsMadeReadyToPlayAtSkillOne) {
    EXPECT_EQ(computer.kind(), 1);
    EXPECT_EQ(computer.skill, 1.0f);
    EXPECT_EQ(computer.castTimer, 100.0f);
    EXPECT_EQ(computer.castInterval, 100.0f);
    EXPECT_EQ(computer.decisionTimer, 0.0);
    EXPECT_EQ(computer.goalPriority, 0.0f);
    EXPECT_EQ(computer.goalDirection.x, 1.0f);
    EXPECT_EQ(computer.mood, AIPlayer::kWander);
    EXPECT_FALSE(computer.active);
}

// Skill sets the pace of deciding and casting and how often it notices
// quicksand; each case runs many draws of the dice.
TEST_F(AIPlayerTest, SkillSetsHowOftenItDecidesCastsAndNoticesQuicksand) {
    struct Case {
        float setting, skill, castInterval;
        double decisionInterval;
        double decisionShare; // of draws that wait the interval rather than 0
        double quicksandShare;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 100.0f, 150.0, 1.0, 1.0},   {0.1f, 0.1f, 1000.0f, 465.0, 0.1, 0.1},
        {0.0f, 0.1f, 1000.0f, 465.0, 0.1, 0.1}, // raised to the floor
        {-2.0f, 0.1f, 1000.0f, 465.0, 0.1, 0.1}, {NAN, 0.1f, 1000.0f, 465.0, 0.1, 0.1},
        {0.5f, 0.5f, 200.0f, 325.0, 0.5, 0.5},
    };
    // Enough draws that 0.03 is five standard deviations of a share.
    constexpr int kDraws = 8000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        computer.SetSkill(c.setting);
        EXPECT_EQ(computer.skill, c.skill);
        EXPECT_FLOAT_EQ(computer.castInterval, c.castInterval);

        std::set<double> intervals;
        int waited = 0, noticed = 0;
        for (int i = 0; i < kDraws; ++i) {
            Free();
            computer.castTimer = 1e6f;
            computer.decisionTimer = 0.0;
            computer.update();
            intervals.insert(std::round(computer.decisionTimer * 1000.0) / 1000.0);
            if (computer.decisionTimer > 0.0) ++waited;
            computer.hazardCount = 0;
            computer.ReportHazard(kHazardQuicksand, {0, 0, 60});
            if (computer.hazardCount == 1) ++noticed;
        }
        const std::set<double> expected = c.decisionShare == 1.0
                                              ? std::set<double>{c.decisionInterval}
                                              : std::set<double>{0.0, c.decisionInterval};
        EXPECT_EQ(intervals, expected);
        EXPECT_NEAR(double(waited) / kDraws, c.decisionShare, 0.03);
        EXPECT_NEAR(double(noticed) / kDraws, c.quicksandShare, 0.03);
    }
}

TEST_F(AIPlayerTest, AWeakerComputerMissesByUpToItsShareOfTwentyFiveUnits) {
    struct Case {
        float skill;
        double missShare;
        float widest;
    };
    const Case cases[] = {{1.0f, 0.0, 0.0f}, {0.1f, 0.8, 22.5f}, {0.5f, 0.4, 12.5f}};
    constexpr int kCasts = 2000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        computer.SetSkill(c.skill);
        int missed = 0;
        float widest = 0.0f;
        for (int i = 0; i < kCasts; ++i) {
            Free();
            own().power[kFireball] = 1.0f;
            computer.castTimer = -1.0f;
            computer.update();
            ASSERT_TRUE(own().castPending);
            const Vector3 at = wizards[1].Body()->position;
            const float dx = own().castTarget.x - at.x, dz = own().castTarget.z - at.z;
            EXPECT_EQ(own().castTarget.y, at.y);
            if (dx != 0.0f || dz != 0.0f) ++missed;
            widest = std::fmax(widest, std::fmax(std::fabs(dx), std::fabs(dz)));
        }
        EXPECT_NEAR(double(missed) / kCasts, c.missShare, 0.03);
        EXPECT_NEAR(widest, c.widest, 1e-4);
    }
}

TEST_F(AIPlayerTest, ItTriesACastOnlyOnceItsCastIntervalHasRunOut) {
    struct Case {
        float skill;
        int gap; // updates from one cast to the next, at speedmod 1
    };
    for (const Case& c : {Case{1.0f, 101}, Case{0.1f, 1001}}) {
        SCOPED_TRACE(c.skill);
        computer.SetSkill(c.skill);
        computer.castTimer = 0.0f;
        std::vector<int> casts;
        for (int frame = 0; frame < 2500; ++frame) {
            Free();
            own().power[kFireball] = 1.0f;
            computer.update();
            if (own().castPending) casts.push_back(frame);
        }
        ASSERT_GE(casts.size(), 2u);
        EXPECT_EQ(casts[0], 0);
        for (size_t i = 1; i < casts.size(); ++i) EXPECT_EQ(casts[i] - casts[i - 1], c.gap);
    }
}

// The first rule that fits picks the spell: flood, tornado, quicksand,
// fireball; each only at full power and within its range.
TEST_F(AIPlayerTest, TheDistanceToTheOpponentPicksTheSpell) {
    struct Case {
        std::vector<int> full;
        float distance;
        int spell; // -1: no cast
    };
    const Case cases[] = {
        {{kFireball}, 199.5f, kFireball},
        {{kFireball}, 200.0f, -1},
        {{kFireball}, 0.5f, kFireball},
        {{kQuicksand}, 150.0f, -1},
        {{kQuicksand}, 150.5f, kQuicksand},
        {{kQuicksand}, 199.5f, kQuicksand},
        {{kQuicksand}, 200.0f, -1},
        {{kTornado}, 160.0f, -1},
        {{kTornado}, 160.5f, kTornado},
        {{kTornado}, 249.5f, kTornado},
        {{kTornado}, 250.0f, -1},
        {{kQuicksand, kTornado, kFireball}, 180.0f, kTornado},
        {{kQuicksand, kTornado, kFireball}, 155.0f, kQuicksand},
        {{kQuicksand, kTornado, kFireball}, 100.0f, kFireball},
        {{}, 100.0f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Free();
        for (int spell : c.full) own().power[spell] = 1.0f;
        own().selectedSpell = kFlood;
        // Along x, the opponent's body higher: only the ground distance
        // counts.
        Place(0, 60.0f, 60.0f);
        wizards[1].Body()->SetPosition({60.0f - c.distance, 90.0f, 60.0f});
        computer.castTimer = -1.0f;
        computer.update();
        EXPECT_EQ(own().castPending, c.spell >= 0);
        if (c.spell >= 0) {
            EXPECT_EQ(own().selectedSpell, c.spell);
            EXPECT_EQ(computer.castTimer, computer.castInterval);
        } else {
            EXPECT_EQ(computer.castTimer, -2.0f);
        }
    }
}

TEST_F(AIPlayerTest, AFullFloodSendsItToHighGroundAndIsCastFromThereAtAnOpponentFarFromAny) {
    struct Case {
        float ownX, ownZ, theirX, theirZ;
        bool flood;
        GroundPoint highGround; // nearest to the computer
    };
    const Case cases[] = {
        {-9, 54, -150, -150, true, {-9, 4}},     // 50 from (-9, 4); they are 209 from it
        {-9, 54, 0, 0, false, {-9, 4}},          // they stand near high ground too
        {150, -150, 130, 160, false, {118, 52}}, // it is 204 from the nearest itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ownX);
        Free();
        own().power[kFlood] = 1.0f;
        Place(0, c.ownX, c.ownZ);
        Place(1, c.theirX, c.theirZ);
        computer.castTimer = -1.0f;
        computer.update();
        EXPECT_EQ(own().castPending, c.flood);
        if (c.flood) {
            EXPECT_EQ(own().selectedSpell, kFlood);
        }
        // The way to high ground is taken whether or not the flood is cast.
        EXPECT_EQ(computer.goalPriority, 0.8f);
        EXPECT_EQ(computer.goalRadius, 20.0f);
        EXPECT_EQ(computer.goal.x, c.highGround.x);
        EXPECT_EQ(computer.goal.z, c.highGround.z);
    }
}

// What each report does with the computer at (0, 0) and no goal of its own.
TEST_F(AIPlayerTest, HazardReportsMakeItRunOrMarkAZoneByType) {
    struct Case {
        int type;
        Vector3 at;
        // The goal it runs to (priority 0: none), or the zone it marks.
        float goalX, goalZ, goalRadius, goalPriority;
        float zoneRadius; // 0: none
    };
    const Case cases[] = {
        {kHazardTornado, {0, 30, 99}, 0, -50, 10, 0.8f, 0}, // runs 50 units away at once
        {kHazardTornado, {99, 0, 0}, -50, 0, 10, 0.8f, 0},
        {kHazardTornado, {0, 0, 100}, 0, 0, 0, 0, 110}, // 100 or more: a zone
        {kHazardTornado, {0, 0, 300}, 0, 0, 0, 0, 110},
        {kHazardTornado, {0, 0, 0}, 0, 0, 10, 0.8f, 0}, // on top of it: nowhere to run
        {kHazardQuicksand, {24.5f, 0, 0}, -30, 0, 10, 0.9f, 0},
        {kHazardQuicksand, {0, 0, 25}, 0, 0, 0, 0, 25},
        {kHazardFlood, {0, 0, 0}, -9, 4, 20, 1.0f, 0}, // the nearest high ground
        {2, {0, 0, 10}, 0, 0, 0, 0, 0},
        {4, {0, 0, 10}, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " at " << c.at.x << ", " << c.at.z);
        Place(0, 0, 0);
        computer.active = true;
        computer.goalPriority = 0.0f;
        computer.goal = {0, 0};
        computer.goalRadius = 0.0f;
        computer.hazardCount = 0;
        computer.ReportHazard(c.type, c.at);
        EXPECT_FLOAT_EQ(computer.goalPriority, c.goalPriority);
        if (c.goalPriority > 0) {
            EXPECT_NEAR(computer.goal.x, c.goalX, 1e-4);
            EXPECT_NEAR(computer.goal.z, c.goalZ, 1e-4);
            EXPECT_EQ(computer.goalRadius, c.goalRadius);
        }
        ASSERT_EQ(computer.hazardCount, c.zoneRadius > 0 ? 1 : 0);
        if (c.zoneRadius > 0) {
            EXPECT_EQ(computer.hazards[0].radius, c.zoneRadius);
            EXPECT_EQ(computer.hazards[0].weight, 1.0f);
            EXPECT_EQ(computer.hazards[0].centre.z, c.at.z);
        }
    }
}

TEST_F(AIPlayerTest, AGoalIsReplacedOnlyByAMoreUrgentOneAndZonesStopAtThirtyOne) {
    computer.active = true;
    computer.ReportHazard(kHazardTornado, {0, 0, 50}); // 0.8
    computer.ReportHazard(kHazardQuicksand, {30, 0, 10});
    EXPECT_EQ(computer.goalPriority, 0.8f);              // a quicksand zone does not displace it
    computer.ReportHazard(kHazardQuicksand, {10, 0, 0}); // 0.9: runs from this one
    EXPECT_EQ(computer.goalPriority, 0.9f);
    EXPECT_FLOAT_EQ(computer.goal.x, -30.0f);
    computer.ReportHazard(kHazardTornado, {0, 0, -50}); // 0.8 again: kept
    EXPECT_FLOAT_EQ(computer.goal.x, -30.0f);

    computer.hazardCount = 0;
    for (int i = 0; i < 40; ++i) computer.ReportHazard(kHazardTornado, {0, 0, 200.0f + i});
    EXPECT_EQ(computer.hazardCount, 31);
    EXPECT_EQ(computer.hazards[30].centre.z, 230.0f);
    EXPECT_EQ(computer.hazards[31].radius, 0.0f); // the last slot is never filled
}

// Walking west toward the sea, the computer at (-40, 0) sees water 20 units
// ahead and takes the first dry direction of its fan. The fan puts the
// cosine of the angle in x and the sine in z, so from a yaw of -90 (facing
// -x) its first direction, -45 degrees, is (0.71, -0.71).
TEST_F(AIPlayerTest, WaterAheadTurnsItToTheFirstDryWayOfItsFanOrToHighGround) {
    struct Case {
        const char* what;
        float x;
        std::vector<GroundPoint> zones; // radius 5 each
        float goalX, goalZ, priority, radius;
    };
    const float r = 14.142136f; // 20 / sqrt(2)
    const Case cases[] = {
        {"first fan way", -40.0f, {}, -40.0f + 21.213203f, -21.213203f, 1.0f, 10.0f},
        // -135 degrees, (-0.71, -0.71), ends over the shallows; +90 is dry.
        {"a wet fan way passed over", -40.0f, {{-40 + r, -r}}, -10.0f, 0.0f, 1.0f, 10.0f},
        {"back",
         -40.0f,
         {{-40 + r, -r}, {-40 - r, -r}, {-20, 0}, {-60, 0}, {-40 + r, r}, {-40 - r, r}},
         -40.0f,
         30.0f,
         1.1f,
         10.0f},
        {"surrounded by water", -150.0f, {}, -9.0f, 4.0f, 1.2f, 20.0f},
    };
    ASSERT_GT(sea.GetHeight(-60, 0), land.heightmap.GetHeight(-60, 0));
    ASSERT_LT(sea.GetHeight(-20, 0), land.heightmap.GetHeight(-20, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Place(0, c.x, 0);
        Place(1, 150, 150);
        computer.active = true;
        computer.goal = {-190, 0};
        computer.goalRadius = 5.0f;
        computer.goalPriority = 0.4f;
        computer.goalDistance = 0.0f; // no earlier steering to be stuck against
        computer.hazardCount = 0;
        for (const GroundPoint& zone : c.zones) {
            Hazard& h = computer.hazards[computer.hazardCount++];
            h.centre = {zone.x, 0, zone.z};
            h.radius = 5.0f;
            h.weight = 1.0f;
        }
        computer.update();
        EXPECT_NEAR(computer.goal.x, c.goalX, 1e-3);
        EXPECT_NEAR(computer.goal.z, c.goalZ, 1e-3);
        EXPECT_FLOAT_EQ(computer.goalPriority, c.priority);
        EXPECT_EQ(computer.goalRadius, c.radius);
        EXPECT_EQ(computer.hazardCount, 0); // zones last one update
    }
}

TEST_F(AIPlayerTest, ATornadoZoneMarkedInOneFrameTurnsThePathInTheNext) {
    Place(0, 0, 0);
    Place(1, 150, 150);
    computer.active = true;
    computer.goal = {0, 150};
    computer.goalRadius = 5.0f;
    computer.goalPriority = 0.4f;
    computer.goalDistance = 0.0f;
    computer.ReportHazard(kHazardTornado, {0, 0, 120}); // 120 away: a zone of 110
    EXPECT_EQ(computer.goalPriority, 0.4f);
    computer.update(); // 20 ahead lies inside it
    EXPECT_FLOAT_EQ(computer.goalPriority, 1.0f);
    EXPECT_EQ(computer.hazardCount, 0);
}

TEST_F(AIPlayerTest, AGoalEndsWhenReachedWhenTheWizardStopsMovingOrWhenItFades) {
    Place(1, 150, 150);
    computer.active = true;
    computer.moodTimer = 1e9;

    // Reached: the wizard stops and the goal is done.
    Place(0, 10, 10);
    computer.goal = {10, 25};
    computer.goalRadius = 20.0f;
    computer.goalPriority = 0.5f;
    computer.goalAge = 50.0f;
    computer.goalDistance = 0.0f;
    own().StartWalking();
    computer.update();
    EXPECT_EQ(computer.goalPriority, 0.0f);
    EXPECT_EQ(computer.goalAge, 0.0f);
    EXPECT_EQ(own().actions.requested, Wizard::kStand);

    // Stuck: a steering that finds the body where the last one left it.
    Place(0, 11, 10);
    computer.goal = {100, 10};
    computer.goalPriority = 0.5f;
    computer.update();
    EXPECT_EQ(computer.goalPriority, 0.5f);
    EXPECT_EQ(own().actions.requested, Wizard::kWalk);
    EXPECT_EQ(own().targetHeading, 90.0f);
    Place(0, 11.015f, 10.0f);
    computer.update();
    EXPECT_EQ(computer.goalPriority, 0.0f);

    // Fading: after 100 centiseconds a goal loses 0.0005 a centisecond.
    Place(0, 10, 10);
    computer.goal = {120, 10};
    computer.goalPriority = 0.3f;
    computer.goalAge = 0.0f;
    computer.goalDistance = 0.0f;
    for (int frame = 1; frame <= 700 && computer.goalPriority > 0; ++frame) {
        own().Body()->SetPosition({10.0f + frame * 0.05f, 50, 10});
        computer.update();
        if (frame == 100) {
            EXPECT_EQ(computer.goalPriority, 0.3f);
        }
        if (frame == 400) {
            EXPECT_NEAR(computer.goalPriority, 0.15f, 1e-4);
        }
    }
    EXPECT_NEAR(computer.goalPriority, 0.0f, 1e-4);
}

TEST_F(AIPlayerTest, ItStandsStillAndIgnoresReportsOnceAWizardIsDead) {
    computer.goal = {0, 150};
    computer.goalRadius = 5.0f;
    computer.goalPriority = 0.5f;
    computer.update();
    ASSERT_TRUE(computer.active);
    ASSERT_EQ(own().actions.requested, Wizard::kWalk);

    wizards[1].Die(false);
    computer.ReportHazard(kHazardQuicksand, {0, 0, 60}); // still active until its update
    EXPECT_EQ(computer.hazardCount, 1);
    computer.update();
    EXPECT_FALSE(computer.active);
    EXPECT_EQ(own().actions.requested, Wizard::kStand);
    EXPECT_EQ(computer.hazardCount, 0);

    for (int frame = 0; frame < 300; ++frame) {
        own().power[kFireball] = 1.0f;
        computer.ReportHazard(kHazardTornado, {0, 0, 50});
        computer.ReportHazard(kHazardFlood, {0, 0, 0});
        computer.ReportHazard(kHazardQuicksand, {0, 0, 60});
        computer.update();
    }
    EXPECT_EQ(own().actions.requested, Wizard::kStand);
    EXPECT_FALSE(own().castPending);
    EXPECT_EQ(computer.goalPriority, 0.5f);
    EXPECT_EQ(computer.hazardCount, 0);

    // The next bout brings it back.
    wizards[1].Respawn({0, 50, 100});
    computer.update();
    EXPECT_TRUE(computer.active);
    EXPECT_EQ(own().actions.requested, Wizard::kWalk);
}

TEST_F(AIPlayerTest, AnUpdateAndAReportAllocateNothing) {
    own().power[kFireball] = 1.0f;
    computer.castTimer = -1.0f;
    AllocationCount allocations;
    for (int frame = 0; frame < 200; ++frame) {
        computer.ReportHazard(kHazardTornado, {0, 0, 150});
        computer.update();
    }
    EXPECT_EQ(allocations.Count(), 0);
}
