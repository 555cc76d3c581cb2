// The window's events, one at a time, in the meanings the frame loop gives
// them. The source is SDL's queue, or one installed in its place
// (platform/event_source.h): the harness's script. Keys are named by
// DirectInput scan codes throughout.
#pragma once

#include <cstdint>

enum class EventKind : uint8_t {
    KeyDown,     // code: scan code; text: the character the layout gives it, or 0
    KeyUp,       // code: scan code
    ButtonDown,  // code: MouseButton
    ButtonUp,    // code: MouseButton
    Wheel,       // code: the wheel's delta (0 counts as a step back)
    Activate,    // code: 1 gained focus, 0 lost it
    Resize,      // x, y: the size to draw the next frames at (the harness's, in a corner)
    Close,       // the player closed the window
    Quit,        // PostQuit was called; code: the exit code
    SocketReady, // code: the socket handle that has data
    MouseMove,   // scripted only: x, y in picture pixels from the top
    WindowSize,  // x, y: the window's new drawable size
};

enum MouseButton { kMouseLeft = 0, kMouseRight = 1, kMouseMiddle = 2 };

struct Event {
    EventKind kind;
    char text;
    int code;
    int x, y;
};

// Takes the next waiting event, if any. A posted quit is handed out only
// when nothing else waits, as the window system would.
bool TakeEvent(Event& event);
// Posts the quit event that ends the loop.
void PostQuit(int exitCode);
// Takes up to `max` waiting key events (and nothing else) in order; other
// events stay queued. With `wait` set it blocks until at least one arrives or
// the window is closed. Returns the count.
int TakeKeyEvents(Event* out, int max, bool wait);
// True when a Close or Quit waits in the queue.
bool CloseWaiting();

// The whole keyboard by scan code, 0x80 set while a key is down, as of the
// events taken so far.
const uint8_t* KeyboardState();
// How often each key went down since the last call, into 256 counts (at most
// 255 each), and starts counting again from none.
void TakeKeyPresses(uint8_t* counts);
// The character each key's latest press gave in the player's layout, 256 of
// them, 0 for none.
const char* KeyTexts();
// True while the window has the input focus.
bool HasFocus();

// An empty queue, no quit posted, no key down, the focus, no sockets watched,
// no key-wait hook, SDL's queue as the source and no frame presented: as a
// fresh process has it.
void ResetEvents();

// Sockets whose readiness is reported as SocketReady events whenever no other
// event waits. False when eight are watched already.
bool WatchSocket(int handle);
void UnwatchSocket(int handle);

// Called about every 50 milliseconds while TakeKeyEvents waits for a key
// (the pause), for what must go on while the game stands still: the
// network's keep-alive. Null for none.
void SetKeyWaitHook(void (*hook)());
