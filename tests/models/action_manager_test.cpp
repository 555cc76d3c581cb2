// The animation state machine under the fixed-step clock, with the wizard's
// action table and a recorder in place of the model.
#include "models/action_manager.h"

#include "models/b3d.h"

#include "platform/clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum { kStand, kStandToWalk, kWalk, kWalkToStand, kCast, kDie, kDead, kDrown, kDrowned, kWalkCast };

// The wizard's action table.
struct Row {
    const char* name;
    int first, last, x, y;
    std::vector<int> next;
};
const Row kTable[] = {
    {"stand", 0, 0, 0, 0, {kStand, kStandToWalk, kCast, kDie, kDrown}},
    {"standToWalk", 1, 15, 1, 0, {kWalk, kWalkToStand, kWalkCast}},
    {"walk", 16, 30, 2, 0, {kWalk, kWalkToStand, kDie, kWalkCast}},
    {"walkToStand", 31, 38, 1, 0, {kStand}},
    {"cast", 39, 59, 0, 1, {kStand, kCast}},
    {"die", 60, 78, 0, -1, {kDead}},
    {"dead", 78, 78, 0, -2, {kDead}},
    {"drown", 79, 98, -1, 0, {kDrowned}},
    {"drowned", 98, 98, -2, 0, {kDrowned}},
    {"walkCast", 100, 115, 1, 1, {kWalk, kWalkToStand, kWalkCast}},
};

std::vector<int> drawn;

// Records the frames it is asked to draw.
class FrameRecorder : public B3D {
public:
    void Render(int frame) override { drawn.push_back(frame); }
};

class ActionManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A little over one frame at 30 a second per tick, so each tick shows
        // the next frame and rounding never holds a frame back.
        UseFixedStepClock(34000);
        drawn.clear();
        manager.model = &recorder;
        manager.SetFps(30);
        for (const Row& row : kTable)
            ASSERT_TRUE(manager.AddAction(row.name, row.first, row.last, row.x, row.y));
        for (int i = 0; i < 10; i++)
            for (int to : kTable[i].next) manager.AddTransition(i, to);
        manager.SetRequested(kStand);
        manager.SetCurrent(kStand);
        manager.Reset();
    }

    // One tick of the clock, then one drawn view; the frames it drew.
    std::vector<int> Play(int views) {
        drawn.clear();
        for (int i = 0; i < views; i++) {
            manager.AdvanceAndDraw();
            AdvanceFixedClock();
        }
        return drawn;
    }

    static std::vector<int> Range(int first, int last) {
        std::vector<int> frames;
        for (int f = first; f <= last; f++) frames.push_back(f);
        return frames;
    }

    FrameRecorder recorder;
    ActionManager manager;
};

TEST_F(ActionManagerTest, WalkingStartsThroughStandToWalkOnce) {
    manager.SetRequested(kWalk);
    std::vector<int> expected = {0};
    for (int f : Range(1, 15)) expected.push_back(f);
    for (int lap = 0; lap < 2; lap++)
        for (int f : Range(16, 30)) expected.push_back(f);
    EXPECT_EQ(Play(int(expected.size())), expected);
    EXPECT_EQ(manager.current, kWalk);
}

TEST_F(ActionManagerTest, NextActionIsTheOneNearestTheGoal) {
    struct Case {
        int from, goal, chosen;
    };
    const Case cases[] = {
        {kWalk, kStand, kWalkToStand}, // ties die at distance 1 and comes first
        {kWalk, kDead, kDie},
        {kWalk, kCast, kWalkCast},
        {kStand, kWalk, kStandToWalk},
        {kStand, kDrowned, kDrown},
        {kStandToWalk, kStand, kWalkToStand},
        {kCast, kWalk, kStand},
        {kWalkToStand, kWalk, kStand}, // a single successor whatever the goal
        {kDead, kWalk, kDead},
        {kDrowned, kStand, kDrowned},
    };
    for (const Case& c : cases) {
        manager.SetCurrent(c.from);
        manager.SetRequested(c.goal);
        manager.ChooseNext();
        EXPECT_EQ(manager.current, c.chosen)
            << manager.actions[c.from].name << " towards " << manager.actions[c.goal].name;
    }
}

