// What a player meets in a duel's first moments: the camera swinging round
// behind the user's wizard to face the opponent at each bout's start, the
// message, the sound and the view of the fallen at a bout's end, the hit
// sound's rate, and the debugging keys only with --debug-keys.
#include "game/main_gm.h"

#include "frontend/mi_menu.h"
#include "game/game_menus.h"
#include "harness/scripted_events.h"
#include "math/frame_time.h"
#include "media/console_text.h"
#include "media/keyboard.h"
#include "media/mouse.h"
#include "media/screen.h"
#include "media/sound.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "players/ai_player.h"
#include "players/user_player.h"
#include "support/duel_fixture.h"
#include "support/key_presses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

class DuelBoutView : public DuelFixture {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // The dummy device: sounds load and play, to nowhere.
        ASSERT_TRUE(InitSound());
        EnterDuel(duelMode);
        // The walk's animation runs on the clock.
        UseFixedStepClock();
    }
    void TearDown() override {
        duelMode.Shutdown();
        ShutdownSound();
        GLTest::TearDown();
    }
    static void StartSingle() { DuelFixture::StartSingle(kDefaultSkill); }
    static void Frame() { InputAndUpdate(); }

    Duel& D() { return *duelMode.duel; }
    Vector3 At(int side) { return D().wizards[side].Body()->position; }
    // The point is inside the frustum the duel's last update extracted.
    bool InView(const Vector3& p, float radius = 3.3f) {
        for (const FrustumPlane& plane : duelMode.frustum.planes)
            if (plane.a * p.x + plane.b * p.y + plane.c * p.z + plane.d < -radius) return false;
        return true;
    }
    // The camera turned right away from the opponent, as the intro or the
    // last bout may leave it.
    void LookAway() {
        OrbitalCamera& camera = screen.camera;
        camera.yaw = YawToward(At(0), At(1)) + 180.0f;
        camera.pitch = 10.0f;
        camera.distance = 100.0f;
    }
    bool Playing(const SoundHandle& sound) {
        return sound && AudioBufferPlaying(sound.get()->buffer);
    }
    std::string Message() {
        char text[96];
        D().EndMessage(text, sizeof text);
        return text;
    }
};

} // namespace

TEST_F(DuelBoutView, AtEachBoutsStartTheCameraSwingsBehindTheUserToFaceTheOpponent) {
    // The first bout: the camera as the intro left it, the wizards where
    // they start.
    LookAway();
    StartSingle();
    for (int bout = 0; bout < 2; ++bout) {
        SCOPED_TRACE(bout);
        Frame();
        EXPECT_FALSE(InView(At(1))) << "the test's own start: the opponent behind the camera";
        // Within a second of frames of a hundredth.
        for (int i = 0; i < 100; ++i) Frame();
        EXPECT_FALSE(duelMode.duelCamera.leading) << "the player has the camera again";
        EXPECT_TRUE(InView(At(1))) << "the opponent in the picture";
        EXPECT_TRUE(InView(At(0))) << "and the user's own wizard";
        // From behind the user's wizard: the camera looks along the line
        // from it to the opponent.
        OrbitalCamera& camera = screen.camera;
        EXPECT_NEAR(std::fabs(std::remainder(camera.yaw - YawToward(At(0), At(1)), 360.0f)), 0.0f,
                    2.0f);
        // It stays there: the camera control eases toward where it ended.
        const float yaw = camera.yaw;
        for (int i = 0; i < 20; ++i) Frame();
        EXPECT_NEAR(camera.yaw, yaw, 1e-3f);
        // The next bout: the opponent dies, and the camera is turned away
        // before the pause runs out.
        D().wizards[1].Die(false);
        for (int i = 0; i < 510 && D().boutsStarted == bout; ++i) {
            LookAway();
            Frame();
        }
        ASSERT_EQ(D().boutsStarted, bout + 1);
    }
}

TEST_F(DuelBoutView, TurningTheCameraTakesItFromTheSwingAtOnce) {
    StartSingle();
    LookAway();
    Frame();
    Mouse.buttons[kMouseRight] = {1, 1, 0};
    Frame();
    EXPECT_FALSE(duelMode.duelCamera.leading);
    Mouse.buttons[kMouseRight] = {0, 0, 1};
    Frame();
    Mouse.buttons[kMouseRight] = {0, 0, 0};
}

