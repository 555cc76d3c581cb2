// The flood's timeline against the island's sea, drawn each frame as the
// duel draws it, so the sea's own easing runs.
#include "spells/flood_spell.h"

#include "math/frame_time.h"
#include "models/wizard.h"
#include "particles/particle_rain.h"
#include "platform/audio.h"
#include "spells/hazard.h"
#include "support/spell_arena.h"
#include "world/island_layout.h"
#include "world/sea.h"
#include "world/view_frustum.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A box around the whole sea, planes pointing inward.
ViewFrustum WholeSea() {
    ViewFrustum f;
    // Each plane is a normal and a distance, and a point is inside where normal · point + distance
    // is not negative: {-1, 0, 0, 5000} keeps x up to 5000, {0, 1, 0, 100} keeps y from -100 up.
    f.planes[ViewFrustum::kRight] = {-1, 0, 0, 5000};
    f.planes[ViewFrustum::kLeft] = {1, 0, 0, 5000};
    f.planes[ViewFrustum::kBottom] = {0, 1, 0, 100};
    f.planes[ViewFrustum::kTop] = {0, -1, 0, 100};
    f.planes[ViewFrustum::kFar] = {0, 0, -1, 5000};
    f.planes[ViewFrustum::kNear] = {0, 0, 1, 5000};
    return f;
}

class FloodTest : public SpellArenaTest {
protected:
    FloodSpell* Cast() {
        // The spell list takes the flood over and destroys it at its end or in Clear(), so the
        // returned pointer may be read only while the flood is still running.
        auto* flood = new FloodSpell(*arena);
        spells->Add(flood);
        return flood;
    }
    // A duel frame and the drawing's sea animation.
    void FrameAndSea() {
        Frame(false);
        sea->Animate();
    }
};

} // namespace

TEST_F(FloodTest, EachEventHappensInTheUpdateWhoseClockPassesIt) {
    struct Case {
        double speedmod;
        int rise, rainStops, end; // the updates in which they happen
    };
    // An event falls in the first update whose clock is past its mark, not on it: the rise is
    // marked at 150, so at 2.5 update 60 only reaches 150 and 61 (152.5) raises the sea; at 7.0 it
    // is update 22 (154).
    for (const Case& c :
         {Case{1.0, 151, 1901, 2601}, Case{2.5, 61, 761, 1041}, Case{7.0, 22, 272, 372}}) {
        SCOPED_TRACE(c.speedmod);
        SetSpeedmod(c.speedmod);
        sea->SetLevel(20.0f);
        // Emptied so that the single hazard expected below can only be this round's flood.
        hazards.clear();
        FloodSpell* flood = Cast();
        ASSERT_EQ(hazards.size(), 1u);
        EXPECT_EQ(hazards[0].type, kHazardFlood);
        ASSERT_EQ(Systems<ParticleRain>(), 1);
        for (int n = 1; n <= c.end; ++n) {
            const float targetBefore = sea->targetLevel;
            Frame(false);
            if (n == c.rise - 1 || n == c.rise) {
                // The target is checked, not the level, because the easing toward it is left to
                // Animate(), which this test does not call.
                EXPECT_EQ(sea->targetLevel, n == c.rise ? 38.0f : 20.0f) << n;
                EXPECT_EQ(targetBefore, 20.0f);
            }
            if (n == c.rainStops - 1 || n == c.rainStops) {
                EXPECT_EQ(flood->rain == nullptr, n == c.rainStops) << n;
            }
            if (n < c.end) {
                // Fatal, so that a flood that ended early is not read through its pointer in a
                // later pass.
                ASSERT_EQ(spells->count, 1) << n;
            }
        }
        EXPECT_EQ(spells->count, 0);
        EXPECT_EQ(sea->level, 20.0f);
    }
}

