// The keyboard over the platform's event queue. A device is "acquired" while
// it exists and the window has the focus; reading one that is not fails the
// way the game's frame and text entry expect.
#include "media/keyboard.h"

#include "media/console_text.h"
#include "platform/controller.h"
#include "platform/events.h"

#include <cstring>

namespace {

// Serves the keyboard in two modes that share one table of device records and depend on the
// window's focus. Once per frame ReadKeyboard moves the old snapshot to prevKeyState and takes a
// new one into keyState, and the key queries compare the two. Blocking text entry swaps the
// immediate device for the buffered one, pulls queued events through ReadBuffered and swaps back
// through EndTextEntry. InitDirectInput has to run before a device can be created; after that the
// reads reacquire a lost device themselves.
struct InputDevice {
    bool exists;
    bool acquired;
};

bool inputReady = false;
InputDevice devices[3]; // indexed by InputDeviceKind; slot 0 is unused
uint8_t keyState[256];
uint8_t prevKeyState[256];
// This frame's presses of each key, taps within the frame included.
uint8_t framePresses[256];
char layoutText[256];
BlockingReadHooks loopHooks;

constexpr uint32_t kOneKey = 0xFFFFFFFF;
constexpr int kBatchSize = 100;

HRESULT Acquire(InputDevice& device) {
    if (!HasFocus()) return DIERR_OTHERAPPHASPRIO;
    device.acquired = true;
    return 0;
}

// What a read of the device reports before it delivers anything.
HRESULT ReadStatus(InputDevice& device) {
    if (!device.acquired) return DIERR_NOTACQUIRED;
    // A lost focus is reported as lost once; with the flag cleared, later reads report not
    // acquired until Acquire succeeds.
    if (!HasFocus()) {
        device.acquired = false;
        return DIERR_INPUTLOST;
    }
    return 0;
}

bool NeedsAcquire(HRESULT result) {
    return result == DIERR_INPUTLOST || result == DIERR_NOTACQUIRED;
}

// Waits for buffered key events (when `wait`) and hands them out.
HRESULT ReadBuffered(Event* events, int max, bool wait, int& count) {
    count = 0;
    InputDevice& device = devices[DEVICE_KEYBOARD_BUFFERED];
    if (!device.exists) return DIERR_NOTINITIALIZED;
    HRESULT status;
    // Cannot spin while the window is in the background: Acquire then fails and its code is
    // returned. With the focus, Acquire sets the flag and the next ReadStatus gives 0.
    while (NeedsAcquire(status = ReadStatus(device))) {
        HRESULT acquired = Acquire(device);
        if (acquired < 0) return acquired;
    }
    if (status < 0) return status;
    count = TakeKeyEvents(events, max, wait);
    return 0;
}

// Throws away every key event queued so far.
HRESULT Flush() {
    Event events[kBatchSize];
    int count;
    // A batch holds at most 100 events, so 250 queued ones take at least three reads before an
    // empty one ends the loop.
    do {
        HRESULT result = ReadBuffered(events, kBatchSize, false, count);
        if (result < 0) return result;
    } while (count > 0);
    return 0;
}

void PresentEcho() {
    if (loopHooks.showFrame) loopHooks.showFrame();
}

int32_t EndTextEntry(int32_t result) {
    // The keys typed went to the text; the frame after sees only what is
    // still held then.
    uint8_t typed[256];
    TakeKeyPresses(typed);
    ReleaseInputDevice(DEVICE_KEYBOARD_BUFFERED);
    CreateInputDevice(DEVICE_KEYBOARD);
    return result;
}

} // namespace

bool InitDirectInput() {
    inputReady = true;
    // prevKeyState needs no clearing, since ReadKeyboard overwrites it with keyState before
    // reading.
    std::memset(keyState, 0, sizeof keyState);
    return true;
}

HRESULT CreateInputDevice(int kind) {
    if (kind != DEVICE_KEYBOARD && kind != DEVICE_KEYBOARD_BUFFERED) return kind;
    if (!inputReady) return DIERR_NOTINITIALIZED;
    InputDevice& device = devices[kind];
    // Set before Acquire so that a failure for lack of focus still leaves a device that a later
    // read can acquire.
    device.exists = true;
    device.acquired = false;
    return Acquire(device);
}

HRESULT ReleaseInputDevice(int kind) {
    for (int slot = DEVICE_KEYBOARD; slot <= DEVICE_KEYBOARD_BUFFERED; ++slot) {
        if (kind != DEVICE_ALL && kind != slot) continue;
        devices[slot] = {false, false};
    }
    return 0;
}

void ShutdownDirectInput() {
    if (!inputReady) return;
    ReleaseInputDevice(DEVICE_ALL);
    inputReady = false;
}

void ResetKeyboard() {
    inputReady = false;
    ReleaseInputDevice(DEVICE_ALL);
    std::memset(keyState, 0, sizeof keyState);
    std::memset(prevKeyState, 0, sizeof prevKeyState);
    std::memset(framePresses, 0, sizeof framePresses);
    std::memset(layoutText, 0, sizeof layoutText);
    loopHooks = BlockingReadHooks();
}

HRESULT AcquireKeyboard() {
    InputDevice& device = devices[DEVICE_KEYBOARD];
    return device.exists ? Acquire(device) : 0;
}