TEST_F(DuelBoutView, ABoutsEndSaysWhoWonAndHowTheLoserDiedWithASoundAndAView) {
    struct Case {
        bool redDies, blueDies;
        bool drowning, quicksand; // how the dying go
        const char* message;
        int watched; // the side the camera comes to
    } cases[] = {
        {false, true, false, false, "Red wins the bout: Blue burnt", 1},
        {true, false, true, false, "Blue wins the bout: Red drowned", 0},
        {true, false, true, true, "Blue wins the bout: Red sank in the quicksand", 0},
        {true, true, true, false, "Both fall: Red drowned, Blue drowned", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        StartSingle();
        for (int i = 0; i < 100; ++i) Frame();
        EXPECT_EQ(Message(), "") << "nothing to say while the bout runs";
        for (int side = 0; side < 2; ++side) {
            if (!(side == 0 ? c.redDies : c.blueDies)) continue;
            D().wizards[side].inQuicksand = c.quicksand;
            D().wizards[side].Die(c.drowning);
        }
        Frame();
        ASSERT_TRUE(D().bout.ending);
        EXPECT_EQ(Message(), c.message);
        EXPECT_TRUE(Playing(duelMode.sounds.death));
        // Half the pause on: the camera is on the fallen wizard.
        for (int i = 0; i < 250; ++i) Frame();
        EXPECT_EQ(Message(), c.message);
        const Vector3 target = screen.camera.target, fallen = At(c.watched);
        EXPECT_LT(std::hypot(target.x - fallen.x, target.z - fallen.z), 5.0f);
        EXPECT_TRUE(InView(fallen));
        // The next bout says nothing.
        for (int i = 0; i < 260; ++i) Frame();
        EXPECT_FALSE(D().bout.ending);
        EXPECT_EQ(Message(), "");
    }
}

TEST_F(DuelBoutView, AHitSoundsAtOnceAndSlowHarmOnlyNowAndThen) {
    StartSingle();
    for (int i = 0; i < 100; ++i) Frame();
    Wizard& user = D().wizards[0];
    const int before = duelMode.hitSound.played;
    user.Damage(0.21f, false); // a fireball's
    Frame();
    EXPECT_EQ(duelMode.hitSound.played, before + 1);
    EXPECT_TRUE(Playing(duelMode.sounds.hit));
    // Three seconds of the sea's harm, a little every frame: now and then.
    for (int i = 0; i < 300; ++i) {
        user.Damage(0.002f, false);
        Frame();
    }
    const int slow = duelMode.hitSound.played - before - 1;
    EXPECT_GE(slow, 1);
    EXPECT_LE(slow, 3);
    // The blow that kills has the death's sound, not a hit's.
    const int alive = duelMode.hitSound.played;
    user.Damage(2.0f, false);
    Frame();
    EXPECT_EQ(duelMode.hitSound.played, alive);
}

TEST_F(DuelBoutView, TheDebuggingKeysNeedTheirSwitch) {
    struct Case {
        int key;
        bool debugKeys;
    } cases[] = {
        {DIK_W, false}, {DIK_W, true},  {DIK_I, false},
        {DIK_O, false}, {DIK_8, false}, {DIK_L, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        duelMode.debugKeys = c.debugKeys;
        duelMode.switches = DuelSwitches();
        duelMode.debugPhysics = false;
        StartSingle();
        for (int i = 0; i < 150; ++i) Frame();
        ConsoleClear();
        Key(c.key, true);
        Frame();
        Key(c.key, false);
        Frame();
        // Only a tester's W draws wires; without the switch no key of the
        // testers' does anything.
        EXPECT_EQ(duelMode.switches.wireframe, c.debugKeys && c.key == DIK_W);
        if (!c.debugKeys) {
            EXPECT_TRUE(D().physics.enabled);
            EXPECT_FALSE(duelMode.debugPhysics);
            EXPECT_FALSE(duelMode.switches.lightFollowsCamera);
            EXPECT_EQ(ConsoleLength(), 0);
        }
    }
    duelMode.debugKeys = false;
    duelMode.switches = DuelSwitches();
}

TEST_F(DuelBoutView, TheMenusSelectionSoundsAsItMoves) {
    StartTestKeyboard();
    mainMenu.Open();
    ASSERT_FALSE(Playing(duelMode.sounds.menuMove));
    PressKeys({DIK_DOWN});
    mainMenu.HandleInput();
    EXPECT_TRUE(Playing(duelMode.sounds.menuMove));
    mainMenu.CloseAll();
}
