/*
 * Keeps a table with one row an action, two key or mouse slots and one pad slot, and answers
 * whether an action's inputs are held or just pressed. Bind and Clear change one slot, SetFromText
 * one row, Defaults and Load the whole table. Bind, SetFromText and Load ask ActionOf who has an
 * input before they write it, which is what keeps an input on one action. Key queries see what
 * ReadKeyboard last took, so they belong after it in a frame.
 */
#include "media/key_bindings.h"

#include "media/keyboard.h"
#include "media/mouse.h"
#include "platform/controller.h"
#include "platform/events.h"
#include "platform/key_names.h"

#include <strings.h>

// Its constructor copies kActions, which is defined further down, so those rows must stay
// compile-time constants: a row computed at run time would still be zero when this object is
// built.
KeyBindings keyBindings;

namespace {

constexpr int kMouse(int button) {
    return kMouseInput + button;
}
constexpr int kPad(int button) {
    return kPadInput + button;
}

// Defaults copies these rows unchecked, so no two may share an input and none may use a debug key.
// A row too few still compiles and leaves null names at the end of the array.
struct ActionRow {
    const char* label;
    const char* key;
    ActionBinding defaults;
};

// The digit row counts from 2 for the key 1, in line with DIK_8 being 9 in keyboard.h.
constexpr int DIK_1 = 2, DIK_2 = 3, DIK_3 = 4, DIK_4 = 5;

// In PlayerAction's order.
const ActionRow kActions[kPlayerActionCount] = {
    // W A S D walk as the cursor keys do.
    {"Walk forward", "walk_forward", {{DIK_UP, DIK_W}, kNoInput}},
    {"Walk back", "walk_back", {{DIK_DOWN, DIK_S}, kNoInput}},
    {"Walk left", "walk_left", {{DIK_LEFT, DIK_A}, kNoInput}},
    {"Walk right", "walk_right", {{DIK_RIGHT, DIK_D}, kNoInput}},
    {"Cast", "cast", {{kMouse(kMouseLeft), kNoInput}, kPad(kPadA)}},
    {"Turn camera", "camera_turn", {{kMouse(kMouseRight), kNoInput}, kNoInput}},
    // Q, above A (which walks), as Z below it zooms out.
    {"Zoom in", "zoom_in", {{DIK_Q, kNoInput}, kPad(kPadUp)}},
    {"Zoom out", "zoom_out", {{DIK_Z, kNoInput}, kPad(kPadDown)}},
    {"Next spell", "next_spell", {{DIK_NUMPAD0, kNoInput}, kPad(kPadRightShoulder)}},
    {"Previous spell",
     "previous_spell",
     {{DIK_NUMPAD1, kMouse(kMouseMiddle)}, kPad(kPadLeftShoulder)}},
    {"Quicksand", "spell_quicksand", {{DIK_1, kNoInput}, kNoInput}},
    {"Tornado", "spell_tornado", {{DIK_2, kNoInput}, kNoInput}},
    {"Fireball", "spell_fireball", {{DIK_3, kNoInput}, kNoInput}},
    {"Flood", "spell_flood", {{DIK_4, kNoInput}, kNoInput}},
    {"Menu", "menu", {{DIK_ESCAPE, kNoInput}, kPad(kPadStart)}},
    {"Help", "help", {{DIK_F1, kNoInput}, kPad(kPadBack)}},
    // Any button ends the pause; clicking the right stick, which turns the
    // camera, only shows or hides the frame rate.
    {"Pause", "pause", {{DIK_P, kNoInput}, kPad(kPadY)}},
    {"Frame rate", "frame_rate", {{DIK_F, kNoInput}, kPad(kPadRightStick)}},
};

// The duel's debugging switches keep their keys; W walks as well, so it
// stays free to bind.
const int kDebugKeys[] = {DIK_F2, DIK_Y, DIK_E, DIK_I, DIK_O, DIK_8, DIK_R, DIK_L, DIK_M, DIK_T};

// Indexed by button number both ways: InputName reads the entry, InputFromName turns the index
// back into the input.
const char* const kMouseNames[3] = {"Left button", "Right button", "Middle button"};
// InputFromName compares and cuts off 4 characters, the length of this prefix; the two must change
// together.
constexpr const char* kPadPrefix = "Pad ";

// Leaves out 0, so an empty slot is no key. The three ranges do not overlap, and one int therefore
// tells both the device and the button: 0x101 is mouse button 1.
bool IsKey(int input) {
    return input > 0 && input < 256;
}
bool IsMouse(int input) {
    return input >= kMouseInput && input < kMouseInput + 3;
}
bool IsPad(int input) {
    return input >= kPadInput && input < kPadInput + kPadButtonCount;
}

// An empty slot matches no range and reads as not held, so callers pass slots without checking
// them first.
bool InputDown(int input) {
    if (IsKey(input)) return KeyDown(input);
    if (IsMouse(input)) return Mouse.buttons[input - kMouseInput].held != 0;
    if (IsPad(input)) return PadDown(input - kPadInput);
    return false;
}

bool InputPressed(int input) {
    if (IsKey(input)) return KeyPressed(input);
    if (IsMouse(input)) return Mouse.buttons[input - kMouseInput].pressed != 0;
    if (IsPad(input)) return PadPressed(input - kPadInput);
    return false;
}

// Strips spaces only, not tabs; a text of nothing but spaces gives an empty string.
std::string Trimmed(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && text[begin] == ' ') ++begin;
    while (end > begin && text[end - 1] == ' ') --end;
    return text.substr(begin, end - begin);
}

} // namespace