void UnacquireKeyboard() {
    devices[DEVICE_KEYBOARD].acquired = false;
}

HRESULT ReadKeyboard() {
    std::memcpy(prevKeyState, keyState, sizeof keyState);
    // Presses made while the device could not be read are lost with it.
    uint8_t presses[256];
    TakeKeyPresses(presses);
    std::memset(framePresses, 0, sizeof framePresses);
    InputDevice& device = devices[DEVICE_KEYBOARD];
    // Text entry holds the buffered device in its place; nothing to read.
    if (!device.exists) return DIERR_NOTINITIALIZED;
    HRESULT status = ReadStatus(device);
    if (NeedsAcquire(status)) {
        HRESULT acquired = Acquire(device);
        if (acquired < 0) return acquired;
        return 0;
    }
    if (status < 0) return status;
    std::memcpy(keyState, KeyboardState(), sizeof keyState);
    for (int code = 0; code < 256; ++code) {
        // A key held while the focus came back went down in this frame.
        const bool wentDown = (keyState[code] & 0x80) && !(prevKeyState[code] & 0x80);
        framePresses[code] = presses[code] > 0 ? presses[code] : wentDown ? 1 : 0;
        // What the frame's presses typed, for entries that take text.
        if (presses[code] > 0) layoutText[code] = KeyTexts()[code];
    }
    return 0;
}

bool KeyDown(int scanCode) {
    return scanCode >= 0 && scanCode < 256 && (keyState[scanCode] & 0x80);
}

bool KeyPressed(int scanCode) {
    return KeyPressCount(scanCode) > 0;
}

int KeyPressCount(int scanCode) {
    return scanCode >= 0 && scanCode < 256 ? framePresses[scanCode] : 0;
}

char ScanCodeToAscii(int scanCode) {
    if (scanCode < 0 || scanCode >= 256) return 0;
    return layoutText[scanCode];
}

void SetBlockingReadHooks(const BlockingReadHooks& hooks) {
    loopHooks = hooks;
}

int32_t ReadKeyText(char* buffer, uint32_t maxLength) {
    bool echo = maxLength != kOneKey;
    uint32_t limit = echo ? maxLength : 1;
    if (loopHooks.waitBegins) loopHooks.waitBegins();
    ReleaseInputDevice(DEVICE_KEYBOARD);
    CreateInputDevice(DEVICE_KEYBOARD_BUFFERED);

    uint32_t length = 0;
    buffer[0] = 0;
    // Drops keys typed before the prompt. Without the focus this fails, and the entry ends at once
    // with -2.
    if (Flush() < 0) return EndTextEntry(-2);

    bool cancelled = false;
    bool finished = false;
    while (limit > 0 && !cancelled && !finished && length < limit) {
        Event events[kBatchSize];
        int count;
        if (ReadBuffered(events, kBatchSize, true, count) < 0) {
            buffer[length] = 0;
            return EndTextEntry(-2);
        }
        for (int i = 0; i < count; ++i) {
            const Event& event = events[i];
            if (event.kind != EventKind::KeyDown || event.code <= 0 || event.code >= 256) continue;
            // Stored first, because ScanCodeToAscii on the next line reads it back.
            layoutText[event.code] = event.text;
            unsigned char c = static_cast<unsigned char>(ScanCodeToAscii(event.code));
            // The limit is tested again here because one batch can hold more characters than there
            // is room for; the last byte stays free for the terminator.
            if (c >= 32 && c <= 126 && length < limit) {
                buffer[length++] = char(c);
                if (echo) {
                    ConsolePrintf("%c", c);
                    PresentEcho();
                }
            } else if (event.code == DIK_ESCAPE) {
                cancelled = true;
            } else if (event.code == DIK_BACK) {
                if (length > 0) {
                    --length;
                    if (echo) {
                        ConsoleBackspace();
                        PresentEcho();
                    }
                }
            } else if (event.code == DIK_RETURN) {
                finished = true;
            }
        }
        // A player who closes the window during a pause must not be kept
        // waiting for a key: the read ends as Escape and the close stays
        // queued for the frame loop.
        if (count == 0 && CloseWaiting()) cancelled = true;
    }

    buffer[length] = 0;
    if (Flush() < 0) return EndTextEntry(-2);
    return EndTextEntry(cancelled ? -1 : int32_t(length));
}

int32_t ReadKey() {
    char buffer[2];
    SetPadKeyWait(true);
    int32_t result = ReadKeyText(buffer, kOneKey);
    SetPadKeyWait(false);
    return result > 0 ? static_cast<unsigned char>(buffer[0]) : result;
}

int32_t WaitForKey() {
    PresentEcho();
    return ReadKey();
}

void GetKeyState(uint8_t down[32], uint8_t presses[256]) {
    for (int i = 0; i < 32; ++i) down[i] = 0;
    for (int code = 0; code < 256; ++code) {
        if (keyState[code] & 0x80) down[code >> 3] |= uint8_t(1u << (code & 7));
        presses[code] = framePresses[code];
    }
}

void SetKeyState(const uint8_t down[32], const uint8_t presses[256]) {
    for (int code = 0; code < 256; ++code) {
        keyState[code] = (down[code >> 3] >> (code & 7)) & 1 ? 0x80 : 0;
        framePresses[code] = presses[code];
    }
}
