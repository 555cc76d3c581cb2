// The user player against the scripted keyboard and the mouse, and the
// network player fed records, both steering wizards on a small arena.
#include "players/net_player.h"
#include "players/user_player.h"

#include "harness/scripted_events.h"
#include "math/frame_time.h"
#include "media/console_text.h"
#include "media/keyboard.h"
#include "media/mouse.h"
#include "media/viewport.h"
#include "models/arena.h"
#include "models/wizard.h"
#include "platform/events.h"
#include "platform/gl.h"
#include "platform/message_box.h"
#include "support/gl_context.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Two wizards standing in a physics world, without a model or terrain.
struct TwoWizards {
    // The pointers between arena, physics and wizards are all set before either Init runs. They
    // point into this very object, so it must stay where it was built: a copy's wizards would
    // still refer to the first object's arena.
    TwoWizards() {
        SetMessageBoxesLogOnly(true);
        arena.physics = &physics;
        for (int i = 0; i < 2; ++i) {
            arena.wizards[i] = &wizards[i];
            wizards[i].arena = &arena;
            wizards[i].opponent = &wizards[1 - i];
        }
        // Both stand at height 30, 60 apart along z, so a position shows whose it is.
        wizards[0].Init(0, {0, 30, 0});
        wizards[1].Init(2, {0, 30, 60});
    }
    // Members are destroyed in reverse order, so the wizards go while the arena and the physics
    // they point to still exist.
    PhysicsSystem physics;
    Arena arena;
    Wizard wizards[2];
};

class UserPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetSpeedmod(1.0);
        UseScriptedEvents();
        ASSERT_TRUE(InitDirectInput());
        ASSERT_EQ(CreateInputDevice(DEVICE_KEYBOARD), 0);
        player.wizard = &duel.wizards[0];
    }
    // The keys held from now on, as the next frame's keyboard read sees them.
    void Hold(const std::vector<int>& keys, bool down = true) {
        // A key only counts as held once Frame has drained the queue. A failed ASSERT_TRUE here
        // leaves Hold alone, not the test that called it.
        for (int key : keys)
            ASSERT_TRUE(
                ScheduleEvent(0, {down ? EventKind::KeyDown : EventKind::KeyUp, 0, key, 0, 0}));
    }
    // The order matters: the queued events are drained first so that ReadKeyboard sees their keys,
    // and Mouse.Update comes last so that a button a test marks as pressed is still marked when
    // the player looks at it.
    void Frame() {
        Event event;
        while (TakeEvent(event)) {
        }
        ReadKeyboard();
        player.update();
        Mouse.Update();
    }
    // The frame after the release lets the player see the key up, so that the next Tap of the same
    // key is a new press. One Tap moves the selection by one step.
    void Tap(int key) {
        Hold({key});
        Frame();
        Hold({key}, false);
        Frame();
    }
    Wizard& wizard() { return duel.wizards[0]; }

    TwoWizards duel;
    OrbitalCamera camera;
    // Built on the camera above, which therefore has to be declared first; a test that changes the
    // camera's yaw changes what the player steers by.
    UserPlayer player{camera};
};

class RecordingSender : public PlayerUpdateSender {
public:
    // Stores a copy, so what Send clears in the player's record afterwards does not alter what was
    // captured.
    void SendPlayerUpdate(PlayerUpdate& record) override { sent.push_back(record); }
    std::vector<PlayerUpdate> sent;
};

} // namespace

