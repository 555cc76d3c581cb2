// The benchmark's busiest duel, entered as the harness enters a mode: the
// scene it is meant to be, and frames that allocate nothing while spells and
// particle systems come and go in them.
#include "game/game_mode.h"
#include "game/main_gm.h"
#include "harness/scripted_events.h"
#include "math/frame_time.h"
#include "media/keyboard.h"
#include "media/screen.h"
#include "media/viewport.h"
#include "particles/particle_manager.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/gl.h"
#include "programs/modes/busiest_duel_mode.h"
#include "support/allocation_counter.h"
#include "support/duel_fixture.h"
#include "support/gl_context.h"
#include "world/island_layout.h"
#include "world/sea.h"
#include "world/skybox.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class BusiestDuel : public DuelFixture {
protected:
    void SetUp() override {
        GLTest::SetUp();
        UseFixedStepClock();
        EnterDuel(BusiestDuelMode());
    }
    void TearDown() override {
        duelMode.Shutdown();
        GLTest::TearDown();
    }
    // The frame loop's update half: events (which move the fixed clock),
    // the keyboard and the mode.
    void Update() {
        Event event;
        while (TakeEvent(event)) {
        }
        ReadKeyboard();
        GameUpdate();
    }
    void Render() {
        BeginSmallView();
        GameRender();
    }
};

} // namespace

TEST_F(BusiestDuel, ItsFramesAllocateNothing) {
    // Spells and systems are made mid-frame from the start; the lead-in
    // also lets the driver build its state for what the frames draw.
    for (int i = 0; i < kBusiestDuelLeadIn; ++i) {
        Update();
        Render();
    }
    long updates = 0, renders = 0;
    int mostSpells = 0, mostParticles = 0;
    for (int i = 0; i < 300; ++i) {
        {
            const AllocationCount count;
            Update();
            updates += count.Count();
        }
        const AllocationCount count;
        Render();
        renders += count.Count();
        mostSpells = std::max(mostSpells, int(duelMode.duel->spells.count));
        mostParticles = std::max(mostParticles, int(particleManager.liveParticles));
    }
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(renders, 0);
    // The scene it is meant to be: the sea at the flood's level, the flood,
    // the tornado, the quicksand and fireballs at once, both wizards alive.
    EXPECT_FLOAT_EQ(duelMode.sea->level, kFloodLevel);
    EXPECT_GE(mostSpells, 5);
    EXPECT_GT(mostParticles, 1500);
    EXPECT_TRUE(duelMode.duel->wizards[0].alive);
    EXPECT_TRUE(duelMode.duel->wizards[1].alive);
}
