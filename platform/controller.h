// The gamepad, through SDL's game-controller interface: the first pad plugged
// in (before the game or during it) is the player's, read once a frame like
// the keyboard, sticks with their dead zones applied; the rumble where the
// pad has one; and a virtual pad that scripts drive through SDL's own
// controller path.
#pragma once

#include <cstdint>

// SDL's controller buttons, in its order.
enum PadButton {
    kPadA,
    kPadB,
    kPadX,
    kPadY,
    kPadBack,
    kPadGuide,
    kPadStart,
    kPadLeftStick,
    kPadRightStick,
    kPadLeftShoulder,
    kPadRightShoulder,
    kPadUp,
    kPadDown,
    kPadLeft,
    kPadRight,
    kPadButtonCount
};

// SDL's controller axes, in its order.
enum PadAxis {
    kPadLeftX,
    kPadLeftY,
    kPadRightX,
    kPadRightY,
    kPadLeftTrigger,
    kPadRightTrigger,
    kPadAxisCount
};

// Of a stick's full throw: a resting stick wanders less than this, so inside
// it reads as centred; past it the throw is stretched again to reach 1.
constexpr float kPadStickDeadZone = 0.25f;
// A trigger counts as pulled from half its travel.
constexpr float kPadTriggerPulled = 0.5f;

struct PadStick {
    float x, y; // right and down positive, each -1 to 1, (0, 0) inside the dead zone
};

// First in every frame, beside the keyboard: this frame's buttons, sticks and
// connection, as the events taken so far left them.
void ReadController();
// A pad is plugged in and opened.
bool PadConnected();
// The pad went away since the last frame, or one came (back).
bool PadLostThisFrame();
bool PadCameThisFrame();
// The pad's name as SDL gives it, or "" with none.
const char* PadName();

bool PadDown(int button);
// Went down since the last frame (also when it came up again before it).
bool PadPressed(int button);
// A stick with its dead zone applied (`right` for the right stick).
PadStick PadStickPosition(bool right);
// A trigger's travel, 0 to 1.
float PadTrigger(bool right);
// The trigger went past half its travel since the last frame.
bool PadTriggerPulled(bool right);

// A short rumble of `strength` (0 to 1) for `ms` milliseconds; false where
// the pad has no rumble or none is plugged in.
bool PadRumble(float strength, int ms);

// While menus, the help or the intro are up, the pad's D-pad, A, B and Start
// arrive as the arrow keys, Enter and Escape, so every screen that reads
// keys is walked by the pad too. The game says each frame which it is.
void SetPadMenuKeys(bool on);
// While the game waits for any key (the pause), any pad button ends the wait
// as Enter would; the presses made meanwhile are dropped when it ends, so the
// button that ended it does nothing else.
void SetPadKeyWait(bool on);

// The frame's pad as the game reads it, and back: what a replay keeps of a
// frame beside its keys, and gives back in its place.
struct PadFrame {
    bool connected = false, lost = false, came = false;
    uint32_t down = 0, pressed = 0; // a bit a PadButton
    float axes[kPadAxisCount] = {}; // -1 to 1, before the dead zones
    bool pulled[2] = {};            // left, right trigger
};
PadFrame GetPadFrame();
// Values out of range are held to it (a replay file is outside input).
void SetPadFrame(const PadFrame& pad);

// No pad open, nothing remembered, no virtual pad: as a fresh process has it.
void ResetControllers();

// The virtual pad, for scripts and tests: plugged in as SDL would see a real
// one (with a rumble motor when `rumble`), its buttons and axes set, pulled
// out. False when SDL refuses or, for the setters, none is plugged in.
bool AttachVirtualPad(bool rumble);
bool DetachVirtualPad();
bool SetVirtualPadButton(int button, bool down);
// `value` as SDL counts it: -32768 to 32767 (triggers 0 to 32767).
bool SetVirtualPadAxis(int axis, int value);
// Rumbles the virtual pad was asked for since it was plugged in.
int VirtualPadRumbles();
