// The intro: its clock and how it ends, the shade and the camera cuts along
// its timeline, and starting it again.
#include "frontend/intro.h"
#include "math/frame_time.h"
#include "media/keyboard.h"
#include "media/mouse.h"
#include "media/music.h"
#include "media/texture.h"
#include "media/viewport.h"
#include "platform/audio.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/gl.h"
#include "support/gl_context.h"
#include "support/key_presses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Steps the intro by hand, at chosen speeds, and checks its clock, shade, camera and drawn pixels.
// The speed set by SetSpeedmod is how far each Update moves the clock, in hundredths of a second.
// The end callback takes no argument, so it records the time of whichever intro the running
// pointer names, one entry per call. The fixture enters the data folder and starts the keyboard
// before a test calls Start, and a test that builds its own intro must point running at it.
std::vector<double> endedAt;
Intro* running = nullptr;
void Ended() {
    endedAt.push_back(running->time);
}

class IntroTest : public GLTest {
protected:
    void SetUp() override {
        // This override replaces the GL fixture's setup, so that one has to be called explicitly,
        // and first.
        GLTest::SetUp();
        endedAt.clear();
        // Each test gets a new fixture object, so the pointer is set afresh; the previous intro no
        // longer exists.
        running = &intro;
        SetDataFolder(VESK_DATA_DIR);
        ASSERT_TRUE(EnterDataFolder());
        StartTestKeyboard();
        SetSpeedmod(1.0);
    }
    // One frame of the intro: its update, then its drawing.
    void Frame() {
        intro.Update();
        intro.Render();
    }
    OrbitalCamera camera;
    // The tune is null here, so these tests run without music; the restart test passes a real one.
    Intro intro{&camera, nullptr, Ended};
};

} // namespace

TEST_F(IntroTest, TheTimeOutEndsItOnceInTheFrameThatCrosses) {
    for (double step : {1.0, 3.0, 7.5}) {
        endedAt.clear();
        SetSpeedmod(step);
        intro.Start();
        while (intro.time < 5000) intro.Update();
        // The loop above runs on past the end to 5000, so a second call of the callback would show
        // up here.
        ASSERT_EQ(endedAt.size(), 1u) << "step " << step;
        EXPECT_GE(endedAt[0], kIntroLength);
        // One step earlier the clock was still short of the length, so the call came in the
        // crossing frame and not later.
        EXPECT_LT(endedAt[0] - step, kIntroLength);
    }
}

TEST_F(IntroTest, AKeyOrAClickEndsItAtOnce) {
    struct Case {
        int key;    // 0 for none
        int button; // -1 for none
        bool ends;
    } cases[] = {
        {DIK_ESCAPE, -1, true}, {DIK_SPACE, -1, true},  {DIK_RETURN, -1, true},
        {0, kMouseLeft, true},  {0, kMouseRight, true}, {0, kMouseMiddle, false},
        {DIK_A, -1, false},     {DIK_UP, -1, false},
    };
    // Started once for all the cases: a key must still be reported after an earlier case has ended
    // the intro, and eight updates of 1 stay far from the time-out.
    intro.Start();
    for (const Case& c : cases) {
        endedAt.clear();
        if (c.key)
            PressKeys({c.key});
        else
            PressKeys({});
        // Set by hand around a single Update and cleared after it, so the next case does not
        // inherit the click.
        if (c.button >= 0) Mouse.buttons[c.button].pressed = 1;
        intro.Update();
        if (c.button >= 0) Mouse.buttons[c.button].pressed = 0;
        EXPECT_EQ(endedAt.size(), c.ends ? 1u : 0u) << "key " << c.key << " button " << c.button;
    }
    // A key in the very frame of the time-out ends it once.
    endedAt.clear();
    // With a step of 1 the next update lands half a unit past the length, so the time-out and the
    // key fall together.
    intro.time = kIntroLength - 0.5;
    PressKeys({DIK_SPACE});
    intro.Update();
    EXPECT_EQ(endedAt.size(), 1u);
}

