// The frame loop end to end with the scripted event source and fixed clock:
// what a game mode sees frame by frame.
#include "app/main_loop.h"
#include "game/game_mode.h"
#include "harness/scripted_events.h"
#include "math/frame_time.h"
#include "media/mouse.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/message_box.h"
#include "support/scripted_run.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Seen {
    double speedmod;
    ButtonState left;
    int wheel;
};

class RecordingMode : public gameMode {
public:
    void Update() override {
        frames.push_back({speedmod(), Mouse.buttons[kMouseLeft], Mouse.wheel});
    }
    void Enter() override { ++entered; }
    std::vector<Seen> frames;
    int entered = 0;
};

} // namespace

TEST(FrameLoop, ClickBetweenFramesIsSeenOnceWithButtonUp) {
    RecordingMode mode;
    ScheduleAt(2, EventKind::ButtonDown, kMouseLeft);
    ScheduleAt(2, EventKind::ButtonUp, kMouseLeft);
    ScheduleAt(3, EventKind::Wheel, 0);
    ScheduleAt(4, EventKind::Wheel, -2);
    ScheduleAt(4, EventKind::Wheel, 3);
    EXPECT_EQ(RunScriptedGame(mode, 6), 0);
    ASSERT_EQ(mode.frames.size(), 6u);
    EXPECT_EQ(mode.entered, 1);
    const ButtonState& click = mode.frames[2].left;
    EXPECT_EQ(click.pressed, 1);
    EXPECT_EQ(click.released, 1);
    EXPECT_EQ(click.held, 0);
    EXPECT_EQ(mode.frames[3].left.pressed, 0); // cleared after the frame that saw it
    EXPECT_EQ(mode.frames[3].left.released, 0);
    EXPECT_EQ(mode.frames[3].wheel, -1); // a zero delta counts as a step back
    EXPECT_EQ(mode.frames[4].wheel, 1);  // the last of several steps wins
    EXPECT_EQ(mode.frames[5].wheel, 0);
}

TEST(FrameLoop, FixedClockGivesOneHundredthPerFrame) {
    RecordingMode mode;
    EXPECT_EQ(RunScriptedGame(mode, 4), 0);
    ASSERT_EQ(mode.frames.size(), 4u);
    for (const Seen& frame : mode.frames) EXPECT_DOUBLE_EQ(frame.speedmod, 1.0);
}

TEST(FrameTime, ZeroTicksAndBlockingReadsGiveATinyStep) {
    UseFixedStepClock(10000);
    SetSpeedmod(1.0);
    ResetFrameMarks();
    AdvanceFixedClock();
    ComputeFrameTime();
    EXPECT_DOUBLE_EQ(speedmod(), 1.0);

    SetFixedClockStep(25000);
    AdvanceFixedClock();
    ComputeFrameTime();
    EXPECT_DOUBLE_EQ(speedmod(), 2.5);

    // No tick passed: this frame measures 0, the next one 0.001.
    ComputeFrameTime();
    EXPECT_DOUBLE_EQ(speedmod(), 0.0);
    AdvanceFixedClock();
    ComputeFrameTime();
    EXPECT_DOUBLE_EQ(speedmod(), 0.001);

    // A blocking read resets speedmod: however long the wait, 0.001.
    SetSpeedmod(0.0);
    for (int i = 0; i < 1000; ++i) AdvanceFixedClock();
    ComputeFrameTime();
    EXPECT_DOUBLE_EQ(speedmod(), 0.001);
    AdvanceFixedClock();
    ComputeFrameTime();
    EXPECT_DOUBLE_EQ(speedmod(), 2.5);
}

TEST(EventQueue, AFloodOfMouseEventsNeitherHidesAKeyNorTheClose) {
    // A pause's key read takes only keys from the queue, so everything else
    // piles up behind it while the player spins the wheel or clicks.
    UseScriptedEvents();
    for (int i = 0; i < 2000; ++i)
        ASSERT_TRUE(ScheduleEvent(0, {i % 2 ? EventKind::ButtonUp : EventKind::Wheel, 0, 1, 0, 0}));
    ASSERT_TRUE(ScheduleEvent(0, {EventKind::KeyDown, 0, 30, 0, 0}));
    ASSERT_TRUE(ScheduleEvent(0, {EventKind::Close, 0, 0, 0, 0}));
    Event keys[4];
    ASSERT_EQ(TakeKeyEvents(keys, 4, true), 1);
    EXPECT_EQ(keys[0].code, 30);
    EXPECT_EQ(keys[0].text, 'a');
    EXPECT_TRUE(CloseWaiting());
    // The mouse events that were kept still come first, the close last.
    Event event;
    EventKind last = EventKind::Quit;
    while (TakeEvent(event) && event.kind != EventKind::Quit) last = event.kind;
    EXPECT_EQ(last, EventKind::Close);
}
