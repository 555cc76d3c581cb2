/*
 * Gathers input from SDL, the pad and a scripted source into one ring of events, which TakeEvent
 * empties in order and TakeKeyEvents searches for keys alone. Both pump first, so new input enters
 * on the reader's own call. Append is the one way into the ring and updates key states, press
 * counts, Caps Lock and focus at once, so these run ahead of events still waiting. Sockets and the
 * posted quit stay outside the ring and are looked at only when it is empty.
 */
#include "platform/clock.h"
#include "platform/controller.h"
#include "platform/controller_local.h"
#include "platform/event_source.h"
#include "platform/event_source_local.h"
#include "platform/events_local.h"
#include "platform/scancode_table.h"
#include "platform/window_local.h"

#include <SDL.h>
#include <poll.h>

#include <cstring>

namespace {

constexpr int kQueueCapacity = 512;
Event queue[kQueueCapacity];
int queueHead = 0;
int queueCount = 0;

bool quitPosted = false;
int quitCode = 0;

uint8_t keyState[256];
// Presses since the keyboard last took them: a tap that goes down and up
// between two frames leaves the state as it was, and only this remembers it.
uint8_t keyPresses[256];
char keyTexts[256];
bool capsLockOn = false;
bool focused = true;

constexpr int kMaxSockets = 8;
int sockets[kMaxSockets];
int socketCount = 0;

void (*keyWaitHook)() = nullptr;

// `i` counts from the oldest event and wraps: with the head at 510, index 3 is slot 513 % 512 = 1.
// Index `queueCount` is the free slot behind the newest, but only while the ring is not full.
Event& QueueAt(int i) {
    return queue[(queueHead + i) % kQueueCapacity];
}

// Moves the older events up one place over the gap, then steps the head past the spare slot, so
// the order holds. Removing index 2 of A B C D gives A A B D, then A B D; removing index 0 moves
// nothing.
void RemoveAt(int i) {
    for (int j = i; j > 0; --j) QueueAt(j) = QueueAt(j - 1);
    queueHead = (queueHead + 1) % kQueueCapacity;
    --queueCount;
}

// `typed`: a key going down without text gets the US layout's, as a source
// other than SDL's gives none.
void ApplyToKeyboard(Event& event, bool typed) {
    if (event.kind == EventKind::KeyDown && event.code > 0 && event.code < 256) {
        // Only a key that was up counts as pressed: a second KeyDown without a KeyUp between them
        // neither flips Caps Lock nor adds a press.
        if (!(keyState[event.code] & 0x80)) {
            if (event.code == 0x3A) capsLockOn = !capsLockOn;
            // Held at 255, since one more would wrap the byte to 0 and lose every press.
            if (keyPresses[event.code] < 255) ++keyPresses[event.code];
        }
        keyState[event.code] = 0x80;
        if (typed && event.text == 0) {
            bool shift = (keyState[0x2A] | keyState[0x36]) & 0x80;
            event.text = UsLayoutCharacter(event.code, shift, capsLockOn);
        }
        keyTexts[event.code] = event.text;
    } else if (event.kind == EventKind::KeyUp && event.code > 0 && event.code < 256) {
        keyState[event.code] = 0;
    } else if (event.kind == EventKind::Activate) {
        focused = event.code != 0;
    } else if (event.kind == EventKind::MouseMove) {
        SetScriptedCursor(event.x, event.y);
    }
}

bool PollSockets(Event& event) {
    if (socketCount == 0) return false;
    pollfd fds[kMaxSockets];
    for (int i = 0; i < socketCount; ++i) fds[i] = {sockets[i], POLLIN, 0};
    // A timeout of 0 makes poll return at once, so the caller's loop never stalls here; an error
    // reads as nothing ready.
    if (poll(fds, nfds_t(socketCount), 0) <= 0) return false;
    for (int i = 0; i < socketCount; ++i) {
        // This is a state, not a change: a socket left unread is reported again by the next call
        // that gets this far.
        if (fds[i].revents & (POLLIN | POLLERR)) {
            event = {EventKind::SocketReady, 0, sockets[i], 0, 0};
            return true;
        }
    }
    return false;
}

// Mouse events may give way to newer events in a full queue: the wheel and
// the pointer only matter as of their latest event, and a lost click costs
// less than a lost key or close, without which a blocking key read (where
// only keys leave the queue) would wait for ever.
bool GivesWay(EventKind kind) {
    return kind == EventKind::Wheel || kind == EventKind::MouseMove ||
           kind == EventKind::ButtonDown || kind == EventKind::ButtonUp;
}

bool Append(const Event& event, bool typed) {
    if (queueCount >= kQueueCapacity) {
        int oldest = 0;
        while (oldest < queueCount && !GivesWay(QueueAt(oldest).kind)) ++oldest;
        if (oldest == queueCount) return false;
        // Room must be made before the slot is looked up: with 512 events held, QueueAt(512) would
        // be the oldest one.
        RemoveAt(oldest);
    }
    Event& slot = QueueAt(queueCount);
    slot = event;
    // Works on the queued copy, not the caller's event, so a character filled in here travels with
    // the key.
    ApplyToKeyboard(slot, typed);
    ++queueCount;
    return true;
}

// The queue as an event source sees it.
class SourceSink final : public EventSink {
public:
    bool Queue(const Event& event) override { return Append(event, true); }
    // Without the leading `::` the method would call itself.
    bool CloseWaiting() const override { return ::CloseWaiting(); }
} sourceSink;

void Pump() {
    if (EventSource* source = InstalledEventSource()) {
        source->Pump(sourceSink, PresentedFrameCount());
        PumpControllerEventsOnly();
    } else {
        PumpSdlEvents();
    }
}

} // namespace

