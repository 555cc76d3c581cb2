// The gamepad through SDL's own controller path, driven by its virtual pad:
// plugging in and out, the sticks' dead zone, presses shorter than a frame,
// the triggers, the menus' keys, the key wait and the rumble.
#include "platform/controller.h"

#include "platform/events.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Takes what waits, as the frame loop does between frames, then reads the pad.
std::vector<Event> Frame() {
    std::vector<Event> keys;
    Event event;
    while (TakeEvent(event))
        if (event.kind == EventKind::KeyDown || event.kind == EventKind::KeyUp)
            keys.push_back(event);
    ReadController();
    return keys;
}

class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(AttachVirtualPad(true));
        Frame();
        ASSERT_TRUE(PadConnected());
    }
};

} // namespace

TEST_F(ControllerTest, APadPluggedInWorksAtOnceAndOnePulledOutIsGoneWithItsState) {
    EXPECT_STRNE(PadName(), "");
    ASSERT_TRUE(SetVirtualPadAxis(kPadLeftX, 32767));
    ASSERT_TRUE(SetVirtualPadButton(kPadX, true));
    Frame();
    EXPECT_TRUE(PadDown(kPadX));
    EXPECT_GT(PadStickPosition(false).x, 0.99f);

    ASSERT_TRUE(DetachVirtualPad());
    Frame();
    EXPECT_FALSE(PadConnected());
    EXPECT_TRUE(PadLostThisFrame());
    EXPECT_FALSE(PadDown(kPadX));
    EXPECT_EQ(PadStickPosition(false).x, 0.0f);
    Frame();
    EXPECT_FALSE(PadLostThisFrame());
    EXPECT_FALSE(SetVirtualPadButton(kPadX, true)); // nothing to press

    ASSERT_TRUE(AttachVirtualPad(false));
    Frame();
    EXPECT_TRUE(PadConnected());
    EXPECT_TRUE(PadCameThisFrame());
    EXPECT_FALSE(PadDown(kPadX));
}

TEST_F(ControllerTest, ARestingStickReadsCentredAndPastItsDeadZoneTheThrowStartsFromNothing) {
    struct Case {
        int x, y;
        float wantX, wantY;
    } cases[] = {
        {0, 0, 0.0f, 0.0f},
        {7000, 0, 0.0f, 0.0f},     // a worn stick's drift, along an axis
        {-5500, 5500, 0.0f, 0.0f}, // and along a diagonal, inside the circle
        {16384, 0, 0.3334f, 0.0f}, // half way: a third of the way past the zone
        {32767, 0, 1.0f, 0.0f},
        {0, -32768, 0.0f, -1.0f},
        {23170, 23170, 0.7071f, 0.7071f}, // a full diagonal is not squared off
    };
    for (bool right : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (right ? "right " : "left ") << c.x << " " << c.y);
            ASSERT_TRUE(SetVirtualPadAxis(right ? kPadRightX : kPadLeftX, c.x));
            ASSERT_TRUE(SetVirtualPadAxis(right ? kPadRightY : kPadLeftY, c.y));
            Frame();
            const PadStick stick = PadStickPosition(right);
            EXPECT_NEAR(stick.x, c.wantX, 2e-3f);
            EXPECT_NEAR(stick.y, c.wantY, 2e-3f);
        }
    }
}

TEST_F(ControllerTest, ATapBetweenTwoFramesCountsAsPressedOnceAndATriggerPullsPastHalfway) {
    ASSERT_TRUE(SetVirtualPadButton(kPadA, true));
    Event event;
    while (TakeEvent(event)) {
    }
    ASSERT_TRUE(SetVirtualPadButton(kPadA, false));
    Frame();
    EXPECT_TRUE(PadPressed(kPadA));
    EXPECT_FALSE(PadDown(kPadA));
    Frame();
    EXPECT_FALSE(PadPressed(kPadA));

    // A trigger at rest reads nothing, a quarter of its travel is not a pull.
    EXPECT_EQ(PadTrigger(true), 0.0f);
    ASSERT_TRUE(SetVirtualPadAxis(kPadRightTrigger, 8000));
    Frame();
    EXPECT_NEAR(PadTrigger(true), 0.244f, 0.01f);
    EXPECT_FALSE(PadTriggerPulled(true));
    ASSERT_TRUE(SetVirtualPadAxis(kPadRightTrigger, 32767));
    Frame();
    EXPECT_TRUE(PadTriggerPulled(true));
    EXPECT_FALSE(PadTriggerPulled(false));
    Frame();
    EXPECT_FALSE(PadTriggerPulled(true)); // still held: no new pull
}