TEST_F(IntroTest, ShadeAndCameraFollowTheTimeline) {
    // Five hundredths a frame, drawn into a corner: the whole intro is cheap.
    SetSpeedmod(5.0);
    glViewport(0, 0, 64, 48);
    intro.Start();
    EXPECT_EQ(intro.fade, -1.0f);
    EXPECT_EQ(camera.distance, 600.0f);
    EXPECT_EQ(camera.yaw, 170.0f);
    struct Cut {
        double time;
        float x, y, z, pitch, yaw, distance;
    } cuts[] = {
        {2250, 100, 20, 150, 20, 240, 160},
        {3250, 20, 20, 100, 30, 120, 100},
        {4300, 0, 20, 0, 90, 180, 500},
    };
    int nextCut = 0;
    // The clock moves in exact steps of 5, so comparing it with == does hit 500 and 2255.
    while (intro.time < 4400) {
        Frame();
        const double t = intro.time;
        if (t == 500) {
            EXPECT_FLOAT_EQ(intro.fade, -0.4f);
        }
        // Clear from 10 s, and still clear at 21 s, before the first dip.
        if (t >= 1000 && t <= 2100) {
            ASSERT_EQ(intro.fade, 0.0f) << "at " << t;
        }
        if (t == 2255) {
            EXPECT_FLOAT_EQ(intro.fade, -1.0f); // the dip around the cut
        }
        // Checks each cut in the first frame that reaches its time, where the camera must hold the
        // new values exactly. The index then moves on, so each cut is checked once.
        if (nextCut < 3 && t >= cuts[nextCut].time) {
            const Cut& cut = cuts[nextCut++];
            EXPECT_EQ(camera.target.x, cut.x) << "cut at " << cut.time;
            EXPECT_EQ(camera.target.y, cut.y);
            EXPECT_EQ(camera.target.z, cut.z);
            EXPECT_EQ(camera.pitch, cut.pitch);
            EXPECT_EQ(camera.yaw, cut.yaw);
            EXPECT_EQ(camera.distance, cut.distance);
        }
    }
    // Without this, a cut that was never reached would pass unnoticed.
    EXPECT_EQ(nextCut, 3);
}

TEST_F(IntroTest, TheSceneIsBlackAtFirstAndUnshadedFromTenSeconds) {
    auto corner = [&](double at) {
        intro.Start();
        // One unit early, because the single Update in Frame adds 1 and draws at exactly the time
        // asked for.
        intro.time = at - 1;
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        Frame();
        return Pixel(10, 10)[0];
    };
    EXPECT_LT(corner(1), 5);
    const int clear = corner(1500);
    // The clear colour of 0.5 is about 127.5 out of 255, so an unshaded corner reads 126 to 129
    // once rounding is allowed for.
    EXPECT_GE(clear, 126);
    EXPECT_LE(clear, 129);
}

TEST_F(IntroTest, StartingAgainRestartsClockAndMusicButKeepsThePictures) {
    ASSERT_TRUE(music.InitMusic());
    Tune tune;
    ASSERT_TRUE(tune.Load("music\\wizard3.mid"));
    Intro withMusic(&camera, &tune, Ended);
    // Ended reads the clock through this pointer, so it must name the intro being played.
    running = &withMusic;

    withMusic.Start();
    EXPECT_EQ(withMusic.firstStart, 0);
    Texture* loaded[4];
    for (int i = 0; i < 4; ++i) {
        loaded[i] = withMusic.pictures[i];
        ASSERT_NE(loaded[i], nullptr);
        EXPECT_TRUE(loaded[i]->inUse) << "picture " << i;
    }
    EXPECT_TRUE(AudioSongPlaying(tune.segment));
    // Moves the clock, the camera and the music away from their starting state, so the checks
    // after the second Start prove that it resets them.
    for (int i = 0; i < 300; ++i) withMusic.Update();
    camera.distance = 42;
    tune.Stop();

    withMusic.Start();
    EXPECT_EQ(withMusic.time, 0.0);
    EXPECT_EQ(withMusic.fade, -1.0f);
    EXPECT_EQ(camera.distance, 600.0f);
    EXPECT_TRUE(AudioSongPlaying(tune.segment));
    // The same pointers as before mean that the second Start kept the loaded textures.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(withMusic.pictures[i], loaded[i]);
    music.ShutdownMusic();
}
