// The duel with SDL's virtual gamepad, frame by frame in the test process:
// a pad pulled out mid-duel and put back, a hit felt in the rumble, and
// every menu walked and changed by the pad alone.
#include "game/main_gm.h"

#include "frontend/mi_menu.h"
#include "game/controls_menu.h"
#include "game/game_menus.h"
#include "harness/scripted_events.h"
#include "math/angles.h"
#include "math/frame_time.h"
#include "media/console_text.h"
#include "media/key_bindings.h"
#include "media/keyboard.h"
#include "media/mouse.h"
#include "media/music.h"
#include "media/screen.h"
#include "platform/clock.h"
#include "platform/controller.h"
#include "platform/events.h"
#include "players/user_player.h"
#include "support/console_layout.h"
#include "support/duel_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class GamepadDuelTest : public DuelFixture {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // The walk's animation runs on the clock: a fixed one makes these
        // frames long enough to reach it however fast they run.
        UseFixedStepClock();
        EnterDuel(duelMode);
        SetMenuActions(DuelMenuActions());
        ASSERT_TRUE(AttachVirtualPad(true));
    }
    void TearDown() override {
        duelMode.Shutdown();
        GLTest::TearDown();
    }
    // A single-player duel in play, its wizards on the ground.
    void StartSingle() {
        DuelFixture::StartSingle(1.0);
        for (int i = 0; i < 150; ++i) Frame();
    }
    // What the frame loop does with input: the events, the keyboard and the
    // pad, the game's step, the mouse's one-frame flags; then a small
    // picture, whose drawing moves the wizards' animations on.
    void Frame() {
        InputAndUpdate();
        for (ButtonState& button : Mouse.buttons) button.pressed = button.released = 0;
        Mouse.wheel = 0;
        BeginSmallView();
        duelMode.Render();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // A button pressed for a frame and let go.
    void Press(int button) {
        ASSERT_TRUE(SetVirtualPadButton(button, true));
        Frame();
        ASSERT_TRUE(SetVirtualPadButton(button, false));
        Frame();
    }
    std::string Console() const { return std::string(ConsoleText(), ConsoleLength()); }
    Vector3 Place(int side) const { return duelMode.duel->wizards[side].Body()->position; }
    static float Apart(const Vector3& a, const Vector3& b) {
        const float dx = a.x - b.x, dz = a.z - b.z;
        return dx * dx + dz * dz;
    }
};

} // namespace

TEST_F(GamepadDuelTest, APadPulledOutMidDuelPausesItUntilOneComesBackOrAKeyIsPressed) {
    StartSingle();
    const Vector3 start = Place(0);
    ASSERT_TRUE(SetVirtualPadAxis(kPadLeftY, -32767));
    Frames(20);
    EXPECT_GT(Apart(Place(0), start), 1.0f);

    // Pulled out: nothing of the duel moves, the player is told.
    ASSERT_TRUE(DetachVirtualPad());
    Frame();
    const Vector3 user = Place(0), computer = Place(1);
    Frames(30);
    EXPECT_EQ(Apart(Place(0), user), 0.0f);
    EXPECT_EQ(Apart(Place(1), computer), 0.0f);
    EXPECT_NE(Console().find("Controller disconnected"), std::string::npos);

    // Put back: the duel goes on, the stick walks again, the message goes.
    ASSERT_TRUE(AttachVirtualPad(true));
    ASSERT_TRUE(SetVirtualPadAxis(kPadLeftY, -32767));
    Frames(20);
    EXPECT_GT(Apart(Place(0), user), 1.0f);
    EXPECT_EQ(Console().find("Controller disconnected"), std::string::npos);

    // Pulled out again, and the player goes on with the keyboard: the key
    // that ends the pause does nothing else, and from then on there is no
    // pause without a pad.
    ASSERT_TRUE(DetachVirtualPad());
    Frames(5);
    const Vector3 second = Place(0);
    Key(DIK_ESCAPE, true);
    Frame();
    Key(DIK_ESCAPE, false);
    EXPECT_EQ(currentMenu, nullptr);
    EXPECT_FALSE(duelMode.controllerPause.Paused());
    Key(DIK_UP, true);
    Frames(20);
    EXPECT_GT(Apart(Place(0), second), 1.0f);
}