TEST_F(FloodTest, TheSeaStandsAtThirtyEightFromAboutThreeHundredAndFiftyAndIsBackAtTwenty) {
    Cast();
    float highest = 0.0f;
    for (int n = 1; n <= 2601; ++n) {
        FrameAndSea();
        highest = std::max(highest, sea->level);
        if (n == 300) {
            EXPECT_LT(sea->level, 38.0f);
        }
        // The rise begins in update 151 and takes about 200 animated frames; update 2400 is the
        // last before the fall.
        if (n >= 352 && n <= 2400) {
            ASSERT_EQ(sea->level, 38.0f) << n;
        }
        if (n == 2500) {
            EXPECT_LT(sea->level, 38.0f);
        }
    }
    EXPECT_EQ(highest, 38.0f);
    EXPECT_EQ(spells->count, 0);
    EXPECT_EQ(sea->level, 20.0f);
    EXPECT_EQ(sea->targetLevel, 20.0f);
}

TEST_F(FloodTest, ASecondFloodRestartsTheRiseFromWhereTheSeaIs) {
    Cast();
    for (int n = 1; n <= 100; ++n) FrameAndSea();
    Cast();
    // Its rise starts at the first's update 251, halfway up.
    for (int n = 101; n <= 250; ++n) FrameAndSea();
    // About 100 of the rise's 200 frames have run, so the level is near 20 + 18 / 2 = 29.
    const float halfway = sea->level;
    EXPECT_GT(halfway, 25.0f);
    EXPECT_LT(halfway, 33.0f);
    // The sea is not animated until the two checks are done, as Animate() would already move the
    // progress off 0. The call after them makes up this update's share.
    Frame(false);
    EXPECT_EQ(sea->levelProgress, 0.0f);
    EXPECT_EQ(sea->levelDelta, 38.0f - halfway);
    sea->Animate();
    for (int n = 252; n <= 351; ++n) FrameAndSea();
    EXPECT_LT(sea->level, 38.0f) << "the first flood's rise would be over";
    for (int n = 352; n <= 452; ++n) FrameAndSea();
    EXPECT_EQ(sea->level, 38.0f);
}

TEST_F(FloodTest, TheFirstFloodsEndDropsTheSeaWhateverTheSecondHolds) {
    Cast();
    for (int n = 1; n <= 1000; ++n) FrameAndSea();
    Cast();
    // The first flood ends in its update 2601, when the second, cast after update 1000, is only at
    // its own 1601.
    for (int n = 1001; n <= 2601; ++n) FrameAndSea();
    ASSERT_EQ(spells->count, 1);
    EXPECT_EQ(sea->level, 20.0f) << "at once, by the first one's destructor";
    // The second's fall at its own 2400 changes nothing; its end neither.
    for (int n = 2602; n <= 3601; ++n) {
        FrameAndSea();
        ASSERT_EQ(sea->level, 20.0f) << n;
    }
    EXPECT_EQ(spells->count, 0);
}

TEST_F(FloodTest, TheRainSoundFadesInAndOutAndNeverGoesBelowSilence) {
    LoadDuelSounds();
    FloodSpell* flood = Cast();
    const int rain = flood->rainSound.buffer;
    EXPECT_TRUE(AudioBufferPlaying(flood->thunderSound.buffer));
    struct Expected {
        int update;
        float volume;
        bool looping;
    };
    // The volume rises by 1/200 an update and falls by 1/250 from 1950: 100/200 = 0.5, and 1 -
    // 125/250 = 0.5 at 2075. Neither fade sets its end value, so the sound holds at 199/200 =
    // 0.995, then at 1/250 = 0.004 until the loop stops in 2201. Keep the marks in ascending
    // order, since each is looked for only after the one before it.
    const Expected marks[] = {
        {1, 0.005f, true},     {100, 0.5f, true},     {199, 0.995f, true},  {1000, 0.995f, true},
        {1950, 0.995f, true},  {2075, 0.5f, true},    {2199, 0.004f, true}, {2200, 0.004f, true},
        {2201, 0.004f, false}, {2599, 0.004f, false},
    };
    int next = 0;
    float lowest = 1.0f;
    // It stops at the last mark, so marks[next] is not read past the array, and before update
    // 2601, which destroys the flood read here.
    for (int n = 1; n <= 2599; ++n) {
        Frame(false);
        lowest = std::min(lowest, flood->rainSound.volume);
        if (n == marks[next].update) {
            SCOPED_TRACE(n);
            EXPECT_NEAR(flood->rainSound.volume, marks[next].volume, 1e-4);
            EXPECT_EQ(flood->rainSound.looping, marks[next].looping);
            EXPECT_EQ(AudioBufferPlaying(rain), marks[next].looping);
            ++next;
        }
        if (n == 151) {
            EXPECT_TRUE(AudioBufferPlaying(flood->seaSound.buffer));
        }
    }
    EXPECT_EQ(next, int(std::size(marks)));
    EXPECT_GE(lowest, 0.0f);
}

