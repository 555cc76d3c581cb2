// The duel itself, entered as the first frame enters it, with the game's
// data: its set-up, its starts, its bouts, its camera control and keys, and
// a frame that allocates nothing.
#include "game/main_gm.h"

#include "frontend/mi_menu.h"
#include "game/game_menus.h"
#include "harness/scripted_events.h"
#include "math/frame_time.h"
#include "media/console_text.h"
#include "media/keyboard.h"
#include "media/mouse.h"
#include "media/screen.h"
#include "net/game_client.h"
#include "particles/particle_manager.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/gl.h"
#include "players/ai_player.h"
#include "players/net_player.h"
#include "spells/hazard.h"
#include "support/allocation_counter.h"
#include "support/duel_fixture.h"
#include "support/fake_sockets.h"
#include "support/gl_context.h"
#include "world/island_layout.h"
#include "world/sea.h"
#include "world/skybox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

class DuelTest : public DuelFixture {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // Network duels talk to a stand-in network.
        gameClient.sockets = &sockets;
        EnterDuel(duelMode);
    }
    void TearDown() override {
        duelMode.Shutdown();
        gameClient.Stop();
        gameClient.sockets = &PlatformSockets();
        GLTest::TearDown();
    }

    // A single-player duel in play, its wizards on the ground.
    void StartSingle() {
        DuelFixture::StartSingle(1.0);
        for (int i = 0; i < 150; ++i) Frame();
    }
    // One frame's input and the duel's update, then the frame's end for the
    // mouse's one-frame flags.
    void Frame() {
        InputAndUpdate();
        Mouse.buttons[kMouseRight].pressed = 0;
        Mouse.buttons[kMouseRight].released = 0;
        Mouse.wheel = 0;
    }
    void Tap(int code) {
        Key(code, true);
        Frame();
        Key(code, false);
        Frame();
    }
    std::string Console() const { return std::string(ConsoleText(), ConsoleLength()); }
    // A control message from the other machine, handled as the frame loop
    // hands it over between frames.
    void FromPeer(int8_t code) {
        sockets.Deliver(gameClient.socket, {0x0A000002, kGamePort}, {uint8_t(code), 0, 0, 0});
        gameClient.handlemsg(gameClient.socket, kSocketRead);
    }

    FakeSockets sockets;
    void DrawView() {
        BeginSmallView();
        duelMode.Render();
    }
};

} // namespace

TEST_F(DuelTest, EnterLeavesTheIntroOnALiveIslandWithTheUserOnSideZero) {
    EXPECT_EQ(duelMode.state, 1);
    EXPECT_EQ(duelMode.duel->scores[0], 0);
    EXPECT_EQ(duelMode.duel->scores[1], 0);
    ASSERT_NE(duelMode.duel->players[0], nullptr);
    EXPECT_EQ(duelMode.duel->players[0]->kind(), VeskPlayer::kUser);
    EXPECT_EQ(duelMode.duel->players[0]->wizard, &duelMode.duel->wizards[0]);
    ASSERT_NE(duelMode.duel->players[1], nullptr);
    ASSERT_EQ(duelMode.duel->players[1]->kind(), VeskPlayer::kComputer);
    EXPECT_EQ(static_cast<AIPlayer&>(*duelMode.duel->players[1]).skill, 1.0f);
    EXPECT_EQ(duelMode.duel->players[1]->wizard, &duelMode.duel->wizards[1]);
    EXPECT_EQ(duelMode.duel->wizards[0].opponent, &duelMode.duel->wizards[1]);
    EXPECT_EQ(duelMode.duel->wizards[1].opponent, &duelMode.duel->wizards[0]);
    EXPECT_EQ(duelMode.duel->wizards[1].textureSwap, 2);
    EXPECT_NE(duelMode.duel->wizards[0].castPoint, nullptr);
    EXPECT_EQ(duelMode.duel->physics.count, 12);
    EXPECT_TRUE(duelMode.land.heightmap.IsBuilt());
    ASSERT_NE(duelMode.sea, nullptr);
    EXPECT_EQ(duelMode.duel->arena.sea, duelMode.sea.get());
    EXPECT_EQ(duelMode.startPositions[1].x, -100.0f);
    EXPECT_EQ(duelMode.Screen(), mainGM_c::DuelScreen::Intro);
    // In the intro the wizards neither move nor fall.
    const float y = duelMode.duel->wizards[0].Body()->position.y;
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(duelMode.duel->wizards[0].Body()->position.y, y);
}