TEST_F(GamepadDuelTest, YPausesTheDuelAndAnyPadButtonGoesOnDoingNothingElse) {
    StartSingle();
    ConsoleClear();
    // Nobody presses a button inside one frame: the pause's wait hurries the
    // script to its next step, A going down.
    ASSERT_TRUE(SchedulePad(1 << 20, {PadStep::Button, kPadA, 1}));
    ASSERT_TRUE(SetVirtualPadButton(kPadY, true));
    Frame();
    EXPECT_NE(Console().find("Game paused"), std::string::npos);
    EXPECT_FALSE(CloseWaiting()) << "the wait ran out of script instead of seeing A";
    ASSERT_TRUE(SetVirtualPadButton(kPadY, false));
    Frame();
    // A is still held: it ended the pause and casts nothing, and no Enter
    // stays held for whatever Enter is bound to.
    EXPECT_TRUE(PadDown(kPadA));
    EXPECT_FALSE(PadPressed(kPadA));
    EXPECT_FALSE(keyBindings.Pressed(PlayerAction::Cast));
    EXPECT_FALSE(KeyDown(DIK_RETURN));
    UserPlayer& user = static_cast<UserPlayer&>(*duelMode.duel->players[0]);
    EXPECT_EQ(user.record.casting, 0);
    ASSERT_TRUE(SetVirtualPadButton(kPadA, false));
    // The duel goes on under the stick.
    const Vector3 before = Place(0);
    ASSERT_TRUE(SetVirtualPadAxis(kPadLeftY, -32767));
    Frames(20);
    EXPECT_GT(Apart(Place(0), before), 1.0f);
}

TEST_F(GamepadDuelTest, AHitTakenRumblesThePadAndHealingDoesNot) {
    StartSingle();
    ASSERT_EQ(VirtualPadRumbles(), 0);
    Wizard& wizard = duelMode.duel->wizards[0];
    wizard.Heal(0.3f);
    Frames(60);
    EXPECT_EQ(VirtualPadRumbles(), 0);
    wizard.Damage(0.1f, false);
    Frame();
    EXPECT_EQ(VirtualPadRumbles(), 1);
}

TEST_F(GamepadDuelTest, EveryMenuIsWalkedAndChangedByThePadAlone) {
    StartSingle();
    // Start opens the main menu over the duel; Back the help, whose pages
    // the D-pad turns and B leaves.
    Press(kPadBack);
    ASSERT_TRUE(duelMode.helpMode);
    const int page = duelMode.help.page;
    Press(kPadDown);
    EXPECT_EQ(duelMode.help.page, (page + 1) % 3);
    Press(kPadB);
    EXPECT_FALSE(duelMode.helpMode);
    Press(kPadStart);
    ASSERT_EQ(currentMenu, &mainMenu);

    // Single Player: the skill slider, then back.
    mainMenu.selected = 0;
    Press(kPadA);
    ASSERT_EQ(currentMenu, &singlePlayerMenu);
    Press(kPadDown);
    Press(kPadRight);
    EXPECT_EQ(singlePlayerMenu.items[1]->GetValue(), 4);
    EXPECT_DOUBLE_EQ(singlePlayerMenu.aiSkill, 4 / 6.0);
    Press(kPadB);
    ASSERT_EQ(currentMenu, &mainMenu);

    // Multiplayer: the connection switch.
    Press(kPadDown);
    Press(kPadA);
    ASSERT_EQ(currentMenu, &multiplayerMenu);
    Press(kPadUp); // wraps to Server
    Press(kPadUp); // Connection
    Press(kPadLeft);
    EXPECT_FALSE(InternetConnection());

    // The server's address, picked with the D-pad: a character at a time,
    // right adding one (a copy of the last), up and down stepping it.
    Press(kPadDown);
    Press(kPadA);
    auto& server = *static_cast<miMenu_c::itemText_c*>(multiplayerMenu.items[3]);
    ASSERT_TRUE(server.editing);
    for (int i = 0; i < kMenuTextLength && server.text[0]; ++i) Press(kPadLeft);
    const struct {
        int button;
        const char* text;
    } picks[] = {
        {kPadUp, "0"},          {kPadUp, "1"},         {kPadRight, "11"},
        {kPadDown, "10"},       {kPadRight, "100"},    {kPadDown, "10."},
        {kPadRight, "10.."},    {kPadUp, "10.0"},      {kPadRight, "10.00"},
        {kPadDown, "10.0."},    {kPadRight, "10.0.."}, {kPadUp, "10.0.0"},
        {kPadRight, "10.0.00"}, {kPadDown, "10.0.0."}, {kPadRight, "10.0.0.."},
        {kPadUp, "10.0.0.0"},   {kPadUp, "10.0.0.1"},  {kPadUp, "10.0.0.2"},
    };
    for (const auto& pick : picks) {
        Press(pick.button);
        EXPECT_STREQ(server.text, pick.text);
    }
    multiplayerMenu.Draw();
    EXPECT_NE(Console().find("D-pad up, down: letter"), std::string::npos) << "the pad's hint";
    Press(kPadA);
    EXPECT_FALSE(server.editing);
    EXPECT_EQ(KeptServerAddress(), "10.0.0.2");
    Press(kPadB);

    // Options: music down a step, the mouse's X inverted.
    Press(kPadDown);
    Press(kPadA);
    ASSERT_EQ(currentMenu, &optionsMenu);
    const int music = optionsMenu.items[1]->GetValue();
    ASSERT_GT(music, 0);
    Press(kPadDown);
    Press(kPadLeft);
    EXPECT_EQ(optionsMenu.items[1]->GetValue(), music - 1);
    Press(kPadDown); // Controls
    Press(kPadDown); // Bright
    Press(kPadDown); // Invert mouse X
    Press(kPadA);
    EXPECT_TRUE(duelMode.invertMouseX);

    // Controls: walking back rebound to the pad's X, then a clash refused.
    Press(kPadUp); // Bright
    Press(kPadUp); // Controls
    Press(kPadA);
    ASSERT_EQ(currentMenu, &controlsMenu);
    Press(kPadDown); // Walk back
    Press(kPadA);
    ASSERT_TRUE(controlsMenu.Capturing());
    Press(kPadX);
    EXPECT_FALSE(controlsMenu.Capturing());
    EXPECT_EQ(keyBindings.Get(PlayerAction::WalkBack).pad, kPadInput + kPadX);
    Press(kPadDown); // Walk left
    Press(kPadA);
    Press(kPadX);
    EXPECT_EQ(controlsMenu.Refusal(), "Pad X is taken by Walk back");
    EXPECT_EQ(keyBindings.Get(PlayerAction::WalkLeft).pad, kNoInput);
    EXPECT_NE(std::string(controlsMenu.title).find("taken"), std::string::npos);

    // The last page's Defaults, then B all the way back to the duel.
    controlsMenu.selected = controlsMenu.count - 1;
    Press(kPadA);
    ASSERT_EQ(currentMenu, &moreControlsMenu);
    Press(kPadUp); // wraps to More controls
    Press(kPadA);
    ASSERT_EQ(currentMenu, &lastControlsMenu);
    Press(kPadUp); // wraps to Defaults
    Press(kPadA);
    EXPECT_EQ(keyBindings.Get(PlayerAction::WalkBack).pad, kNoInput);
    for (int i = 0; i < 5 && currentMenu; ++i) Press(kPadB);
    EXPECT_EQ(currentMenu, nullptr);
    // The pad plays again: its A casts, not Enter.
    ASSERT_TRUE(SetVirtualPadAxis(kPadLeftX, 32767));
    const Vector3 before = Place(0);
    Frames(20);
    EXPECT_GT(Apart(Place(0), before), 1.0f);
}

