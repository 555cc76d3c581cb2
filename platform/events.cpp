#include "platform/clock.h"
#include "platform/events_local.h"
#include "platform/harness.h"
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
bool capsLockOn = false;
bool focused = true;

bool scripted = false;
struct ScriptedEvent {
    int frame;
    Event event;
};
constexpr int kScriptCapacity = 4096;
ScriptedEvent script[kScriptCapacity];
int scriptCount = 0;
int scriptNext = 0;
int frameLimit = -1;
int presentedFrames = 0;

constexpr int kMaxSockets = 8;
int sockets[kMaxSockets];
int socketCount = 0;

Event& QueueAt(int i) {
    return queue[(queueHead + i) % kQueueCapacity];
}

void RemoveAt(int i) {
    for (int j = i; j > 0; --j) QueueAt(j) = QueueAt(j - 1);
    queueHead = (queueHead + 1) % kQueueCapacity;
    --queueCount;
}

void ApplyToKeyboard(Event& event) {
    if (event.kind == EventKind::KeyDown && event.code > 0 && event.code < 256) {
        if (event.code == 0x3A && !(keyState[0x3A] & 0x80)) capsLockOn = !capsLockOn;
        keyState[event.code] = 0x80;
        if (scripted && event.text == 0) {
            bool shift = (keyState[0x2A] | keyState[0x36]) & 0x80;
            event.text = UsLayoutCharacter(event.code, shift, capsLockOn);
        }
    } else if (event.kind == EventKind::KeyUp && event.code > 0 && event.code < 256) {
        keyState[event.code] = 0;
    } else if (event.kind == EventKind::Activate) {
        focused = event.code != 0;
    } else if (event.kind == EventKind::MouseMove) {
        SetScriptedCursor(event.x, event.y);
    }
}

void ReleaseScript(bool ignoreFrames) {
    while (scriptNext < scriptCount &&
           (ignoreFrames || script[scriptNext].frame <= presentedFrames)) {
        if (!QueueEvent(script[scriptNext].event)) break;
        ++scriptNext;
        if (ignoreFrames) break;
    }
    if (frameLimit >= 0 && presentedFrames >= frameLimit && scriptNext >= scriptCount &&
        !CloseWaiting()) {
        Event close = {EventKind::Close, 0, 0, 0, 0};
        QueueEvent(close);
        frameLimit = -1;
    }
}

void Pump() {
    if (scripted)
        ReleaseScript(false);
    else
        PumpSdlEvents();
}

bool PollSockets(Event& event) {
    if (socketCount == 0) return false;
    pollfd fds[kMaxSockets];
    for (int i = 0; i < socketCount; ++i) fds[i] = {sockets[i], POLLIN, 0};
    if (poll(fds, nfds_t(socketCount), 0) <= 0) return false;
    for (int i = 0; i < socketCount; ++i) {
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

} // namespace

bool QueueEvent(const Event& event) {
    if (queueCount >= kQueueCapacity) {
        int oldest = 0;
        while (oldest < queueCount && !GivesWay(QueueAt(oldest).kind)) ++oldest;
        if (oldest == queueCount) return false;
        RemoveAt(oldest);
    }
    Event& slot = QueueAt(queueCount);
    slot = event;
    ApplyToKeyboard(slot);
    ++queueCount;
    return true;
}

void AdvanceEventFrame() {
    ++presentedFrames;
}
int PresentedFrameCount() {
    return presentedFrames;
}

bool TakeEvent(Event& event) {
    Pump();
    if (queueCount > 0) {
        event = QueueAt(0);
        RemoveAt(0);
        return true;
    }
    if (PollSockets(event)) return true;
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

int TakeKeyEvents(Event* out, int max, bool wait) {
    for (;;) {
        Pump();
        int taken = 0;
        for (int i = 0; i < queueCount && taken < max;) {
            EventKind kind = QueueAt(i).kind;
            if (kind == EventKind::KeyDown || kind == EventKind::KeyUp) {
                out[taken++] = QueueAt(i);
                RemoveAt(i);
            } else {
                ++i;
            }
        }
        if (taken > 0 || !wait || CloseWaiting()) return taken;
        if (scripted) {
            // Nobody types into a script: waiting jumps to its next event,
            // and an exhausted script closes the window rather than hang.
            if (scriptNext < scriptCount) {
                ReleaseScript(true);
            } else {
                Event close = {EventKind::Close, 0, 0, 0, 0};
                QueueEvent(close);
            }
        } else {
            SDL_WaitEventTimeout(nullptr, 50);
        }
    }
}

const uint8_t* KeyboardState() {
    return keyState;
}
bool HasFocus() {
    return focused;
}

void WatchSocket(int handle) {
    for (int i = 0; i < socketCount; ++i)
        if (sockets[i] == handle) return;
    if (socketCount < kMaxSockets) sockets[socketCount++] = handle;
}

void UnwatchSocket(int handle) {
    for (int i = 0; i < socketCount; ++i) {
        if (sockets[i] == handle) {
            sockets[i] = sockets[--socketCount];
            return;
        }
    }
}

void UseScriptedEvents() {
    scripted = true;
}
bool UsingScriptedEvents() {
    return scripted;
}

bool ScheduleEvent(int frame, const Event& event) {
    if (scriptCount >= kScriptCapacity) return false;
    // Kept in frame order; events of one frame stay in the order given.
    int i = scriptCount;
    while (i > scriptNext && script[i - 1].frame > frame) {
        script[i] = script[i - 1];
        --i;
    }
    script[i] = {frame, event};
    ++scriptCount;
    return true;
}

void SetFrameLimit(int frames) {
    frameLimit = frames;
}

char UsLayoutCharacter(int scanCode, bool shift, bool capsLock) {
    static const char kPlain[] = "\0\0"
                                 "1234567890-=\0\0"
                                 "qwertyuiop[]\0\0"
                                 "asdfghjkl;'`\0\\"
                                 "zxcvbnm,./\0*\0 ";
    static const char kShifted[] = "\0\0"
                                   "!@#$%^&*()_+\0\0"
                                   "QWERTYUIOP{}\0\0"
                                   "ASDFGHJKL:\"~\0|"
                                   "ZXCVBNM<>?\0*\0 ";
    if (scanCode < 0 || scanCode >= int(sizeof(kPlain) - 1)) return 0;
    char plain = kPlain[scanCode];
    bool letter = plain >= 'a' && plain <= 'z';
    bool upper = letter ? (shift != capsLock) : shift;
    return upper ? kShifted[scanCode] : plain;
}

void PumpSdlEvents() {
    SDL_Event sdl;
    while (SDL_PollEvent(&sdl)) {
        Event event = {EventKind::Close, 0, 0, 0, 0};
        switch (sdl.type) {
        case SDL_QUIT:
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
                event.kind = EventKind::Resize;
                event.x = kPictureWidth;
                event.y = kPictureHeight;
                QueueEvent(event);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool down = sdl.type == SDL_KEYDOWN;
            if (down && sdl.key.keysym.scancode == SDL_SCANCODE_RETURN &&
                (sdl.key.keysym.mod & KMOD_ALT)) {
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
            if (c < 32 || c > 126 || sdl.text.text[1] != 0) break;
            // The layout's character belongs to the key that went down last.
            for (int i = queueCount - 1; i >= 0; --i) {
                Event& queued = QueueAt(i);
                if (queued.kind == EventKind::KeyDown) {
                    if (queued.text == 0) queued.text = char(c);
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
            event.code = sdl.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -sdl.wheel.y : sdl.wheel.y;
            QueueEvent(event);
            break;
        default:
            break;
        }
    }
}