TEST_F(DuelTest, EachStartEmptiesTheWorldAndMakesThePlayersOfItsKind) {
    struct Case {
        bool multiplayer, join;
        int userSide;
        bool remote[2];
    };
    const Case cases[] = {
        {false, false, 0, {false, false}},
        {true, false, 0, {false, true}},
        {true, true, 1, {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.join);
        // The last duel in its bout's pause, burning, with a spell out and
        // its physics switched off: none of it reaches the next.
        StartSingle();
        Duel& last = *duelMode.duel;
        last.scores[1] = 3;
        last.wizards[1].StartBurning();
        last.wizards[0].Die(false);
        last.waveFactor = last.waveFactorTarget = 2.0f;
        Frame();
        ASSERT_TRUE(last.bout.ending);
        SpellLaunch launch;
        launch.spell = kFireball;
        launch.target = kStartPositions[1];
        launch.castPoint = {kStartPositions[0].x, kStartPositions[0].y + 5.0f,
                            kStartPositions[0].z};
        launch.caster = &last.wizards[0];
        launch.opponent = &last.wizards[1];
        last.arena.LaunchSpell(launch);
        ASSERT_GT(last.spells.count, 0);
        ASSERT_GT(particleManager.systemCount, 0);
        last.physics.enabled = false;
        duelMode.StartDuel(c.multiplayer, false, c.join, 0.5);
        const Duel& next = *duelMode.duel;
        EXPECT_FALSE(next.bout.ending);
        EXPECT_EQ(next.spells.count, 0);
        EXPECT_EQ(particleManager.systemCount, 0);
        EXPECT_TRUE(next.physics.enabled);
        EXPECT_EQ(next.waveFactor, 1.0f);
        EXPECT_EQ(next.waveFactorTarget, 1.0f);
        for (const Wizard& wizard : next.wizards) {
            EXPECT_TRUE(wizard.alive);
            EXPECT_FALSE(wizard.burning);
            EXPECT_EQ(wizard.arena, &next.arena);
        }
        EXPECT_EQ(next.scores[0], 0);
        EXPECT_EQ(duelMode.duel->physics.count, 12); // 2 wizards, 7 trees, 3 rocks
        EXPECT_EQ(duelMode.duel->scores[1], 0);
        EXPECT_EQ(duelMode.pendingState, 0);
        EXPECT_EQ(duelMode.duel->localSide, c.userSide);
        EXPECT_EQ(duelMode.duel->networked, c.multiplayer);
        ASSERT_NE(duelMode.duel->players[c.userSide], nullptr);
        EXPECT_EQ(duelMode.duel->players[c.userSide]->kind(), VeskPlayer::kUser);
        const VeskPlayer* other = duelMode.duel->players[1 - c.userSide].get();
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(other->wizard, &duelMode.duel->wizards[1 - c.userSide]);
        if (c.multiplayer) {
            EXPECT_EQ(duelMode.duel->players[1 - c.userSide]->kind(), VeskPlayer::kNetwork);
            EXPECT_TRUE(gameClient.socketOpen);
            EXPECT_EQ(gameClient.isHost, !c.join);
        } else {
            ASSERT_EQ(duelMode.duel->players[1]->kind(), VeskPlayer::kComputer);
            EXPECT_EQ(static_cast<AIPlayer&>(*duelMode.duel->players[1]).skill, 0.5f);
        }
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(duelMode.duel->wizards[i].remoteControlled, c.remote[i]) << i;
            if (duelMode.duel->players[i]) {
                EXPECT_EQ(duelMode.duel->players[i]->wizard, &duelMode.duel->wizards[i]);
            }
            EXPECT_EQ(duelMode.duel->wizards[i].Body()->position.z, kStartPositions[i].z + 0.0f);
        }
    }
    EXPECT_NE(Console().find("joining game"), std::string::npos);
}