TEST_F(UserPlayerTest, TheNumpadAndTheMiddleButtonStepThroughTheSpells) {
    wizard().selectedSpell = kQuicksand;
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        Tap(DIK_NUMPAD0);
        seen.push_back(wizard().selectedSpell);
    }
    // The fourth tap wraps from 3 to 0. Numpad 1 then goes the other way round, from 0 back to the
    // last spell, and the middle button steps back once more.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0}));
    Tap(DIK_NUMPAD1);
    EXPECT_EQ(wizard().selectedSpell, kFlood);
    Mouse.buttons[kMouseMiddle].pressed = 1;
    Frame();
    EXPECT_EQ(wizard().selectedSpell, kFireball);
    // Numpad 0 and the middle button in one frame: forward, then back.
    Hold({DIK_NUMPAD0});
    Mouse.buttons[kMouseMiddle].pressed = 1;
    Frame();
    // Had just one of the two inputs been handled, the selection would be one step away from the
    // fireball.
    EXPECT_EQ(wizard().selectedSpell, kFireball);
}

TEST_F(UserPlayerTest, ArrowsWalkRelativeToTheCamera) {
    struct Case {
        std::vector<int> keys;
        float cameraYaw;
        bool walks;
        // The expected heading is 180 plus the yaw of the key direction minus the camera's yaw,
        // wrapped into half a turn either way and cut to a whole number. Down and right at 45: 180
        // + 225 - 45 = 360, which wraps to 0.
        int heading;
    };
    const Case cases[] = {
        {{DIK_UP, DIK_LEFT}, 45.0f, true, 180},  // yaw 45 of (1, 0, 1): 225 - 45
        {{DIK_UP, DIK_LEFT}, 0.0f, true, -135},  // 225 wrapped
        {{DIK_UP, DIK_LEFT}, 100.5f, true, 124}, // truncated toward zero
        {{DIK_UP, DIK_LEFT}, -60.0f, true, -75}, // 285 wrapped
        {{DIK_UP}, 45.0f, true, 135},            // straight away from the camera
        {{DIK_DOWN, DIK_RIGHT}, 45.0f, true, 0}, // (-1, 0, -1): yaw 225
        {{DIK_UP, DIK_DOWN}, 45.0f, false, 0},   // they cancel: the wizard stops
        {{}, 45.0f, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cameraYaw);
        camera.yaw = c.cameraYaw;
        // Cleared so that the heading left by the row before cannot pass for this row's result.
        wizard().targetHeading = 0.0f;
        Hold(c.keys);
        Frame();
        EXPECT_EQ(player.record.walking, c.walks ? 1 : 0);
        EXPECT_EQ(wizard().actions.requested, c.walks ? Wizard::kWalk : Wizard::kStand);
        // A standing row gives no heading to compare; its 0 only fills the column.
        if (c.walks) {
            EXPECT_EQ(wizard().targetHeading, float(c.heading));
        }
        // These releases are drained by the next row's Frame, queued ahead of that row's own
        // presses, so a key used in both rows ends up held.
        Hold(c.keys, false);
    }
}

TEST_F(UserPlayerTest, TheCameraFollowsTheWizard) {
    Frame();
    const Vector3 body = wizard().Body()->position;
    EXPECT_EQ(camera.target.x, body.x);
    EXPECT_EQ(camera.target.y, body.y + 10.0f);
    EXPECT_EQ(camera.target.z, body.z);
}