TEST_F(ActionManagerTest, DeadRepeatsWhateverIsRequested) {
    manager.SetCurrent(kDead);
    manager.SetRequested(kWalk);
    EXPECT_EQ(Play(20), std::vector<int>(20, 78));
    EXPECT_EQ(manager.current, kDead);
}

TEST_F(ActionManagerTest, TableHoldsThirtyTwoActions) {
    for (int i = manager.actionCount; i < ActionManager::kMaxActions; i++)
        EXPECT_TRUE(manager.AddAction("spare", 200, 201, 5, 5));
    EXPECT_FALSE(manager.AddAction("one too many", 300, 310, 9, 9));
    EXPECT_EQ(manager.actionCount, ActionManager::kMaxActions);
    EXPECT_STREQ(manager.actions[31].name, "spare");
    EXPECT_EQ(manager.actions[31].firstFrame, 200);
    EXPECT_EQ(manager.actions[31].index, 31);

    // Names are cut to what the field holds.
    ActionManager other;
    const std::string longName(60, 'n');
    ASSERT_TRUE(other.AddAction(longName.c_str(), 0, 3, 0, 0));
    EXPECT_EQ(std::string(other.actions[0].name), longName.substr(0, 51));
    EXPECT_EQ(other.actions[0].frames, 4);
}

TEST_F(ActionManagerTest, TransitionsMayNameActionsNotYetAdded) {
    // Filled row by row, each action's successors are mostly added later.
    ActionManager rowByRow;
    for (int i = 0; i < 10; i++) {
        const Row& row = kTable[i];
        ASSERT_TRUE(rowByRow.AddAction(row.name, row.first, row.last, row.x, row.y));
        for (int to : row.next) rowByRow.AddTransition(i, to);
    }
    // Places outside the table are no transitions at all.
    rowByRow.AddTransition(kStand, ActionManager::kMaxActions);
    rowByRow.AddTransition(kStand, -1);
    rowByRow.AddTransition(-1, kStand);
    for (int i = 0; i < 10; i++)
        EXPECT_EQ(rowByRow.actions[i].next, manager.actions[i].next) << kTable[i].name;
    rowByRow.SetRequested(kWalk);
    rowByRow.ChooseNext();
    EXPECT_EQ(rowByRow.current, kStandToWalk);
}

TEST_F(ActionManagerTest, ForcedActionKeepsTheOffsetReached) {
    manager.SetCurrent(kWalk);
    manager.SetRequested(kWalk);
    Play(11);
    EXPECT_EQ(drawn.back(), 26);
    // A longer action goes on from the same offset...
    manager.SetCurrent(kCast);
    EXPECT_EQ(Play(1), std::vector<int>{39 + 11});
    // ...a shorter one has run out and moves on at once.
    manager.SetCurrent(kWalkToStand);
    EXPECT_EQ(Play(1), std::vector<int>{0});
    EXPECT_EQ(manager.current, kStand);
    EXPECT_EQ(manager.frameOffset, 0);
}

TEST_F(ActionManagerTest, SlowViewsSkipFramesAndResetStartsOver) {
    manager.SetCurrent(kCast);
    SetFixedClockStep(34000 * 4);
    EXPECT_EQ(Play(4), (std::vector<int>{39, 43, 47, 51}));
    manager.Reset();
    EXPECT_EQ(manager.current, kStand);
    EXPECT_EQ(manager.requested, kStand);
    SetFixedClockStep(34000);
    EXPECT_EQ(Play(2), (std::vector<int>{0, 0}));
}

} // namespace