TEST_F(DuelTest, ANetworkDuelWaitsForItsPeerWithThePlayersAndWizardsStill) {
    std::vector<std::string> events;
    static std::vector<std::string>* log = &events;
    SetMatchLog([](const char* line) { log->push_back(line); });
    duelMode.StartDuel(true, false, false, 1.0);
    duelMode.SetState(duelMode.pendingState);
    EXPECT_EQ(duelMode.Screen(), mainGM_c::DuelScreen::Waiting);
    const float y = duelMode.duel->wizards[0].Body()->position.y;
    sockets.sent.clear();
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(duelMode.duel->wizards[0].Body()->position.y, y);
    // The host announces itself every waiting frame.
    EXPECT_EQ(sockets.SentCodes(), std::vector<int>(5, kCodeHost));
    // The joiner answers: connected, the duel plays and the user's record
    // goes out each frame.
    FromPeer(kCodeJoin);
    EXPECT_EQ(duelMode.Screen(), mainGM_c::DuelScreen::Play);
    sockets.sent.clear();
    Frame();
    EXPECT_LT(duelMode.duel->wizards[0].Body()->position.y, y);
    ASSERT_EQ(sockets.sent.size(), 1u);
    EXPECT_EQ(sockets.sent[0].bytes.size(), kUpdateDatagramSize);
    // F2 leaves: the leave message, and the duel waits again.
    Tap(DIK_F2);
    EXPECT_FALSE(gameClient.connected);
    const std::vector<int> codes = sockets.SentCodes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), int(kCodeLeave)), codes.end());
    EXPECT_EQ(codes.back(), kCodeHost); // and announces itself again
    EXPECT_EQ(duelMode.Screen(), mainGM_c::DuelScreen::Waiting);
    // The connection's lines carry both wizards' places.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], "start");
    float place[6];
    EXPECT_EQ(std::sscanf(events[1].c_str(), "connected %f %f %f %f %f %f", &place[0], &place[1],
                          &place[2], &place[3], &place[4], &place[5]),
              6)
        << events[1];
    EXPECT_NEAR(place[0], kStartPositions[0].x, 0.01f);
    EXPECT_EQ(events[2].rfind("disconnected ", 0), 0u) << events[2];
    SetMatchLog(nullptr);
}

TEST_F(DuelTest, TheWaitingBannerShowsWhileUnconnectedWithNoMenuAndEscapeGivesUp) {
    const std::string banner = "Waiting for other players. Press ESCAPE to cancel";
    auto bannerShown = [&] {
        ConsoleClear();
        DrawView();
        return Console().find(banner) != std::string::npos;
    };
    duelMode.StartDuel(false, false, false, 1.0);
    duelMode.SetState(duelMode.pendingState);
    EXPECT_FALSE(bannerShown());
    duelMode.StartDuel(true, false, true, 1.0);
    EXPECT_TRUE(bannerShown());
    mainMenu.Open();
    EXPECT_FALSE(bannerShown()); // the menu's turn, and its Escape
    mainMenu.CloseAll();
    FromPeer(kCodeAccept);
    EXPECT_FALSE(bannerShown());
    FromPeer(kCodeLeave);
    EXPECT_TRUE(bannerShown());
    // Escape on the waiting screen closes the socket for the main menu.
    Tap(DIK_ESCAPE);
    EXPECT_FALSE(gameClient.socketOpen);
    EXPECT_EQ(currentMenu, &mainMenu);
    mainMenu.CloseAll();
}

TEST_F(DuelTest, TheEKeySendsTheTestMessageAndItsLinePrints) {
    duelMode.debugKeys = true;
    duelMode.StartDuel(true, false, false, 1.0);
    duelMode.SetState(duelMode.pendingState);
    FromPeer(kCodeJoin);
    ConsoleClear();
    sockets.sent.clear();
    Key(DIK_E, true);
    Frame();
    EXPECT_EQ(Console().rfind("attempting to send something:\n", 0), 0u) << Console();
    const std::vector<int> codes = sockets.SentCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), int(kCodeDebug)), 1);
    Key(DIK_E, false);
    Frame();
}

