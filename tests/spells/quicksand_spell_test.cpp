// The quicksand on the island: the patch it paints into the ground texture
// update by update, who sinks, and a cast that cannot take.
#include "spells/quicksand_spell.h"

#include "models/wizard.h"
#include "particles/particle_explosion.h"
#include "platform/audio.h"
#include "spells/hazard.h"
#include "support/spell_arena.h"
#include "world/land.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Open ground west of the centre.
constexpr float kCentreX = -60.0f, kCentreZ = -40.0f;

// Wizard 0 is the caster and wizard 1 the opponent, and the patch's sinking and bubbleSounds use
// the same indices. The helpers place a wizard by its distance from the centre and turn the
// patch's stamp back into a number.
class QuicksandTest : public SpellArenaTest {
protected:
    QuicksandSpell* Cast(const Vector3& at) {
        auto* patch = new QuicksandSpell(*arena, at, wizards[0], wizards[1]);
        spells->Add(patch);
        return patch;
    }
    Vector3 Centre() const { return OnGround(kCentreX, kCentreZ); }
    // Puts the wizard's body `dx` east of the centre, `lift` above the ground.
    void PutAt(Wizard& w, float dx, float lift = 0.0f) {
        w.Body()->SetPosition({kCentreX + dx, Ground(kCentreX + dx, kCentreZ) + lift, kCentreZ});
        w.Body()->UpdateChildren();
    }
    // The quicksand stamp the patch shows now, or -1 for none.
    int StampShown(const QuicksandSpell& patch) const {
        // stampResult is an index into the ground map's pending stamps, and negative when the
        // stamp was refused.
        if (patch.stampResult < 0) return -1;
        const CImage* stamp = land->groundMap.pending[patch.stampResult].stamp;
        for (int i = 0; i < land->groundMap.StampCount(); ++i)
            if (stamp == &land->groundMap.stamps[i]) return i;
        // The stamp is found by address. One that is not in the map's own list gives -2, so it
        // can't be mistaken for a refused one.
        return -2;
    }
};

} // namespace

TEST_F(QuicksandTest, ThePatchDarkensHoldsAndFadesThenEndsPastTwoThousand) {
    ASSERT_EQ(land->groundMap.StampCount(), 10);
    // Both wizards stand 300 units off, far outside the patch, so neither sinks during the 2000
    // updates.
    PutAt(*wizards[0], 300.0f);
    PutAt(*wizards[1], -300.0f);
    QuicksandSpell* patch = Cast(Centre());
    ASSERT_TRUE(patch->active);
    // Update number -> stamp shown (-1: refused, the index 10 has none).
    const std::map<int, int> expected = {
        {1, 8},    {10, 8},   {11, 7},   {80, 1},   {81, 0},   {90, 0},    {99, 0},
        {1000, 0}, {1909, 0}, {1910, 1}, {1990, 9}, {1999, 9}, {2000, -1},
    };
    // The stamp number falls by one every ten updates from 8 to 0, as 8 - (n - 1) / 10: update 80
    // shows 1 and update 81 shows 0. Near the end it climbs again as (n - 1900) / 10, so 1990
    // shows 9 and 2000 asks for 10, which doesn't exist.
    for (int n = 1; n <= 2000; ++n) {
        Frame(false);
        ASSERT_EQ(spells->count, 1) << n;
        const auto mark = expected.find(n);
        if (mark != expected.end()) {
            EXPECT_EQ(StampShown(*patch), mark->second) << n;
        }
    }
    // Reported when cast and in every update whose stamp was placed.
    EXPECT_EQ(hazards.size(), 2000u);
    // The 2000 reports are one from the cast and one from each of updates 1 to 1999. Update 2000
    // placed no stamp and reported nothing.
    for (const HazardReport& report : hazards) {
        EXPECT_EQ(report.type, kHazardQuicksand);
        EXPECT_EQ(report.position.x, kCentreX);
    }
    Frame(false);
    EXPECT_EQ(spells->count, 0) << "clock 2001 ends it";
}