TEST_F(ControllerTest, WhileMenusAreUpTheDpadAAndBArriveAsTheirKeys) {
    struct Case {
        int button, key;
    } cases[] = {{kPadUp, 200},    {kPadDown, 208}, {kPadLeft, 203},
                 {kPadRight, 205}, {kPadA, 28},     {kPadB, 1}};
    SetPadMenuKeys(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(SetVirtualPadButton(c.button, true));
        std::vector<Event> keys = Frame();
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(keys[0].kind, EventKind::KeyDown);
        EXPECT_EQ(keys[0].code, c.key);
        // Menus gone while it is held: its key still comes up with it.
        SetPadMenuKeys(false);
        ASSERT_TRUE(SetVirtualPadButton(c.button, false));
        keys = Frame();
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(keys[0].kind, EventKind::KeyUp);
        EXPECT_EQ(keys[0].code, c.key);
        SetPadMenuKeys(true);
    }
    // In play the pad sends no keys.
    SetPadMenuKeys(false);
    ASSERT_TRUE(SetVirtualPadButton(kPadA, true));
    EXPECT_TRUE(Frame().empty());
    EXPECT_TRUE(PadPressed(kPadA));
}

TEST_F(ControllerTest, WhileTheGameWaitsForAKeyEveryButtonIsATapOfEnterAndDoesNothingAfter) {
    // B went down as Escape while a menu was up, and is still held.
    SetPadMenuKeys(true);
    ASSERT_TRUE(SetVirtualPadButton(kPadB, true));
    ASSERT_EQ(Frame().size(), 1u);
    SetPadMenuKeys(false);

    // The wait takes events without a frame between them.
    auto waited = [] {
        std::vector<Event> keys;
        Event event;
        while (TakeEvent(event))
            if (event.kind == EventKind::KeyDown || event.kind == EventKind::KeyUp)
                keys.push_back(event);
        return keys;
    };
    SetPadKeyWait(true);
    ASSERT_TRUE(SetVirtualPadButton(kPadX, true));
    std::vector<Event> keys = waited();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].kind, EventKind::KeyDown);
    EXPECT_EQ(keys[0].code, 28);
    EXPECT_EQ(keys[1].kind, EventKind::KeyUp);
    EXPECT_EQ(keys[1].code, 28);
    // B let go during the wait: its Escape comes up, not left held.
    ASSERT_TRUE(SetVirtualPadButton(kPadB, false));
    keys = waited();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].kind, EventKind::KeyUp);
    EXPECT_EQ(keys[0].code, 1);
    SetPadKeyWait(false);

    // The frame after: X still held, but its press went to the wait.
    EXPECT_TRUE(Frame().empty());
    EXPECT_TRUE(PadDown(kPadX));
    EXPECT_FALSE(PadPressed(kPadX));
}

TEST_F(ControllerTest, ARumbleReachesAPadWithAMotorAndIsRefusedWithoutOne) {
    EXPECT_TRUE(PadRumble(0.5f, 100));
    EXPECT_EQ(VirtualPadRumbles(), 1);
    EXPECT_FALSE(PadRumble(0.0f, 100));
    EXPECT_FALSE(PadRumble(0.5f, 0));
    ASSERT_TRUE(DetachVirtualPad());
    Frame();
    EXPECT_FALSE(PadRumble(0.5f, 100));
    ASSERT_TRUE(AttachVirtualPad(false));
    Frame();
    EXPECT_FALSE(PadRumble(0.5f, 100));
}

TEST(PadFrameTest, AFrameGivenBackReadsAsTheOneTakenAndWildValuesAreHeld) {
    PadFrame pad;
    pad.connected = true;
    pad.down = 1u << kPadA;
    pad.pressed = (1u << kPadA) | (1u << 30); // no button 30: ignored
    pad.axes[kPadLeftX] = 0.6f;
    pad.axes[kPadLeftY] = -7.0f;
    pad.axes[kPadRightX] = NAN;
    pad.axes[kPadRightTrigger] = 1.0f;
    pad.pulled[1] = true;
    SetPadFrame(pad);
    EXPECT_TRUE(PadConnected());
    EXPECT_TRUE(PadDown(kPadA));
    EXPECT_TRUE(PadPressed(kPadA));
    EXPECT_TRUE(PadTriggerPulled(true));
    EXPECT_EQ(PadTrigger(true), 1.0f);
    const PadStick left = PadStickPosition(false);
    EXPECT_LT(left.y, -0.5f); // held to -1, then the diagonal's share
    EXPECT_GT(left.x, 0.3f);
    EXPECT_EQ(PadStickPosition(true).x, 0.0f);
    const PadFrame back = GetPadFrame();
    EXPECT_EQ(back.down, pad.down);
    EXPECT_EQ(back.pressed, 1u << kPadA);
    EXPECT_EQ(back.axes[kPadLeftY], -1.0f);
    EXPECT_EQ(back.axes[kPadRightX], 0.0f);
    // The next read takes the pad as it is: none.
    ReadController();
    EXPECT_FALSE(PadConnected());
}
