#include "platform/controller.h"
#include "platform/controller_local.h"
#include "platform/events_local.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>

namespace {

SDL_GameController* pad = nullptr;
SDL_JoystickID padId = -1;

// As the events left them.
bool buttonDown[kPadButtonCount];
int buttonPresses[kPadButtonCount];
int axisValue[kPadAxisCount];
int triggerPulls[2];
bool lostSinceRead = false;
bool cameSinceRead = false;

// As ReadController took them for this frame.
struct Frame {
    bool connected = false;
    bool lost = false, came = false;
    bool down[kPadButtonCount] = {};
    bool pressed[kPadButtonCount] = {};
    float axis[kPadAxisCount] = {};
    bool pulled[2] = {};
} frame;

bool menuKeys = false;
// While the game waits for any key, every button is that key.
bool keyWait = false;
// The key each button sent down while menu keys were on, so its release
// lets the same key go.
int sentKey[kPadButtonCount];

SDL_Joystick* virtualPad = nullptr;
SDL_JoystickID virtualId = -1;
int virtualRumbles = 0;

// DirectInput codes of the keys the menus read.
int MenuKey(int button) {
    switch (button) {
    case kPadUp:
        return 200;
    case kPadDown:
        return 208;
    case kPadLeft:
        return 203;
    case kPadRight:
        return 205;
    case kPadA:
        return 28; // Enter
    case kPadB:
        return 1; // Escape
    case kPadStart:
        return 1; // Escape
    default:
        return 0;
    }
}

void SendKey(int button, bool down) {
    Event event = {down ? EventKind::KeyDown : EventKind::KeyUp, 0, 0, 0, 0};
    if (keyWait && down) {
        // A tap of Enter, let go at once: the wait ends, and no key stays
        // held into the frames after it for whatever Enter is bound to. A
        // key sent before the wait is still let go below.
        event.code = 28;
        QueueEvent(event);
        event.kind = EventKind::KeyUp;
        QueueEvent(event);
        return;
    }
    if (down) {
        if (!menuKeys || MenuKey(button) == 0) return;
        sentKey[button] = MenuKey(button);
    } else {
        if (sentKey[button] == 0) return;
    }
    event.code = sentKey[button];
    if (!down) sentKey[button] = 0;
    QueueEvent(event);
}

void ClearPadState() {
    for (int b = 0; b < kPadButtonCount; ++b) {
        if (buttonDown[b]) SendKey(b, false);
        buttonDown[b] = false;
        buttonPresses[b] = 0;
    }
    for (int& value : axisValue) value = 0;
    triggerPulls[0] = triggerPulls[1] = 0;
}

void Open(int deviceIndex) {
    if (pad || !SDL_IsGameController(deviceIndex)) return;
    pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    ClearPadState();
    // A pad plugged in with a stick or a trigger away from rest reports no
    // motion until it moves: start from where it stands.
    for (int a = 0; a < kPadAxisCount; ++a)
        axisValue[a] = SDL_GameControllerGetAxis(pad, SDL_GameControllerAxis(a));
    cameSinceRead = true;
}

void Close() {
    if (!pad) return;
    SDL_GameControllerClose(pad);
    pad = nullptr;
    padId = -1;
    ClearPadState();
    lostSinceRead = true;
}

float Normalised(int value) {
    return value < 0 ? float(value) / 32768.0f : float(value) / 32767.0f;
}

int VirtualRumble(void*, Uint16 low, Uint16 high) {
    if (low != 0 || high != 0) ++virtualRumbles;
    return 0;
}

int VirtualDeviceIndex() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == virtualId) return i;
    return -1;
}

} // namespace