TEST_F(UserPlayerTest, TheRecordGoesOutOnceAFrameWhileConnected) {
    RecordingSender sender;
    // No update runs here: casting, spell and walking are set in the record by hand, while health,
    // heading, velocity and position must be gathered from the wizard by Send itself.
    player.record.casting = 1;
    player.record.spell = kTornado;
    player.record.walking = 1;
    wizard().health = 0.25f;
    wizard().targetHeading = 33.0f;
    wizard().Body()->velocity = {0.5f, 0, 0};
    player.Send(true, sender);
    ASSERT_EQ(sender.sent.size(), 1u);
    // This reference points into the vector, so it must not be used after the next Send, whose
    // push_back may move the elements.
    const PlayerUpdate& sent = sender.sent[0];
    EXPECT_EQ(sent.kind, 2);
    EXPECT_EQ(sent.casting, 1);
    EXPECT_EQ(sent.spell, kTornado);
    EXPECT_EQ(sent.health, 0.25f);
    EXPECT_EQ(sent.heading, 33.0f);
    EXPECT_EQ(sent.velocity.x, 0.5f);
    EXPECT_EQ(sent.position.z, wizard().Body()->position.z);
    EXPECT_EQ(sent.dead, 0);
    // The cast was sent once; walking holds.
    EXPECT_EQ(player.record.casting, 0);
    EXPECT_EQ(player.record.walking, 1);
    // The argument reaches the other side as the drowned flag, next to dead.
    wizard().Die(true);
    player.Send(true, sender);
    EXPECT_EQ(sender.sent.back().dead, 1);
    EXPECT_EQ(sender.sent.back().drowned, 1);
    // Unconnected nothing goes, and the one-send flags are gone all the same.
    player.record.casting = 1;
    player.Send(false, sender);
    EXPECT_EQ(sender.sent.size(), 2u);
    EXPECT_EQ(player.record.casting, 0);
    EXPECT_EQ(player.record.dead, 0);
}

namespace {

class NetPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetSpeedmod(1.0);
        // The death test compares the whole console text, so nothing may be left over from an
        // earlier test.
        ConsoleClear();
        player.wizard = &wizard();
    }
    // A valid record whose position differs from where Init put the wizard, so a move is visible.
    // Tests switch on the flags they need and spoil single fields.
    PlayerUpdate Record(uint32_t sequence) {
        PlayerUpdate r;
        r.sequence = sequence;
        r.position = {5, 31, 6};
        r.velocity = {0.1f, 0, 0};
        r.heading = 12.5f;
        r.health = 0.8f;
        return r;
    }
    Wizard& wizard() { return duel.wizards[1]; }

    TwoWizards duel;
    // The player watches this variable rather than its value at construction: a test can set it to
    // false later and the next update obeys.
    bool connected = true;
    NetPlayer player{connected};
};

} // namespace

TEST_F(NetPlayerTest, ARecordMovesTheBodyAndSetsTheFacing) {
    PlayerUpdate r = Record(1);
    r.walking = 1;
    player.Apply(r);
    EXPECT_TRUE(wizard().remoteControlled);
    const PhysicsObject& body = *wizard().Body();
    // Apply places the body through nextPosition, and the attached children have to be moved along
    // with it, each by its own offset.
    EXPECT_EQ(body.nextPosition.x, 5.0f);
    EXPECT_EQ(body.velocity.x, 0.1f);
    EXPECT_FLOAT_EQ(body.children[2].nextPosition.y, 31.0f + body.children[2].childOffset.y);
    EXPECT_EQ(wizard().targetHeading, 12.5f); // as received, not rounded
    player.update();
    EXPECT_EQ(wizard().actions.requested, Wizard::kWalk);
    EXPECT_FLOAT_EQ(wizard().health, 0.8f);
}

TEST_F(NetPlayerTest, NothingHappensUntilConnectedOrUntilARecordArrives) {
    connected = false;
    wizard().health = 0.5f;
    player.update();
    EXPECT_FALSE(wizard().remoteControlled);
    EXPECT_EQ(wizard().health, 0.5f);
    connected = true;
    // A walk request is planted because a fresh record is not walking: an update that steered from
    // it would replace the request with standing.
    wizard().actions.SetRequested(Wizard::kWalk);
    player.update(); // nothing received yet: the health of a fresh record, no steering
    EXPECT_TRUE(wizard().remoteControlled);
    EXPECT_EQ(wizard().actions.requested, Wizard::kWalk);
    EXPECT_EQ(wizard().health, 1.0f);
}