void KeyBindings::Defaults() {
    // The member's initial 0 is set before the constructor's body runs, so a new object stands at
    // version 1.
    ++version;
    for (int a = 0; a < kPlayerActionCount; ++a) table[a] = kActions[a].defaults;
}

const char* KeyBindings::Label(PlayerAction action) {
    return kActions[int(action)].label;
}

const char* KeyBindings::SettingKey(PlayerAction action) {
    return kActions[int(action)].key;
}

std::string KeyBindings::InputName(int input) {
    if (IsKey(input)) {
        const std::string name = KeyName(input);
        return name.empty() ? "none" : name;
    }
    if (IsMouse(input)) return kMouseNames[input - kMouseInput];
    if (IsPad(input)) return std::string(kPadPrefix) + PadButtonName(input - kPadInput);
    return "none";
}

int KeyBindings::InputFromName(const std::string& text) {
    const std::string name = Trimmed(text);
    for (int b = 0; b < 3; ++b)
        if (strcasecmp(name.c_str(), kMouseNames[b]) == 0) return kMouse(b);
    if (name.size() > 4 && strncasecmp(name.c_str(), kPadPrefix, 4) == 0) {
        // A pad name that is not known ends here as kNoInput and is not tried as a key.
        const int button = PadButtonFromName(name.substr(4));
        return button < 0 ? kNoInput : kPad(button);
    }
    // A key's name may itself be "," or "-": only whole names are taken.
    return KeyFromName(name);
}

bool KeyBindings::Reserved(int input) {
    for (int key : kDebugKeys)
        if (input == key) return true;
    return false;
}

int KeyBindings::ActionOf(int input) const {
    // Empty slots hold kNoInput as well; without this test it would be found in the first row with
    // a free slot and look taken.
    if (input == kNoInput) return -1;
    for (int a = 0; a < kPlayerActionCount; ++a) {
        const ActionBinding& row = table[a];
        if (row.pad == input) return a;
        for (int key : row.keys)
            if (key == input) return a;
    }
    return -1;
}

KeyBindings::BindResult KeyBindings::Bind(PlayerAction action, int slot, int input, int* takenBy) {
    if (!(IsKey(input) || IsMouse(input) || IsPad(input))) return BindResult::NotAnInput;
    if (Reserved(input)) return BindResult::Reserved;
    ActionBinding& row = table[int(action)];
    const int owner = ActionOf(input);
    // An input the action has already passes, so that it can move between the action's own slots.
    if (owner >= 0 && owner != int(action)) {
        if (takenBy) *takenBy = owner;
        return BindResult::Taken;
    }
    // Counted only after the refusals, so a refused Bind leaves both the table and the version
    // alone.
    ++version;
    if (IsPad(input)) {
        row.pad = input;
        return BindResult::Bound;
    }
    if (slot < 0 || slot >= kKeySlots) slot = 0;
    // Already on the action's other slot: it moves rather than sits twice.
    for (int& key : row.keys)
        if (key == input) key = kNoInput;
    // With Up and W on the action, binding W to slot 0 first empties slot 1, then overwrites Up:
    // the row ends as W and none.
    row.keys[slot] = input;
    return BindResult::Bound;
}

void KeyBindings::Clear(PlayerAction action, int slot) {
    // Goes up even when the slot was empty already or is out of range.
    ++version;
    ActionBinding& row = table[int(action)];
    if (slot >= 0 && slot < kKeySlots) row.keys[slot] = kNoInput;
    if (slot == kKeySlots) row.pad = kNoInput;
}