void StartControllers() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool HandleControllerEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        Open(event.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (pad && event.cdevice.which == padId) {
            Close();
            // Another pad still plugged in takes over.
            for (int i = 0; i < SDL_NumJoysticks() && !pad; ++i) Open(i);
        }
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const int b = event.cbutton.button;
        if (!pad || event.cbutton.which != padId || b < 0 || b >= kPadButtonCount) return true;
        const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        if (down && !buttonDown[b]) ++buttonPresses[b];
        buttonDown[b] = down;
        SendKey(b, down);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        const int a = event.caxis.axis;
        if (!pad || event.caxis.which != padId || a < 0 || a >= kPadAxisCount) return true;
        if (a == kPadLeftTrigger || a == kPadRightTrigger) {
            const bool wasPulled = Normalised(axisValue[a]) >= kPadTriggerPulled;
            if (!wasPulled && Normalised(event.caxis.value) >= kPadTriggerPulled)
                ++triggerPulls[a - kPadLeftTrigger];
        }
        axisValue[a] = event.caxis.value;
        return true;
    }
    default:
        return event.type >= SDL_CONTROLLERAXISMOTION && event.type <= SDL_CONTROLLERSENSORUPDATE;
    }
}

void PumpControllerEventsOnly() {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    SDL_GameControllerUpdate();
    SDL_Event events[32];
    int count = 0;
    while ((count = SDL_PeepEvents(events, 32, SDL_GETEVENT, SDL_CONTROLLERAXISMOTION,
                                   SDL_CONTROLLERSENSORUPDATE)) > 0)
        for (int i = 0; i < count; ++i) HandleControllerEvent(events[i]);
    // The joysticks' own events say again what the controllers' said.
    SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_JOYBATTERYUPDATED);
}

void ReadController() {
    frame.connected = pad != nullptr;
    frame.lost = lostSinceRead;
    frame.came = cameSinceRead;
    lostSinceRead = cameSinceRead = false;
    for (int b = 0; b < kPadButtonCount; ++b) {
        frame.down[b] = buttonDown[b];
        frame.pressed[b] = buttonPresses[b] > 0;
        buttonPresses[b] = 0;
    }
    for (int a = 0; a < kPadAxisCount; ++a) frame.axis[a] = Normalised(axisValue[a]);
    for (int t = 0; t < 2; ++t) {
        frame.pulled[t] = triggerPulls[t] > 0;
        triggerPulls[t] = 0;
    }
}

bool PadConnected() {
    return frame.connected;
}
bool PadLostThisFrame() {
    return frame.lost;
}
bool PadCameThisFrame() {
    return frame.came;
}

const char* PadName() {
    const char* name = pad ? SDL_GameControllerName(pad) : nullptr;
    return name ? name : "";
}

bool PadDown(int button) {
    return button >= 0 && button < kPadButtonCount && frame.down[button];
}

bool PadPressed(int button) {
    return button >= 0 && button < kPadButtonCount && frame.pressed[button];
}

PadStick PadStickPosition(bool right) {
    const float x = frame.axis[right ? kPadRightX : kPadLeftX];
    const float y = frame.axis[right ? kPadRightY : kPadLeftY];
    // Radial, so a stick pushed along a diagonal is not squared off, and
    // stretched so that just past the dead zone starts from nothing.
    const float length = std::sqrt(x * x + y * y);
    if (!(length > kPadStickDeadZone)) return {0.0f, 0.0f};
    const float throw_ = std::fmin((length - kPadStickDeadZone) / (1.0f - kPadStickDeadZone), 1.0f);
    return {x / length * throw_, y / length * throw_};
}

float PadTrigger(bool right) {
    const float value = frame.axis[right ? kPadRightTrigger : kPadLeftTrigger];
    return value < 0.0f ? 0.0f : value;
}

bool PadTriggerPulled(bool right) {
    return frame.pulled[right ? 1 : 0];
}

bool PadRumble(float strength, int ms) {
    if (!pad || ms <= 0 || !(strength > 0.0f)) return false;
    const Uint16 level = Uint16(std::fmin(strength, 1.0f) * 65535.0f);
    return SDL_GameControllerRumble(pad, level, level, Uint32(ms)) == 0;
}

void SetPadMenuKeys(bool on) {
    if (menuKeys == on) return;
    menuKeys = on;
}

void SetPadKeyWait(bool on) {
    if (keyWait == on) return;
    keyWait = on;
    if (on) return;
    // The buttons pressed during the wait went to it, as the keys typed did.
    for (int& presses : buttonPresses) presses = 0;
    triggerPulls[0] = triggerPulls[1] = 0;
}

