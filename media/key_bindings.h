// Which key, mouse button or gamepad button does each of the player's
// actions: two keyboard or mouse inputs and one pad button an action, each
// input on one action at most. The duel and the user player ask here instead
// of naming keys; the Options page rebinds; the settings file keeps them as
// names a player can read ("walk_forward=Up | W | none": two keys, the pad).
#pragma once

#include <cstdint>
#include <string>

enum class PlayerAction : int {
    WalkForward,
    WalkBack,
    WalkLeft,
    WalkRight,
    Cast,
    CameraTurn,
    ZoomIn,
    ZoomOut,
    NextSpell,
    PreviousSpell,
    Quicksand,
    Tornado,
    Fireball,
    Flood,
    Menu,
    Help,
    Pause,
    FrameRate,
};
constexpr int kPlayerActionCount = int(PlayerAction::FrameRate) + 1;

// An input: a scan code 1 to 255, a mouse button from kMouseInput, a pad
// button from kPadInput; 0 for none.
constexpr int kNoInput = 0;
constexpr int kMouseInput = 0x100;
constexpr int kPadInput = 0x200;
constexpr int kKeySlots = 2; // keyboard or mouse inputs an action may have

struct ActionBinding {
    int keys[kKeySlots];
    int pad;
};

class KeyBindings {
public:
    KeyBindings() { Defaults(); }
    void Defaults();

    // The action's name as the Options page shows it, and its settings key.
    static const char* Label(PlayerAction action);
    static const char* SettingKey(PlayerAction action);
    // "Up", "Left button", "Pad A"; "-" for none.
    static std::string InputName(int input);
    // The inverse of InputName, any case; kNoInput for a name of nothing.
    static int InputFromName(const std::string& name);
    // Inputs no action may take: the debug keys and what the menus and the
    // pause keep for themselves.
    static bool Reserved(int input);

    const ActionBinding& Get(PlayerAction action) const { return table[int(action)]; }
    // Goes up with every change, so that what shows the bindings need not
    // write them out again each frame.
    int Version() const { return version; }
    // The action that has `input`, or -1.
    int ActionOf(int input) const;

    enum class BindResult { Bound, Taken, Reserved, NotAnInput };
    // Puts `input` on the action: a pad button in its pad slot, a key or a
    // mouse button in place of the key slot `slot`. An input another action
    // has is refused (`takenBy` says which), as is a reserved one.
    BindResult Bind(PlayerAction action, int slot, int input, int* takenBy = nullptr);
    // Empties a slot (`slot` kKeySlots for the pad's).
    void Clear(PlayerAction action, int slot);

    // The action's inputs as the settings file keeps them, and back: a
    // value that names no input, a reserved one or one taken already leaves
    // the action as it was and returns false.
    std::string Text(PlayerAction action) const;
    bool SetFromText(PlayerAction action, const std::string& text);
    // The whole table from the settings file's texts, one an action in
    // PlayerAction's order ("" where the file has none): the file's values
    // first, then the defaults for the rest wherever the file did not give
    // their inputs to another action. `refused`, when given, marks each
    // action whose text was not taken. Returns how many were not.
    int Load(const std::string* texts, bool* refused = nullptr);
    // The text names inputs in the right places, none reserved or twice:
    // what SetFromText takes on a table where nothing else is bound.
    static bool WellFormed(const std::string& text);

    // Held, or went down this frame, on any of the action's inputs.
    bool Down(PlayerAction action) const;
    bool Pressed(PlayerAction action) const;
    // How many of the action's inputs went down this frame.
    int PressedInputs(PlayerAction action) const;

private:
    ActionBinding table[kPlayerActionCount];
    int version = 0;
};

// The run's bindings.
extern KeyBindings keyBindings;