TEST_F(NetPlayerTest, ALowHealthIsShownAsTheFloorAndDeathComesOnlyByTheFlag) {
    PlayerUpdate r = Record(1);
    // Below the floor of 0.01 but without the dead flag, so the wizard is shown nearly dead and
    // stays alive.
    r.health = 0.004f;
    player.Apply(r);
    player.update();
    EXPECT_EQ(wizard().health, 0.01f);
    EXPECT_TRUE(wizard().alive);
    r.sequence = 2;
    r.health = 0.0f;
    r.dead = 1;
    player.Apply(r);
    // Apply merely marks the death; the next update carries it out, writes the console line and
    // clears the mark.
    EXPECT_TRUE(player.killedPending);
    player.update();
    EXPECT_FALSE(wizard().alive);
    EXPECT_FALSE(player.killedPending);
    EXPECT_EQ(std::string(ConsoleText(), ConsoleLength()), "Killed Player!");
    // Dead stays dead: a second dead record kills nobody again.
    r.sequence = 3;
    player.Apply(r);
    EXPECT_FALSE(player.killedPending);
}

TEST_F(NetPlayerTest, ARemoteDeathIsShownAsItHappened) {
    for (bool drowned : {false, true}) {
        SCOPED_TRACE(drowned);
        // Death is final for a wizard, so each way of dying needs a duel of its own.
        TwoWizards fresh;
        NetPlayer remote(connected);
        remote.wizard = &fresh.wizards[1];
        PlayerUpdate r = Record(1);
        r.dead = 1;
        r.drowned = drowned;
        remote.Apply(r);
        remote.update();
        EXPECT_EQ(fresh.wizards[1].drowned, drowned);
        // Drowning takes over the current action at once, whereas an ordinary death is only
        // requested, hence the different fields.
        if (drowned)
            EXPECT_EQ(fresh.wizards[1].actions.current, Wizard::kDrown);
        else
            EXPECT_EQ(fresh.wizards[1].actions.requested, Wizard::kDead);
    }
}

TEST_F(NetPlayerTest, CastsArrivingTogetherAreReplayedOnSuccessiveFrames) {
    wizard().power[kTornado] = 0.0f; // forced: the power was checked over there
    PlayerUpdate r = Record(1);
    r.casting = 1;
    r.spell = kTornado;
    r.castTarget = {0, 30, 0};
    player.Apply(r);
    r.sequence = 2;
    r.spell = kFireball;
    player.Apply(r);
    EXPECT_EQ(player.PendingCastCount(), 2);
    // Each update takes one cast off the list, oldest first, so the count goes 2, 1, 0 and the
    // tornado comes before the fireball.
    player.update();
    EXPECT_EQ(wizard().selectedSpell, kTornado);
    EXPECT_TRUE(wizard().castPending);
    EXPECT_EQ(player.PendingCastCount(), 1);
    // The wizard is still casting the first: the second is taken off the
    // list all the same, refused.
    player.update();
    EXPECT_EQ(wizard().selectedSpell, kFireball);
    EXPECT_EQ(player.PendingCastCount(), 0);
    EXPECT_EQ(wizard().castTarget.y, 30.0f);
}

TEST_F(NetPlayerTest, RecordsFromTheNetworkAreCheckedBeforeAnythingActsOnThem) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A good record first, to leave known values that the bad ones must not disturb: x 5, heading
    // 12.5 and health 0.8.
    player.Apply(Record(1));
    player.update();
    const Vector3 where = wizard().Body()->nextPosition;
    PlayerUpdate r = Record(2);
    r.position = {nan, 0, 0};
    r.velocity = {0, inf, 0};
    r.heading = nan;
    r.health = -inf;
    r.health = nan;
    r.casting = 1;
    // The valid spells are 0 to 3, so 4 and -1 lie just outside at either end. The third record
    // has a valid spell and fails by its infinite target alone.
    r.spell = 4;
    player.Apply(r);
    r.sequence = 3;
    r.spell = -1;
    player.Apply(r);
    r.sequence = 4;
    r.spell = kFlood;
    r.castTarget = {0, inf, 0};
    player.Apply(r);
    EXPECT_EQ(player.PendingCastCount(), 0);
    player.update();
    EXPECT_EQ(wizard().Body()->nextPosition.x, where.x);
    EXPECT_TRUE(std::isfinite(wizard().Body()->velocity.y));
    EXPECT_EQ(wizard().targetHeading, 12.5f);
    EXPECT_FLOAT_EQ(wizard().health, 0.8f);
    // However many casts arrive at once, only so many wait.
    r.castTarget = {0, 0, 0};
    // The position is still NaN and the sequence stays at 4, yet the casts are queued: each is
    // judged by its own spell and target. No update runs in between, so only the limit holds the
    // count down.
    for (int i = 0; i < 100; ++i) player.Apply(r);
    EXPECT_EQ(player.PendingCastCount(), NetPlayer::kMaxPendingCasts);
}