TEST_F(GamepadDuelTest, TheRightStickTurnsTheCameraOrWithTheLeftTriggerMovesTheAimPoint) {
    StartSingle();
    const float yaw = screen.camera.yaw;
    Mouse.x = 320;
    Mouse.y = 240;
    const int x = Mouse.x, y = Mouse.y;
    // Pushed right: the camera turns as the mouse moved right turns it.
    ASSERT_TRUE(SetVirtualPadAxis(kPadRightX, 32767));
    Frames(5);
    EXPECT_LT(AngleDiff(screen.camera.yaw, yaw), -1.0f);
    EXPECT_EQ(Mouse.x, x);
    // With the trigger held the aim point moves right and the camera stays.
    ASSERT_TRUE(SetVirtualPadAxis(kPadLeftTrigger, 32767));
    Frame();
    const float turned = screen.camera.yaw;
    ASSERT_TRUE(SetVirtualPadAxis(kPadRightY, 32767)); // and down
    Frames(5);
    EXPECT_EQ(screen.camera.yaw, turned);
    EXPECT_GT(Mouse.x, x + 10);
    EXPECT_LT(Mouse.y, y - 10);
    // A casts at it, as a click there would.
    duelMode.duel->wizards[0].power[kFireball] = 1.0f;
    duelMode.duel->wizards[0].selectedSpell = kFireball;
    UserPlayer& user = static_cast<UserPlayer&>(*duelMode.duel->players[0]);
    Press(kPadA);
    EXPECT_EQ(user.record.casting, 1);
    EXPECT_EQ(user.record.spell, kFireball);
}

using ControlsLayout = GLTest;

TEST_F(ControlsLayout, EveryPageFitsItsPanelWithTheLongestNames) {
    LoadGameFontForLayout();
    // The longest a line gets: two keys and a pad button of long names.
    ASSERT_EQ(keyBindings.Bind(PlayerAction::PreviousSpell, 0, 0xD2), // Insert
              KeyBindings::BindResult::Bound);
    for (ControlsMenu* page : {&controlsMenu, &moreControlsMenu, &lastControlsMenu}) {
        page->Open();
        page->Draw();
        for (const auto& line : ConsoleLines()) {
            for (const PlacedGlyph& glyph : line) {
                if (!glyph.Inked()) continue;
                EXPECT_LE(glyph.x + glyph.width, 620.0f) << page->title << " '" << glyph.c << "'";
                EXPECT_GE(glyph.y, 100.0f) << page->title;
            }
        }
        page->CloseAll();
    }
}