TEST_F(QuicksandTest, WithinTwentyUnitsEitherWizardSinksWhateverItsHeight) {
    struct Case {
        int wizard; // 0 the caster, 1 the opponent
        float distance;
        float lift;
        bool sinks;
    };
    // The edge itself is outside: 20.0 does not sink and 19.5 does. A lift of 40 changes nothing,
    // because only the distance along the ground counts, and the caster is not spared.
    for (const Case& c :
         {Case{1, 20.0f, 0.0f, false}, Case{1, 19.5f, 0.0f, true}, Case{1, 19.5f, 40.0f, true},
          Case{0, 19.5f, 0.0f, true}, Case{0, 0.0f, 0.0f, true}, Case{0, 20.0f, 0.0f, false}}) {
        SCOPED_TRACE(testing::Message() << c.wizard << " at " << c.distance << " up " << c.lift);
        Wizard& w = *wizards[c.wizard];
        Wizard& other = *wizards[1 - c.wizard];
        // The depth is compared with a single update's sinking, so what an earlier case left has
        // to be wiped.
        w.Reset();
        PutAt(w, c.distance, c.lift);
        PutAt(other, 200.0f);
        QuicksandSpell* patch = Cast(Centre());
        Frame(false);
        EXPECT_EQ(patch->sinking[c.wizard], c.sinks);
        EXPECT_FLOAT_EQ(w.sinkDepth, c.sinks ? 0.0027f : 0.0f);
        EXPECT_EQ(w.inQuicksand, c.sinks);
        EXPECT_FALSE(patch->sinking[1 - c.wizard]);
        spells->Clear();
    }
}

TEST_F(QuicksandTest, AWizardStandingInItDrownsAfterAboutThreeHundredAndSeventy) {
    Stand(*wizards[1], kCentreX + 5.0f, kCentreZ);
    PutAt(*wizards[0], 200.0f);
    Cast(Centre());
    int updates = 0;
    while (wizards[1]->alive && updates < 600) {
        Frame();
        ++updates;
    }
    EXPECT_FALSE(wizards[1]->alive);
    EXPECT_TRUE(wizards[1]->drowned);
    // At 0.0027 an update, 370 updates sink the wizard by 0.999 and 371 by 1.0017.
    EXPECT_NEAR(updates, 371, 3);
}

TEST_F(QuicksandTest, BubblesWhileSinkingStopOnLeavingAndWithTheSpell) {
    LoadDuelSounds();
    PutAt(*wizards[0], 200.0f);
    PutAt(*wizards[1], 5.0f);
    QuicksandSpell* patch = Cast(Centre());
    // The buffer number is kept because it is checked again after the patch has been deleted.
    const int voice = patch->bubbleSounds[1].buffer;
    EXPECT_TRUE(AudioBufferPlaying(voice)) << "the cast's own bubbles";
    Frame(false);
    // The cast plays the bubbles once, and the first update that finds the wizard sinking turns
    // them into a loop. The other wizard's stay as they are.
    EXPECT_TRUE(patch->bubbleSounds[1].looping);
    EXPECT_FALSE(patch->bubbleSounds[0].looping);
    PutAt(*wizards[1], 25.0f); // walked out
    Frame(false);
    EXPECT_FALSE(patch->sinking[1]);
    EXPECT_FALSE(patch->bubbleSounds[1].looping);
    EXPECT_FALSE(AudioBufferPlaying(voice));
    // Stepping back in has to start the bubbles afresh, so leaving must not use them up.
    PutAt(*wizards[1], 0.0f);
    Frame(false);
    EXPECT_TRUE(AudioBufferPlaying(voice));
    spells->Clear();
    EXPECT_FALSE(AudioBufferPlaying(voice));
}

TEST_F(QuicksandTest, CastIntoTheSeaItFizzlesButStillRaisesItsDust) {
    Stand(*wizards[0], 0.0f, -150.0f);
    PutAt(*wizards[1], 200.0f);
    // The point is at height 19, just under the sea's level of 20.
    const Vector3 sea = {0.0f, 19.0f, -190.0f};
    EXPECT_FALSE(CastNow(*wizards[0], kQuicksand, sea)) << "the caster keeps its power";
    EXPECT_EQ(wizards[0]->power[kQuicksand], 1.0f);
    EXPECT_TRUE(hazards.empty());
    EXPECT_EQ(Systems<ParticleExplosion>(), 1);
    // The failed patch waits inactive in the manager until this update removes it, without
    // painting a stamp.
    Frame(false);
    EXPECT_EQ(spells->count, 0);
    EXPECT_EQ(land->groundMap.pendingCount, 0) << "no patch";
    // On the island the same cast takes.
    EXPECT_TRUE(CastNow(*wizards[0], kQuicksand, OnGround(0.0f, -100.0f)));
    // The cast empties the power, and one step of recharge has already been added.
    EXPECT_EQ(wizards[0]->power[kQuicksand], 0.003f);
    // One report in all, so the cast into the sea added none.
    EXPECT_EQ(hazards.size(), 1u);
}