void ResetControllers() {
    if (pad) SDL_GameControllerClose(pad);
    pad = nullptr;
    padId = -1;
    if (virtualPad) {
        SDL_JoystickClose(virtualPad);
        virtualPad = nullptr;
        const int index = VirtualDeviceIndex();
        if (index >= 0) SDL_JoystickDetachVirtual(index);
    }
    virtualId = -1;
    virtualRumbles = 0;
    for (int b = 0; b < kPadButtonCount; ++b) {
        buttonDown[b] = false;
        buttonPresses[b] = 0;
        sentKey[b] = 0;
    }
    for (int& value : axisValue) value = 0;
    triggerPulls[0] = triggerPulls[1] = 0;
    lostSinceRead = cameSinceRead = false;
    menuKeys = false;
    keyWait = false;
    frame = Frame();
    // What the detached pads left queued belongs to the run that ended.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_CONTROLLERSENSORUPDATE);
}

bool AttachVirtualPad(bool rumble) {
    if (virtualPad) return false;
    // SDL drops a pad's input while no window of ours has the focus, as the
    // game's pad should; a scripted pad plays into a window nobody sees.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    StartControllers();
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = kPadAxisCount;
    desc.nbuttons = kPadButtonCount;
    desc.name = "Vesk virtual pad";
    if (rumble) desc.Rumble = VirtualRumble;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) return false;
    virtualId = SDL_JoystickGetDeviceInstanceID(index);
    virtualPad = SDL_JoystickOpen(index);
    if (!virtualPad) {
        SDL_JoystickDetachVirtual(index);
        virtualId = -1;
        return false;
    }
    // Triggers rest at their lowest, as a real pad's do.
    SetVirtualPadAxis(kPadLeftTrigger, 0);
    SetVirtualPadAxis(kPadRightTrigger, 0);
    virtualRumbles = 0;
    return true;
}

bool DetachVirtualPad() {
    if (!virtualPad) return false;
    SDL_JoystickClose(virtualPad);
    virtualPad = nullptr;
    const int index = VirtualDeviceIndex();
    virtualId = -1;
    return index >= 0 && SDL_JoystickDetachVirtual(index) == 0;
}

bool SetVirtualPadButton(int button, bool down) {
    if (!virtualPad || button < 0 || button >= kPadButtonCount) return false;
    return SDL_JoystickSetVirtualButton(virtualPad, button, down ? 1 : 0) == 0;
}

bool SetVirtualPadAxis(int axis, int value) {
    if (!virtualPad || axis < 0 || axis >= kPadAxisCount) return false;
    if (value < -32768) value = -32768;
    if (value > 32767) value = 32767;
    // SDL reads a trigger's travel from the whole range of the axis under it.
    if (axis == kPadLeftTrigger || axis == kPadRightTrigger)
        value = value < 0 ? -32768 : value * 2 - 32767;
    return SDL_JoystickSetVirtualAxis(virtualPad, axis, Sint16(value)) == 0;
}

int VirtualPadRumbles() {
    return virtualRumbles;
}

PadFrame GetPadFrame() {
    PadFrame out;
    out.connected = frame.connected;
    out.lost = frame.lost;
    out.came = frame.came;
    for (int b = 0; b < kPadButtonCount; ++b) {
        if (frame.down[b]) out.down |= 1u << b;
        if (frame.pressed[b]) out.pressed |= 1u << b;
    }
    for (int a = 0; a < kPadAxisCount; ++a) out.axes[a] = frame.axis[a];
    out.pulled[0] = frame.pulled[0];
    out.pulled[1] = frame.pulled[1];
    return out;
}

void SetPadFrame(const PadFrame& pad) {
    frame.connected = pad.connected;
    frame.lost = pad.lost;
    frame.came = pad.came;
    for (int b = 0; b < kPadButtonCount; ++b) {
        frame.down[b] = (pad.down >> b) & 1u;
        frame.pressed[b] = (pad.pressed >> b) & 1u;
    }
    for (int a = 0; a < kPadAxisCount; ++a) {
        const float v = pad.axes[a];
        // Negated, so that NaN is held to 0.
        frame.axis[a] = !(v >= -1.0f) ? (v < -1.0f ? -1.0f : 0.0f) : v > 1.0f ? 1.0f : v;
    }
    frame.pulled[0] = pad.pulled[0];
    frame.pulled[1] = pad.pulled[1];
}
