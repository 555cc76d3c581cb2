// The keyboard in the real frame loop with scripted events: the key state
// each frame sees, and the pause that waits for a key between two frames.
#include "app/main_loop.h"
#include "game/game_mode.h"
#include "math/frame_time.h"
#include "media/keyboard.h"
#include "platform/events.h"
#include "support/scripted_run.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct KeySeen {
    bool down, pressed;
    double speedmod;
    int waited;
};

// Records the A key each frame; in frame `waitFrame` it pauses for a key.
class KeyMode : public gameMode {
public:
    void Update() override {
        int waited = -100;
        if (int(frames.size()) == waitFrame) waited = WaitForKey();
        frames.push_back({KeyDown(DIK_A), KeyPressed(DIK_A), speedmod(), waited});
    }
    std::vector<KeySeen> frames;
    int waitFrame = -1;
};

} // namespace

TEST(Keyboard, HeldKeyIsPressedInItsFirstFrameOnlyAndFollowsTheFocus) {
    KeyMode mode;
    ScheduleAt(1, EventKind::KeyDown, DIK_A);
    ScheduleAt(4, EventKind::KeyUp, DIK_A);
    // Pressed while the window is in the background: unseen until the focus
    // comes back, and then it went down in that frame.
    ScheduleAt(5, EventKind::Activate, 0);
    ScheduleAt(6, EventKind::KeyDown, DIK_A);
    ScheduleAt(8, EventKind::Activate, 1);
    ASSERT_EQ(RunScriptedGame(mode, 10), 0);
    ASSERT_EQ(mode.frames.size(), 10u);
    const bool down[] = {0, 1, 1, 1, 0, 0, 0, 0, 1, 1};
    const bool pressed[] = {0, 1, 0, 0, 0, 0, 0, 0, 1, 0};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(mode.frames[i].down, down[i]) << "frame " << i;
        EXPECT_EQ(mode.frames[i].pressed, pressed[i]) << "frame " << i;
    }
}

TEST(Keyboard, ATapWithinOneFrameIsPressedInThatFrame) {
    KeyMode mode;
    // Down and up before frame 2; down before 4 and up and down again before 5.
    ScheduleAt(2, EventKind::KeyDown, DIK_A);
    ScheduleAt(2, EventKind::KeyUp, DIK_A);
    ScheduleAt(4, EventKind::KeyDown, DIK_A);
    ScheduleAt(5, EventKind::KeyUp, DIK_A);
    ScheduleAt(5, EventKind::KeyDown, DIK_A);
    ScheduleAt(6, EventKind::KeyUp, DIK_A);
    ASSERT_EQ(RunScriptedGame(mode, 8), 0);
    ASSERT_EQ(mode.frames.size(), 8u);
    const bool down[] = {0, 0, 0, 0, 1, 1, 0, 0};
    const bool pressed[] = {0, 0, 1, 0, 1, 1, 0, 0};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(mode.frames[i].down, down[i]) << "frame " << i;
        EXPECT_EQ(mode.frames[i].pressed, pressed[i]) << "frame " << i;
    }
}

TEST(Keyboard, PauseWaitsForAKeyAndTheNextFrameIsTiny) {
    KeyMode mode;
    mode.waitFrame = 2;
    // Frames 0 and 1 and the pause's own picture are presented before the
    // wait starts; keys from frame 4 on reach it.
    ScheduleAt(4, EventKind::KeyDown, DIK_UP);
    ScheduleAt(4, EventKind::KeyDown, DIK_A);
    ASSERT_EQ(RunScriptedGame(mode, 6), 0);
    ASSERT_GE(mode.frames.size(), 4u);
    EXPECT_EQ(mode.frames[2].waited, 'a');
    EXPECT_DOUBLE_EQ(mode.frames[3].speedmod, 0.001);
    // The key that ended the wait is still held: it went down this frame.
    EXPECT_TRUE(mode.frames[3].pressed);
}

TEST(Keyboard, ClosingTheWindowEndsAPauseAndTheGame) {
    KeyMode mode;
    mode.waitFrame = 1;
    ScheduleAt(3, EventKind::Close);
    ASSERT_EQ(RunScriptedGame(mode, 100), 0);
    ASSERT_EQ(mode.frames.size(), 2u); // the paused frame finishes, then the loop ends
    EXPECT_EQ(mode.frames[1].waited, -1);
}
