// The bindings table: an input on one action at most, the debug keys kept,
// and the settings file's texts read back whole or refused without harm.
#include "media/key_bindings.h"

#include "media/keyboard.h"
#include "media/mouse.h"
#include "platform/controller.h"
#include "platform/events.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int kPadAInput = kPadInput + kPadA;
constexpr int kPadXInput = kPadInput + kPadX;
constexpr int kMiddleButton = kMouseInput + kMouseMiddle;
constexpr int kKeyG = 34;

} // namespace

TEST(KeyBindings, AnInputAnotherActionHasOrADebugKeyIsRefusedAndNothingChanges) {
    KeyBindings bindings;
    int takenBy = -1;
    // Up walks forward: walking back may not have it too.
    EXPECT_EQ(bindings.Bind(PlayerAction::WalkBack, 0, DIK_UP, &takenBy),
              KeyBindings::BindResult::Taken);
    EXPECT_EQ(takenBy, int(PlayerAction::WalkForward));
    EXPECT_EQ(bindings.Get(PlayerAction::WalkBack).keys[0], DIK_DOWN);
    EXPECT_EQ(bindings.ActionOf(DIK_UP), int(PlayerAction::WalkForward));
    // The pad's A casts: the menu may not have it.
    EXPECT_EQ(bindings.Bind(PlayerAction::Menu, 0, kPadAInput, &takenBy),
              KeyBindings::BindResult::Taken);
    EXPECT_EQ(takenBy, int(PlayerAction::Cast));
    // Y is the point print's, whatever action asks.
    EXPECT_EQ(bindings.Bind(PlayerAction::Pause, 0, DIK_Y), KeyBindings::BindResult::Reserved);
    EXPECT_EQ(bindings.Bind(PlayerAction::Pause, 0, 0x999), KeyBindings::BindResult::NotAnInput);
    EXPECT_EQ(bindings.Get(PlayerAction::Pause).keys[0], DIK_P);

    // A free key goes where it was asked; a pad button to the pad's place;
    // an action's own key moving to its other place leaves the first.
    EXPECT_EQ(bindings.Bind(PlayerAction::ZoomIn, 1, kKeyG), KeyBindings::BindResult::Bound);
    EXPECT_EQ(bindings.Get(PlayerAction::ZoomIn).keys[1], kKeyG);
    EXPECT_EQ(bindings.Bind(PlayerAction::ZoomIn, 0, kPadXInput), KeyBindings::BindResult::Bound);
    EXPECT_EQ(bindings.Get(PlayerAction::ZoomIn).pad, kPadXInput);
    EXPECT_EQ(bindings.Get(PlayerAction::ZoomIn).keys[0], DIK_Q);
    EXPECT_EQ(bindings.Bind(PlayerAction::ZoomIn, 0, kKeyG), KeyBindings::BindResult::Bound);
    EXPECT_EQ(bindings.Get(PlayerAction::ZoomIn).keys[0], kKeyG);
    EXPECT_EQ(bindings.Get(PlayerAction::ZoomIn).keys[1], kNoInput);
    // Q is free again, for another action.
    EXPECT_EQ(bindings.Bind(PlayerAction::Flood, 0, DIK_Q), KeyBindings::BindResult::Bound);
}