bool QueueEvent(const Event& event) {
    return Append(event, false);
}

bool TakeEvent(Event& event) {
    Pump();
    if (queueCount > 0) {
        event = QueueAt(0);
        RemoveAt(0);
        return true;
    }
    if (PollSockets(event)) return true;
    // The flag is cleared on delivery, so two posts before it give one Quit, with the later code.
    if (quitPosted) {
        quitPosted = false;
        event = {EventKind::Quit, 0, quitCode, 0, 0};
        return true;
    }
    // Nothing waits, so the loop runs a frame: the fixed clock's one step.
    AdvanceFixedClock();
    return false;
}

void PostQuit(int exitCode) {
    quitPosted = true;
    quitCode = exitCode;
}

bool CloseWaiting() {
    if (quitPosted) return true;
    for (int i = 0; i < queueCount; ++i)
        if (QueueAt(i).kind == EventKind::Close) return true;
    return false;
}

// Takes up to `max` key events and leaves all others in their order. With `wait`, `max` must be at
// least 1, or only a close ends the loop.
int TakeKeyEvents(Event* out, int max, bool wait) {
    for (;;) {
        Pump();
        int taken = 0;
        for (int i = 0; i < queueCount && taken < max;) {
            EventKind kind = QueueAt(i).kind;
            if (kind == EventKind::KeyDown || kind == EventKind::KeyUp) {
                out[taken++] = QueueAt(i);
                // `i` stays put, as the next event now stands at this index.
                RemoveAt(i);
            } else {
                ++i;
            }
        }
        // A waiting close ends the read with 0 keys and stays queued for TakeEvent.
        if (taken > 0 || !wait || CloseWaiting()) return taken;
        if (keyWaitHook) keyWaitHook();
        if (EventSource* source = InstalledEventSource()) {
            // Nobody types into a script: waiting jumps to its next event,
            // and an exhausted one closes the window rather than hang.
            if (!source->Hurry(sourceSink, PresentedFrameCount())) {
                Event close = {EventKind::Close, 0, 0, 0, 0};
                QueueEvent(close);
            }
        } else {
            // The null leaves the event in SDL's queue for the next Pump; the 50 ms limit keeps
            // the hook running while nothing arrives.
            SDL_WaitEventTimeout(nullptr, 50);
        }
    }
}

// The live table, not a copy: its contents change as events are queued.
const uint8_t* KeyboardState() {
    return keyState;
}
// `counts` needs room for 256 bytes. Taking clears the counts, so a second reader would find
// zeros.
void TakeKeyPresses(uint8_t* counts) {
    std::memcpy(counts, keyPresses, sizeof keyPresses);
    std::memset(keyPresses, 0, sizeof keyPresses);
}
const char* KeyTexts() {
    return keyTexts;
}
bool HasFocus() {
    return focused;
}

bool WatchSocket(int handle) {
    for (int i = 0; i < socketCount; ++i)
        if (sockets[i] == handle) return true;
    if (socketCount == kMaxSockets) return false;
    sockets[socketCount++] = handle;
    return true;
}

