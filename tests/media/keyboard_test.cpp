// The keyboard through scripted events: blocking key and text reads. The
// per-frame state in the real frame loop is tests/app/keyboard_loop_test.cpp.
#include "harness/scripted_events.h"
#include "math/frame_time.h"
#include "media/console_text.h"
#include "media/keyboard.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/message_box.h"
#include "support/gl_context.h"
#include "support/scripted_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Key events for blocking reads outside the frame loop go to a frame far
// beyond the frames the reads' echo presents, so that a read's first flush
// never sees them and the wait hands them out one by one.
int typingFrame = 1000;
void NextTyping() {
    typingFrame += 1000;
}

// Presses and releases each key in turn.
void Type(const std::vector<int>& keys) {
    for (int key : keys) {
        ScheduleAt(typingFrame, EventKind::KeyDown, key);
        ScheduleAt(typingFrame, EventKind::KeyUp, key);
    }
}
void Hold(int key, bool down) {
    ScheduleAt(typingFrame, down ? EventKind::KeyDown : EventKind::KeyUp, key);
}

void StartKeyboard() {
    SetMessageBoxesLogOnly(true);
    UseScriptedEvents();
    ASSERT_TRUE(InitDirectInput());
    ASSERT_EQ(CreateInputDevice(DEVICE_KEYBOARD), 0);
    UseFrameLoopForBlockingReads();
}

} // namespace

TEST(Keyboard, ReadKeyEndsOnlyOnAPrintableKeyEnterOrEscape) {
    StartKeyboard();
    struct Case {
        std::vector<int> keys;
        int result;
    } cases[] = {
        {{DIK_UP, DIK_LEFT, DIK_F1, DIK_LSHIFT, DIK_BACK, DIK_A}, 'a'},
        {{DIK_DOWN, DIK_RETURN}, 0},
        {{DIK_F2, DIK_ESCAPE}, -1},
        {{DIK_SPACE}, ' '},
        {{9}, '8'},
    };
    for (const Case& c : cases) {
        Type(c.keys);
        EXPECT_EQ(ReadKey(), c.result) << "after " << c.keys.size() << " keys";
        NextTyping();
        EXPECT_DOUBLE_EQ(speedmod(), 0.0);
        SetSpeedmod(1.0);
    }
    // The immediate keyboard is back after every read.
    EXPECT_EQ(ReadKeyboard(), 0);
}

TEST(Keyboard, ReadKeyGivesEscapeWhenTheWindowClosesAndLeavesTheClose) {
    StartKeyboard();
    Hold(DIK_UP, true);
    ScheduleAt(typingFrame, EventKind::Close);
    EXPECT_EQ(ReadKey(), -1);
    EXPECT_TRUE(CloseWaiting());
}

TEST(Keyboard, ReadsFailWithoutTheFocus) {
    StartKeyboard();
    ScheduleAt(0, EventKind::KeyDown, DIK_A);
    ScheduleAt(0, EventKind::Activate, 0);
    Event event;
    while (TakeEvent(event)) {
    }
    UnacquireKeyboard();
    EXPECT_LT(ReadKeyboard(), 0);
    EXPECT_FALSE(KeyDown(DIK_A));
    char buffer[4];
    EXPECT_EQ(ReadKeyText(buffer, 3), -2);
    EXPECT_STREQ(buffer, "");
    // Text entry put the immediate keyboard back; with the focus it reads.
    ScheduleAt(0, EventKind::Activate, 1);
    while (TakeEvent(event)) {
    }
    EXPECT_EQ(AcquireKeyboard(), 0);
    EXPECT_EQ(ReadKeyboard(), 0);
    EXPECT_TRUE(KeyDown(DIK_A));
}

TEST(Keyboard, DeviceKindsAndReleases) {
    EXPECT_EQ(CreateInputDevice(DEVICE_KEYBOARD), DIERR_NOTINITIALIZED);
    StartKeyboard();
    EXPECT_EQ(CreateInputDevice(3), 3);
    EXPECT_EQ(CreateInputDevice(DEVICE_ALL), 0); // not a device one can make
    EXPECT_EQ(ReleaseInputDevice(DEVICE_ALL), 0);
    EXPECT_LT(ReadKeyboard(), 0);
    ShutdownDirectInput();
    ShutdownDirectInput(); // twice is harmless
}

class KeyTextTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        StartKeyboard();
        ConsoleClear();
    }
    std::string Console() const { return std::string(ConsoleText(), size_t(ConsoleLength())); }
};

TEST_F(KeyTextTest, LimitZeroReturnsAtOnce) {
    Type({DIK_A});
    char buffer[1] = {'x'};
    EXPECT_EQ(ReadKeyText(buffer, 0), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(ConsoleLength(), 0);
}

TEST_F(KeyTextTest, TypedTextIsEchoedAndBackspaceTakesBack) {
    // h, e, x, Backspace, y, Enter; a Backspace at length 0 changes nothing.
    Type({DIK_BACK, 35, DIK_E, 45, DIK_BACK, DIK_Y, DIK_RETURN});
    Hold(DIK_A, true);
    ConsolePrintf("name: ");
    char buffer[11];
    EXPECT_EQ(ReadKeyText(buffer, 10), 3);
    EXPECT_STREQ(buffer, "hey");
    EXPECT_EQ(Console(), "name: hey");
    // The rest of the typing was flushed, not left for the game.
    EXPECT_EQ(ReadKeyboard(), 0);
    EXPECT_FALSE(KeyPressed(DIK_A));
}

TEST_F(KeyTextTest, TextStopsAtEscapeOrTheLimit) {
    Type({DIK_W, DIK_ESCAPE});
    char longer[8];
    EXPECT_EQ(ReadKeyText(longer, 7), -1);
    EXPECT_STREQ(longer, "w");

    NextTyping();
    Type({DIK_A, DIK_E, DIK_R});
    char buffer[3];
    EXPECT_EQ(ReadKeyText(buffer, 2), 2);
    EXPECT_STREQ(buffer, "ae");
    EXPECT_EQ(Console(), "wae");
}

TEST_F(KeyTextTest, ShiftAndCapsLockGiveCapitalsAsTheLayoutDoes) {
    struct Case {
        std::vector<int> downFirst; // held during the letter, released after
        bool capsLock;
        const char* text;
    } cases[] = {
        // The second character ends the read, and the releases after it
        // reach the next case's read, which ignores them.
        {{}, false, "a1"}, {{DIK_LSHIFT}, false, "A!"}, {{DIK_RSHIFT}, false, "A!"},
        {{}, true, "A1"},  {{DIK_LSHIFT}, true, "a!"},
    };
    for (const Case& c : cases) {
        NextTyping();
        if (c.capsLock) Type({DIK_CAPITAL});
        for (int key : c.downFirst) Hold(key, true);
        Type({DIK_A, 2});
        for (int key : c.downFirst) Hold(key, false);
        if (c.capsLock) Type({DIK_CAPITAL});
        char buffer[3];
        EXPECT_EQ(ReadKeyText(buffer, 2), 2);
        EXPECT_STREQ(buffer, c.text);
        EXPECT_EQ(ScanCodeToAscii(DIK_A), c.text[0]);
        ConsoleClear();
    }
}

TEST(Keyboard, TheKeyWaitHookRunsWhileAReadWaits) {
    StartKeyboard();
    static int waits = 0;
    waits = 0;
    SetKeyWaitHook([] { ++waits; });
    Type({DIK_A});
    EXPECT_EQ(ReadKey(), 'a');
    NextTyping();
    EXPECT_GE(waits, 1);
}