TEST_F(FloodTest, ACutShortFloodStopsItsRainAndPutsTheSeaBack) {
    LoadDuelSounds();
    FloodSpell* flood = Cast();
    // The rain and the voice are copied out because Clear() destroys the flood; the particle
    // system outlives it.
    ParticleRain* rain = flood->rain;
    const int rainVoice = flood->rainSound.buffer;
    for (int n = 1; n <= 500; ++n) FrameAndSea();
    EXPECT_EQ(sea->level, 38.0f);
    EXPECT_TRUE(AudioBufferPlaying(rainVoice));
    spells->Clear(); // a new duel or a new bout
    EXPECT_EQ(sea->level, 20.0f);
    EXPECT_FALSE(AudioBufferPlaying(rainVoice));
    EXPECT_FALSE(rain->emitting);
    // The drops already falling still land, then the rain is gone.
    for (int n = 0; n < 300 && Systems<ParticleRain>() > 0; ++n) Frame(false);
    EXPECT_EQ(Systems<ParticleRain>(), 0);
}

// The places the computer player runs to in a flood keep a standing wizard's
// body above the raised sea, even in the tornado's highest waves, while the
// ground the wizards start on goes under. The sea is animated everywhere, as
// if the whole island were in view.
TEST_F(FloodTest, TheHighGroundStaysDryWhileTheLowGroundGoesUnder) {
    Wizard& high = *wizards[0];
    Wizard& low = *wizards[1];
    const ViewFrustum everywhere = WholeSea();
    for (const auto& place : kHighGround) {
        SCOPED_TRACE(testing::Message() << place[0] << ", " << place[1]);
        high.Reset();
        low.Reset();
        Stand(high, place[0], place[1]);
        Stand(low, kStartPositions[1].x, kStartPositions[1].z);
        // Without low ground that the flood covers, the harm checked at the end would prove
        // nothing.
        ASSERT_LT(Ground(kStartPositions[1].x, kStartPositions[1].z), kFloodLevel);
        sea->SetLevel(kSeaLevel);
        sea->SetWaveAmplitude(1.8f);
        Cast();
        float clearance = 1000.0f;
        float highestSea = 0.0f;
        // Stops just before the fall, so the level can still be checked at its height after the
        // loop.
        for (int n = 1; n <= 2400; ++n) {
            sea->Cull(everywhere);
            Frame();
            sea->Animate();
            const Vector3& body = high.Body()->nextPosition;
            // Measured after Animate(), so the body is compared with this frame's waves, at the
            // spot where it stands.
            const float water = sea->GetHeight(body.x, body.z);
            clearance = std::min(clearance, body.y - water);
            highestSea = std::max(highestSea, water);
        }
        EXPECT_EQ(sea->level, kFloodLevel);
        // Guards the clearance check, which a sea without waves would pass too easily.
        EXPECT_GT(highestSea, kFloodLevel) << "the waves never rose over the level";
        EXPECT_GT(clearance, 0.0f);
        EXPECT_EQ(high.health, 1.0f);
        EXPECT_TRUE(high.alive);
        EXPECT_LT(low.health, 1.0f) << "the water at the start point hurt nobody";
        // The flood still has some 200 updates to run; left in the list, it would drop the sea
        // during the next place's flood.
        spells->Clear();
    }
}