namespace {

class UserAiming : public GLTest {
protected:
    void SetUp() override {
        // The base class comes first, since the GL calls below need its context.
        GLTest::SetUp();
        player.wizard = &duel.wizards[0];
        camera.target = duel.wizards[1].Body()->position;
        camera.distance = 60.0f;
        camera.pitch = 20.0f;
        camera.yaw = 0.0f;
        camera.aspect = 4.0 / 3.0;
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(camera.fovy, camera.aspect, camera.zNear, camera.zFar);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // The view is a global pointing at this fixture's camera, so TearDown resets it before the
        // camera is destroyed.
        currentView = &camera;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void TearDown() override {
        currentView = nullptr;
        GLTest::TearDown();
    }
    // Calls update directly, without Frame's Mouse.Update, so the pressed mark has to be taken
    // back by hand or the next update would see another click.
    void Click(int x, int y) {
        Mouse.x = x;
        Mouse.y = y;
        Mouse.buttons[kMouseLeft].pressed = 1;
        player.update();
        Mouse.buttons[kMouseLeft].pressed = 0;
    }
    float DistanceToOpponent(const Vector3& p) {
        const Vector3 c = duel.wizards[1].Body()->position;
        return std::sqrt((p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y) +
                         (p.z - c.z) * (p.z - c.z));
    }

    TwoWizards duel;
    OrbitalCamera camera;
    UserPlayer player{camera};
};

} // namespace

TEST_F(UserAiming, AClickNearTheOpponentPicksItsSphereAndLeavesTheMatrixAlone) {
    GLfloat before[16], after[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, before);
    Wizard& wizard = duel.wizards[0];
    wizard.selectedSpell = kFireball;
    wizard.power[kFireball] = 1.0f;
    Click(320, 240); // the camera looks at the opponent's body
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    // Compared byte for byte: picking may use the matrix but must put back exactly what it found.
    EXPECT_EQ(std::memcmp(before, after, sizeof before), 0);
    ASSERT_TRUE(wizard.castPending);
    // The target lies on the sphere's surface, not at its centre: the centre would give a distance
    // of 0, and a miss would land farther out than 5.5.
    EXPECT_LT(DistanceToOpponent(wizard.castTarget), 5.5f);
    EXPECT_GT(DistanceToOpponent(wizard.castTarget), 3.0f);
    EXPECT_EQ(player.record.casting, 1);
    EXPECT_EQ(player.record.spell, kFireball);
    // The record carries the same point the wizard aims at, so the remote copy casts at the same
    // place.
    EXPECT_EQ(player.record.castTarget.x, wizard.castTarget.x);
}

TEST_F(UserAiming, AClickWithoutFullPowerIsRefusedAndNothingIsRecorded) {
    Wizard& wizard = duel.wizards[0];
    wizard.selectedSpell = kFlood;
    // Just short of the 1.0 with which the click above succeeds.
    wizard.power[kFlood] = 0.9f;
    Click(320, 240);
    EXPECT_FALSE(wizard.castPending);
    EXPECT_EQ(wizard.actions.current, Wizard::kCast); // the gesture all the same
    EXPECT_EQ(player.record.casting, 0);
}