TEST_F(DuelTest, HazardsReachEveryComputerPlayerAndNoOther) {
    StartSingle();
    // Far from both wizards, a tornado only marks a zone to keep out of.
    const Vector3 far = {400.0f, 0.0f, -400.0f};
    auto Zones = [](int side) {
        return static_cast<AIPlayer&>(*duelMode.duel->players[side]).hazardCount;
    };
    duelMode.ReportHazard(kHazardTornado, far);
    EXPECT_EQ(duelMode.duel->players[0]->kind(), VeskPlayer::kUser);
    EXPECT_EQ(Zones(1), 1);
    // A match between two computers: both hear of it.
    duelMode.MakeComputerPlayer(0, 0.5);
    ASSERT_EQ(duelMode.duel->players[0]->kind(), VeskPlayer::kComputer);
    EXPECT_EQ(duelMode.duel->players[0]->wizard, &duelMode.duel->wizards[0]);
    EXPECT_EQ(static_cast<AIPlayer&>(*duelMode.duel->players[0]).skill, 0.5f);
    Frame();
    duelMode.ReportHazard(kHazardTornado, far);
    EXPECT_EQ(Zones(0), 1);
    EXPECT_EQ(Zones(1), 1);
}

TEST_F(DuelTest, BothWizardsDyingInOneUpdateScoreAPointEach) {
    StartSingle();
    duelMode.duel->wizards[0].Die(false);
    duelMode.duel->wizards[1].Die(true);
    Frame();
    EXPECT_EQ(duelMode.duel->scores[0], 1);
    EXPECT_EQ(duelMode.duel->scores[1], 1);
    EXPECT_TRUE(duelMode.duel->bout.ending);
    EXPECT_EQ(duelMode.sea->targetLevel, kSeaLevel);
    // The pause: five seconds at any frame rate.
    SetSpeedmod(2.0);
    for (int i = 0; i < 250; ++i) Frame();
    EXPECT_TRUE(duelMode.duel->bout.ending);
    Frame();
    EXPECT_FALSE(duelMode.duel->bout.ending);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(duelMode.duel->wizards[i].alive) << i;
        EXPECT_EQ(duelMode.duel->wizards[i].health, 1.0f);
    }
    EXPECT_EQ(duelMode.duel->scores[0], 1); // the scores stay
}

TEST_F(DuelTest, TheSurvivorIsHealedByAThirdAndTheDeadComeBackAtTheirStart) {
    for (float health : {0.5f, 0.9f}) {
        SCOPED_TRACE(health);
        StartSingle();
        Wizard& survivor = duelMode.duel->wizards[0];
        Wizard& dead = duelMode.duel->wizards[1];
        survivor.health = health;
        // Still burning when the bout ends: its flames go with the particles.
        survivor.StartBurning();
        dead.Die(false);
        Frame();
        EXPECT_EQ(duelMode.duel->scores[0], 1);
        EXPECT_TRUE(duelMode.duel->bout.ending);
        for (int i = 0; i < 501 && duelMode.duel->bout.ending; ++i) Frame();
        EXPECT_FALSE(duelMode.duel->bout.ending);
        EXPECT_FLOAT_EQ(survivor.health, health + 0.3333f > 1.0f ? 1.0f : health + 0.3333f);
        EXPECT_FALSE(survivor.burning);
        EXPECT_TRUE(dead.alive);
        EXPECT_EQ(dead.Body()->position.x, kStartPositions[1].x);
        for (int i = 0; i < 20; ++i) Frame();
        EXPECT_FALSE(survivor.burning);
    }
}

