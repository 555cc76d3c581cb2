// The keyboard: the whole key state taken once per frame from the immediate
// device, and blocking text entry through a buffered device that exists only
// while a read waits. Keys are DirectInput scan codes.
#pragma once

#include <cstdint>

using HRESULT = int32_t;

constexpr HRESULT DIERR_OTHERAPPHASPRIO = HRESULT(0x80070005);
constexpr HRESULT DIERR_NOTACQUIRED = HRESULT(0x8007000C);
constexpr HRESULT DIERR_NOTINITIALIZED = HRESULT(0x80070015);
constexpr HRESULT DIERR_INPUTLOST = HRESULT(0x8007001E);

enum InputDeviceKind {
    DEVICE_ALL = 0, // release only
    DEVICE_KEYBOARD = 1,
    DEVICE_KEYBOARD_BUFFERED = 2,
};

// The scan codes the game reads.
enum ScanCode {
    DIK_ESCAPE = 1,
    DIK_8 = 9,
    DIK_BACK = 14,
    DIK_Q = 16,
    DIK_W = 17,
    DIK_E = 18,
    DIK_R = 19,
    DIK_T = 20,
    DIK_Y = 21,
    DIK_U = 22,
    DIK_I = 23,
    DIK_O = 24,
    DIK_P = 25,
    DIK_RETURN = 28,
    DIK_A = 30,
    DIK_S = 31,
    DIK_D = 32,
    DIK_F = 33,
    DIK_L = 38,
    DIK_LSHIFT = 42,
    DIK_Z = 44,
    DIK_M = 50,
    DIK_RSHIFT = 54,
    DIK_SPACE = 57,
    DIK_CAPITAL = 58,
    DIK_F1 = 59,
    DIK_F2 = 60,
    DIK_NUMPAD1 = 79,
    DIK_NUMPAD0 = 82,
    DIK_UP = 200,
    DIK_LEFT = 203,
    DIK_RIGHT = 205,
    DIK_DOWN = 208,
};

// Once at start-up, before the immediate keyboard is made.
bool InitDirectInput();
// Makes and acquires a device; 0 on success. A device that cannot be acquired
// (the window is in the background) stays made and is acquired later.
HRESULT CreateInputDevice(int kind);
HRESULT ReleaseInputDevice(int kind);
// Once at exit: releases every device.
void ShutdownDirectInput();
// No devices, no key down or remembered, no hooks: as a fresh process has it.
void ResetKeyboard();
// The window gained or lost the focus: the immediate keyboard follows it.
HRESULT AcquireKeyboard();
void UnacquireKeyboard();

// First in every frame: the previous state moves back and the device is read.
// While the device cannot be read the state stays as it was, so no key counts
// as pressed.
HRESULT ReadKeyboard();
bool KeyDown(int scanCode);
// What the frame read: one bit a scan code for a key down, and each key's
// presses. A replay keeps them, and gives them back in their place.
void GetKeyState(uint8_t down[32], uint8_t presses[256]);
void SetKeyState(const uint8_t down[32], const uint8_t presses[256]);
// Went down between the last two reads, also when it came up again before
// the second: a tap shorter than a frame counts.
bool KeyPressed(int scanCode);
// How often the key went down between the last two reads, for input that
// works through every press (a menu stepping over four quick Downs).
int KeyPressCount(int scanCode);
// The character the keyboard layout gave the key's latest press (in a frame
// or during text entry), with the Shift and Caps Lock state of that moment;
// 0 for none.
char ScanCodeToAscii(int scanCode);

// What a blocking read needs from the frame loop, which sits above the
// keyboard and installs them at start-up. A hook left null is skipped.
struct BlockingReadHooks {
    // The wait is not a frame: the loop times the frame after it as a tiny one.
    void (*waitBegins)() = nullptr;
    // Draws and presents one frame, so that echoed text shows at once.
    void (*showFrame)() = nullptr;
};
void SetBlockingReadHooks(const BlockingReadHooks& hooks);

// Blocks until Enter, Escape or `maxLength` characters; `buffer` holds
// maxLength + 1 bytes. Returns the length, -1 on Escape (also when the window
// is closed meanwhile; the close stays queued) or -2 on a device error.
// A maxLength of 0xFFFFFFFF reads one key without echo; otherwise every
// character is echoed into the text console and shown with a frame.
int32_t ReadKeyText(char* buffer, uint32_t maxLength);
// One printable key (its character), Enter (0) or Escape (-1); other keys
// do not end the wait. Any pad button ends it as Enter.
int32_t ReadKey();
// The game's pause: presents one more frame (the loop's showFrame), then
// ReadKey.
int32_t WaitForKey();