TEST(KeyBindings, TextsRoundTripAndBadOnesLeaveTheActionAsItWas) {
    KeyBindings bindings;
    ASSERT_EQ(bindings.Bind(PlayerAction::PreviousSpell, 0, kKeyG), KeyBindings::BindResult::Bound);
    for (int a = 0; a < kPlayerActionCount; ++a) {
        const PlayerAction action = PlayerAction(a);
        const std::string text = bindings.Text(action);
        SCOPED_TRACE(text);
        KeyBindings copy;
        EXPECT_TRUE(copy.SetFromText(action, text));
        EXPECT_EQ(copy.Text(action), text);
    }
    EXPECT_EQ(bindings.Text(PlayerAction::PreviousSpell), "G | Middle button | Pad Left shoulder");
    EXPECT_TRUE(KeyBindings::WellFormed(" keypad 0 |none|PAD A "));

    const char* const bad[] = {
        "",                        // nothing
        "Up | none",               // a place missing
        "Up | none | none | none", // one too many
        "Up | Up | none",          // a key twice
        "Pad A | none | none",     // a pad button in a key's place
        "Up | none | Left button", // a mouse button in the pad's place
        "Up | none | Pad Z",       // no such pad button
        "Sprocket | none | none",  // no such key
        "Y | none | none",         // a debug key
        "Up, Down | none | none",  // the old separator
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(KeyBindings::WellFormed(text));
        EXPECT_FALSE(bindings.SetFromText(PlayerAction::Pause, text));
        EXPECT_EQ(bindings.Get(PlayerAction::Pause).keys[0], DIK_P);
    }
    // Well formed, but Up walks forward.
    EXPECT_FALSE(bindings.SetFromText(PlayerAction::Pause, "Up | none | none"));
    EXPECT_EQ(bindings.Get(PlayerAction::Pause).keys[0], DIK_P);
}

TEST(KeyBindings, LoadTakesTheFileWholeSoSwappedKeysStayAndClashesKeepDefaults) {
    KeyBindings bindings;
    std::string texts[kPlayerActionCount];
    // Forward and back swapped: each alone would clash with the other's default.
    texts[int(PlayerAction::WalkForward)] = "Down | none | none";
    texts[int(PlayerAction::WalkBack)] = "Up | none | none";
    // Cast takes the middle button from the previous spell, whose own text
    // then clashes with cast's and is refused: its other defaults stay.
    texts[int(PlayerAction::Cast)] = "Left button | Middle button | Pad A";
    texts[int(PlayerAction::PreviousSpell)] = "Keypad 1 | Middle button | Pad Left shoulder";
    bool refused[kPlayerActionCount];
    EXPECT_EQ(bindings.Load(texts, refused), 1);
    EXPECT_TRUE(refused[int(PlayerAction::PreviousSpell)]);
    EXPECT_FALSE(refused[int(PlayerAction::Cast)]);
    EXPECT_EQ(bindings.Get(PlayerAction::WalkForward).keys[0], DIK_DOWN);
    EXPECT_EQ(bindings.Get(PlayerAction::WalkBack).keys[0], DIK_UP);
    EXPECT_EQ(bindings.ActionOf(kMiddleButton), int(PlayerAction::Cast));
    EXPECT_EQ(bindings.Text(PlayerAction::PreviousSpell), "Keypad 1 | none | Pad Left shoulder");
    // The rest as they were.
    EXPECT_EQ(bindings.Get(PlayerAction::Help).keys[0], DIK_F1);
}

TEST(KeyBindings, AnActionIsDownOrPressedOnAnyOfItsInputs) {
    KeyBindings bindings;
    ASSERT_EQ(bindings.Bind(PlayerAction::NextSpell, 1, kMouseInput + kMouseLeft),
              KeyBindings::BindResult::Taken); // the left button casts
    Mouse.buttons[kMouseMiddle] = {1, 1, 0};
    EXPECT_TRUE(bindings.Down(PlayerAction::PreviousSpell));
    EXPECT_TRUE(bindings.Pressed(PlayerAction::PreviousSpell));
    EXPECT_EQ(bindings.PressedInputs(PlayerAction::PreviousSpell), 1);
    EXPECT_FALSE(bindings.Down(PlayerAction::Cast));
    Mouse.buttons[kMouseMiddle] = {1, 0, 0};
    EXPECT_TRUE(bindings.Down(PlayerAction::PreviousSpell));
    EXPECT_FALSE(bindings.Pressed(PlayerAction::PreviousSpell));
    Mouse.buttons[kMouseMiddle] = {0, 0, 0};
}