TEST_F(DuelTest, TheCameraEasesTowardTheMouseAndKeepsItsLimits) {
    StartSingle();
    OrbitalCamera& camera = screen.camera;
    // Start from where the control aims.
    camera.yaw = camera.pitch = 45.0f;
    duelMode.switches.targetYaw = duelMode.switches.targetPitch = 45.0f;
    Mouse.x = 100;
    Mouse.y = 200;
    // Ten pixels right of the centre with the right button held: the target
    // yaw drops 4 degrees a frame and the yaw follows 30 % of the rest.
    Mouse.buttons[kMouseRight] = {1, 1, 0};
    Frame();
    float expected = 45.0f;
    for (int frame = 1; frame <= 3; ++frame) {
        Mouse.x = 330;
        Mouse.y = 240;
        Frame();
        expected += (45.0f - 4.0f * frame - expected) * 0.3f;
        EXPECT_NEAR(camera.yaw, expected, 1e-4) << frame;
        EXPECT_EQ(Mouse.x, 320); // back at the centre for the next frame
    }
    struct Case {
        int mouseY;            // -1: none
        int wheel;             // each frame
        int key;               // held, 0 none
        float pitch, distance; // where it ends
    };
    const Case cases[] = {
        {479, 0, 0, 178.0f, -1}, {0, 0, 0, 2.0f, -1},        {-1, -1, 0, -1, 500.0f},
        {-1, 1, 0, -1, 30.0f},   {-1, 0, DIK_Z, -1, 500.0f}, {-1, 0, DIK_Q, -1, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mouseY);
        if (c.key) Key(c.key, true);
        for (int i = 0; i < 300; ++i) {
            if (c.mouseY >= 0) Mouse.y = c.mouseY;
            Mouse.wheel = c.wheel;
            Frame();
            ASSERT_GE(camera.pitch, 2.0f);
            ASSERT_LE(camera.pitch, 178.0f);
            ASSERT_GE(camera.distance, 30.0f - 1e-3f);
            ASSERT_LE(camera.distance, 500.0f + 1e-3f);
        }
        if (c.key) Key(c.key, false);
        if (c.pitch >= 0) {
            EXPECT_FLOAT_EQ(camera.pitch, c.pitch);
        }
        if (c.distance >= 0) {
            EXPECT_NEAR(camera.distance, c.distance, 1e-3);
        }
    }
    // Letting go puts the pointer back where the button went down.
    Mouse.buttons[kMouseRight] = {0, 0, 1};
    Frame();
    EXPECT_EQ(Mouse.x, 100);
    EXPECT_EQ(Mouse.y, 200);
}

TEST_F(DuelTest, TheFrameRateDisplayCountsFiftyFrames) {
    StartSingle();
    ConsoleClear();
    Tap(DIK_F);
    for (int i = 0; i < 48; ++i) Frame();
    EXPECT_EQ(duelMode.switches.frameRate, -1);
    Frame();
    EXPECT_EQ(duelMode.switches.frameRate, 100);
    char text[48];
    duelMode.FrameRateText(text, sizeof text);
    EXPECT_STREQ(text, "100 fps at 640x480");
    // Drawn in a corner of its own; the console keeps its messages.
    EXPECT_EQ(Console(), "");
    Tap(DIK_F);
    EXPECT_FALSE(duelMode.switches.frameRateShown);
}

TEST_F(DuelTest, KeyIFlipsThePhysicsAndTheInfoModeInOneFrame) {
    duelMode.debugKeys = true;
    StartSingle();
    ConsoleClear();
    Tap(DIK_I);
    EXPECT_FALSE(duelMode.duel->physics.enabled);
    EXPECT_EQ(Console(), "Physics : 0\nInfo mode on\n\n");
    Tap(DIK_O);
    EXPECT_TRUE(duelMode.debugPhysics);
    ConsoleClear();
    Tap(DIK_8);
    Tap(DIK_8);
    Tap(DIK_R);
    EXPECT_EQ(Console(), "lighton 0lighton 1initMoved=0");
}

TEST_F(DuelTest, TheConsoleEmptiesTenSecondsAfterItLastChanged) {
    StartSingle();
    ConsolePrintf("hello");
    Frame();
    for (int i = 0; i < 999; ++i) Frame();
    EXPECT_EQ(Console(), "hello");
    Frame();
    EXPECT_EQ(Console(), "");
}

TEST_F(DuelTest, EscapeOpensTheMainMenuAndTheDuelStandsStillUnderIt) {
    StartSingle();
    duelMode.duel->wizards[1].Die(false);
    Frame();
    ASSERT_TRUE(duelMode.duel->bout.ending);
    const double timer = duelMode.duel->bout.pauseLeft;
    PhysicsObject& body = *duelMode.duel->wizards[0].Body();
    body.velocity = {1.0f, 0, 0};
    const float x = body.position.x;
    Tap(DIK_ESCAPE);
    EXPECT_EQ(currentMenu, &mainMenu);
    const double paused = duelMode.duel->bout.pauseLeft;
    EXPECT_LT(paused, timer); // the frame Escape was pressed in still ran
    const float pausedX = body.position.x;
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(duelMode.duel->bout.pauseLeft, paused);
    EXPECT_EQ(body.position.x, pausedX);
    mainMenu.CloseAll();
    Frame();
    EXPECT_LT(duelMode.duel->bout.pauseLeft, paused);
    EXPECT_GT(body.position.x, x);
}