void UnwatchSocket(int handle) {
    for (int i = 0; i < socketCount; ++i) {
        if (sockets[i] == handle) {
            // The last handle fills the gap, so the order of the sockets may change.
            sockets[i] = sockets[--socketCount];
            return;
        }
    }
}

void SetKeyWaitHook(void (*hook)()) {
    keyWaitHook = hook;
}

void ResetEvents() {
    queueHead = 0;
    queueCount = 0;
    quitPosted = false;
    quitCode = 0;
    for (uint8_t& key : keyState) key = 0;
    for (uint8_t& presses : keyPresses) presses = 0;
    for (char& text : keyTexts) text = 0;
    capsLockOn = false;
    focused = true;
    // The handles are only forgotten here, not closed.
    socketCount = 0;
    keyWaitHook = nullptr;
    ResetEventSource();
    ResetControllers();
}

void PumpSdlEvents() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) StartControllers();
    SDL_Event sdl;
    while (SDL_PollEvent(&sdl)) {
        if (HandleControllerEvent(sdl)) continue;
        Event event = {EventKind::Close, 0, 0, 0, 0};
        switch (sdl.type) {
        case SDL_QUIT:
            // Closing the last window makes SDL send both a window close and a quit; this check
            // keeps them to one Close.
            if (!CloseWaiting()) QueueEvent(event);
            break;
        case SDL_WINDOWEVENT:
            if (sdl.window.event == SDL_WINDOWEVENT_CLOSE) {
                if (!CloseWaiting()) QueueEvent(event);
            } else if (sdl.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                       sdl.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                event.kind = EventKind::Activate;
                event.code = sdl.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
                QueueEvent(event);
            } else if (sdl.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                WindowSizeChanged();
                event.kind = EventKind::WindowSize;
                GetWindowDrawableSize(event.x, event.y);
                QueueEvent(event);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = sdl.type == SDL_KEYDOWN;
            if (down && sdl.key.keysym.scancode == SDL_SCANCODE_RETURN &&
                (sdl.key.keysym.mod & KMOD_ALT)) {
                // Holding Alt+Enter toggles once, and its repeats are swallowed too. The release
                // still goes on as a KeyUp, which leaves an up key up.
                if (!sdl.key.repeat) ToggleFullscreen();
                break;
            }
            if (sdl.key.repeat) break; // the device reports held keys, not repeats
            int dik = SdlToDik(sdl.key.keysym.scancode);
            if (dik == 0) break;
            event.kind = down ? EventKind::KeyDown : EventKind::KeyUp;
            event.code = dik;
            QueueEvent(event);
            break;
        }
        case SDL_TEXTINPUT: {
            unsigned char c = static_cast<unsigned char>(sdl.text.text[0]);
            // Takes a single printable ASCII character only; an accented letter starts with a byte
            // above 126 and is dropped.
            if (c < 32 || c > 126 || sdl.text.text[1] != 0) break;
            // The layout's character belongs to the key that went down last.
            for (int i = queueCount - 1; i >= 0; --i) {
                Event& queued = QueueAt(i);
                if (queued.kind == EventKind::KeyDown) {
                    if (queued.text == 0) queued.text = char(c);
                    // Stops at the newest KeyDown even if it has its text, so a character never
                    // lands on an older key.
                    break;
                }
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int button = sdl.button.button == SDL_BUTTON_LEFT     ? kMouseLeft
                         : sdl.button.button == SDL_BUTTON_RIGHT  ? kMouseRight
                         : sdl.button.button == SDL_BUTTON_MIDDLE ? kMouseMiddle
                                                                  : -1;
            if (button < 0) break;
            event.kind =
                sdl.type == SDL_MOUSEBUTTONDOWN ? EventKind::ButtonDown : EventKind::ButtonUp;
            event.code = button;
            QueueEvent(event);
            break;
        }
        case SDL_MOUSEWHEEL:
            if (sdl.wheel.y == 0 && sdl.wheel.x != 0) break; // a sideways tilt, not a step
            event.kind = EventKind::Wheel;
            // SDL reverses the sign for a flipped wheel, so -1 becomes 1 again here.
            event.code = sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -sdl.wheel.y : sdl.wheel.y;
            QueueEvent(event);
            break;
        default:
            break;
        }
    }
}