std::string KeyBindings::Text(PlayerAction action) const {
    const ActionBinding& row = table[int(action)];
    // Names of keys never hold a "|", so it parts the inputs.
    std::string text;
    for (int i = 0; i < kKeySlots; ++i) text += (i ? " | " : "") + InputName(row.keys[i]);
    return text + " | " + InputName(row.pad);
}

bool KeyBindings::SetFromText(PlayerAction action, const std::string& text) {
    // Parsed here first and copied to the row only after the last check, so a refusal leaves the
    // row whole.
    int inputs[kKeySlots + 1];
    size_t begin = 0;
    for (int i = 0; i <= kKeySlots; ++i) {
        const size_t bar = text.find('|', begin);
        // Demands exactly two bars: one after each key slot and none after the pad's. "Up | W"
        // fails at the second name, where the bar is missing.
        if ((bar == std::string::npos) != (i == kKeySlots)) return false;
        const std::string name =
            Trimmed(text.substr(begin, bar == std::string::npos ? bar : bar - begin));
        begin = bar + 1;
        const bool none = strcasecmp(name.c_str(), "none") == 0;
        inputs[i] = none ? kNoInput : InputFromName(name);
        // Only the word "none" may empty a slot; a misspelt name refuses the whole text.
        if (!none && inputs[i] == kNoInput) return false;
        const bool padSlot = i == kKeySlots;
        if (inputs[i] != kNoInput && (IsPad(inputs[i]) != padSlot || Reserved(inputs[i])))
            return false;
        for (int j = 0; j < i; ++j)
            if (inputs[i] != kNoInput && inputs[j] == inputs[i]) return false;
    }
    for (int i = 0; i <= kKeySlots; ++i) {
        // The action's own inputs do not count as taken, so "W | Up | none" may swap the two keys
        // of Walk forward.
        const int owner = ActionOf(inputs[i]);
        if (owner >= 0 && owner != int(action)) return false;
    }
    ++version;
    ActionBinding& row = table[int(action)];
    for (int i = 0; i < kKeySlots; ++i) row.keys[i] = inputs[i];
    row.pad = inputs[kKeySlots];
    return true;
}

bool KeyBindings::WellFormed(const std::string& text) {
    KeyBindings scratch;
    // The constructor has filled in the defaults, which would make "Q | none | none" fail because
    // Zoom in has Q. On an empty table it does not matter which action is tried.
    for (ActionBinding& row : scratch.table) row = {{kNoInput, kNoInput}, kNoInput};
    return scratch.SetFromText(PlayerAction::WalkForward, text);
}

int KeyBindings::Load(const std::string* texts, bool* refused) {
    ++version;
    // Emptied first, so that the file's texts compete only with each other. If two of them name
    // one input, the earlier action gets it and the later text is refused.
    for (ActionBinding& row : table) row = {{kNoInput, kNoInput}, kNoInput};
    bool set[kPlayerActionCount] = {};
    int refusals = 0;
    for (int a = 0; a < kPlayerActionCount; ++a) {
        if (refused) refused[a] = false;
        if (texts[a].empty()) continue;
        set[a] = SetFromText(PlayerAction(a), texts[a]);
        if (set[a]) continue;
        ++refusals;
        if (refused) refused[a] = true;
    }
    // The rest keep their defaults, less what the file gave away.
    for (int a = 0; a < kPlayerActionCount; ++a) {
        // A refused text counts as missing here. If the file gave Q to Walk forward, Zoom in loses
        // that key but still gets its default pad button.
        if (set[a]) continue;
        const ActionBinding& defaults = kActions[a].defaults;
        for (int i = 0; i < kKeySlots; ++i)
            if (ActionOf(defaults.keys[i]) < 0) table[a].keys[i] = defaults.keys[i];
        if (ActionOf(defaults.pad) < 0) table[a].pad = defaults.pad;
    }
    return refusals;
}

bool KeyBindings::Down(PlayerAction action) const {
    const ActionBinding& row = table[int(action)];
    for (int key : row.keys)
        if (InputDown(key)) return true;
    return InputDown(row.pad);
}

bool KeyBindings::Pressed(PlayerAction action) const {
    const ActionBinding& row = table[int(action)];
    for (int key : row.keys)
        if (InputPressed(key)) return true;
    return InputPressed(row.pad);
}

int KeyBindings::PressedInputs(PlayerAction action) const {
    const ActionBinding& row = table[int(action)];
    // Each input adds at most 1, however often it was tapped in the frame, so the result runs from
    // 0 to 3.
    int pressed = InputPressed(row.pad) ? 1 : 0;
    for (int key : row.keys)
        if (InputPressed(key)) ++pressed;
    return pressed;
}