TEST_F(DuelTest, HelpTakesTheInputAndHandsBackToPlayOrToTheMenu) {
    // From the intro, leaving help opens the main menu; from play it does not.
    for (int s : {1, 0}) {
        SCOPED_TRACE(s);
        duelMode.state = duelMode.pendingState = s;
        duelMode.helpMode = true;
        EXPECT_EQ(duelMode.Screen(), mainGM_c::DuelScreen::Help);
        Tap(DIK_SPACE);
        EXPECT_FALSE(duelMode.helpMode);
        EXPECT_EQ(currentMenu, s == 1 ? &mainMenu : nullptr);
        if (currentMenu) currentMenu->CloseAll();
    }
    Tap(DIK_F1);
    EXPECT_TRUE(duelMode.helpMode);
}

// A new run in the same process: the screen as constructed, and its help
// and intro screens pointing into the new run, not the old one.
TEST_F(DuelTest, ANewRunStartsFromAFreshScreenWhoseScreensReachIt) {
    StartSingle();
    duelMode.switches.wireframe = true;
    duelMode.debugPhysics = true;
    duelMode.invertMouseX = true;
    duelMode.startPositions[0] = {1, 2, 3};
    SetMatchLog([](const char*) {});
    duelMode.ResetRun();
    EXPECT_EQ(duelMode.duel, nullptr);
    EXPECT_EQ(duelMode.sea, nullptr);
    EXPECT_FALSE(duelMode.switches.wireframe);
    EXPECT_FALSE(duelMode.debugPhysics);
    EXPECT_FALSE(duelMode.invertMouseX);
    EXPECT_EQ(duelMode.startPositions[0].x, 0.0f);
    EXPECT_EQ(duelMode.matchLog, nullptr);
    EXPECT_EQ(duelMode.camera, &screen.camera);
    EXPECT_EQ(duelMode.state, 0);

    EnterDuel(duelMode);
    ASSERT_NE(duelMode.duel, nullptr);
    EXPECT_EQ(duelMode.state, 1);
    // Leaving help clears the new run's flag and, over the intro, opens the
    // main menu.
    duelMode.helpMode = true;
    Tap(DIK_SPACE);
    EXPECT_FALSE(duelMode.helpMode);
    EXPECT_EQ(currentMenu, &mainMenu);
}

TEST_F(DuelTest, TheCameraStaysTenUnitsAboveTheGroundUnderIt) {
    StartSingle();
    OrbitalCamera& camera = screen.camera;
    camera.pitch = 2.0f;
    camera.distance = 200.0f;
    Frame();
    Frame();
    Vector3 eye;
    camera.GetEye(eye);
    EXPECT_GE(eye.y, duelMode.land.heightmap.GetHeight(eye.x, eye.z) + 10.0f - 1e-3f);
}

TEST_F(DuelTest, AWalkingDuelFrameAllocatesNothing) {
    // The walk's animation runs on the clock: a fixed one makes these frames
    // long enough to reach the walk however fast the machine draws them.
    UseFixedStepClock();
    duelMode.debugKeys = true;
    StartSingle();
    Key(DIK_UP, true);
    Key(DIK_LEFT, true);
    for (int i = 0; i < 20; ++i) Frame();
    Tap(DIK_O); // the physics spheres drawn too
    Mouse.buttons[kMouseRight] = {1, 1, 0};
    // The driver builds its state for what the frames draw first.
    for (int i = 0; i < 30; ++i) DrawView();
    long updates = 0, renders = 0;
    for (int i = 0; i < 200; ++i) {
        Mouse.x = 320 + i % 7;
        Mouse.y = 240 - i % 5;
        Mouse.wheel = i % 50 == 0 ? 1 : 0;
        {
            AllocationCount count;
            Frame();
            updates += count.Count();
        }
        AllocationCount count;
        DrawView();
        renders += count.Count();
    }
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(renders, 0);
    EXPECT_EQ(duelMode.duel->wizards[0].actions.current, Wizard::kWalk);
}
