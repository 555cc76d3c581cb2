// The harness's side of the platform: the script that stands in for SDL's
// events, the frame it stops after, and the pictures it saves.
#include "platform/harness.h"
#include "platform/harness_local.h"

#include "platform/events_local.h"
#include "platform/png_file.h"
#include "platform/window_local.h"

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

bool scripted = false;
struct ScriptedEvent {
    int frame;
    Event event;
};
constexpr int kScriptCapacity = 4096;
// Entries before scriptNext have been delivered; those from there to scriptCount are still to
// come.
ScriptedEvent script[kScriptCapacity];
int scriptCount = 0;
int scriptNext = 0;
int frameLimit = -1;
int presentedFrames = 0;
PresentObserver presentObserver;

struct Capture {
    int frame;
    std::string path;
};
std::vector<Capture> captures;

} // namespace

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
    // Stops at the delivered entries, so an event scheduled late still gets its turn. With frames
    // 2, 5, 5 waiting, a new 3 moves both fives up, while a new 5 goes after them.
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
    // Indexed by scan code: 30 passes the first 2 + 14 + 14 entries and lands on "a". The literals
    // are split after the zeros because "\0" with a digit straight behind it would be read as one
    // longer octal escape.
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
    // The literal's own terminator is left out, so the last valid code is 57, the space.
    if (scanCode < 0 || scanCode >= int(sizeof(kPlain) - 1)) return 0;
    char plain = kPlain[scanCode];
    bool letter = plain >= 'a' && plain <= 'z';
    // Caps Lock reverses Shift for letters alone: with both on, "a" stays "a" but "1" becomes "!".
    bool upper = letter ? (shift != capsLock) : shift;
    return upper ? kShifted[scanCode] : plain;
}

bool ScheduleCapture(int frame, const char* pngPath) {
    // Frames count from 0, so a negative one would never come due.
    if (frame < 0 || !pngPath || !*pngPath) return false;
    // The game runs inside its data folder; a relative name means the folder
    // the harness was started from.
    std::string path = pngPath;
    if (path[0] != '/') {
        char folder[4096];
        if (!getcwd(folder, sizeof folder)) return false;
        path = std::string(folder) + "/" + path;
    }
    captures.push_back({frame, path});
    return true;
}

void ResetHarness() {
    scripted = false;
    scriptCount = 0;
    scriptNext = 0;
    frameLimit = -1;
    presentedFrames = 0;
    captures.clear();
    presentObserver = PresentObserver();
}

void SetPresentObserver(const PresentObserver& observer) {
    presentObserver = observer;
}

void NotifyFrameDrawn(int frame) {
    if (presentObserver.drawn) presentObserver.drawn(frame);
}

void NotifyFrameShown(int frame) {
    if (presentObserver.shown) presentObserver.shown(frame);
}

// Events whose frame has already passed are due as well, so none is skipped.
void ReleaseScript(bool next) {
    while (scriptNext < scriptCount && (next || script[scriptNext].frame <= presentedFrames)) {
        // An event the full queue refuses stays next in the script and is tried again on a later
        // call.
        if (!QueueEvent(script[scriptNext].event)) break;
        ++scriptNext;
        if (next) break;
    }
    // The limit waits for the script: with a limit of 10 and an event at frame 20, the close comes
    // only after that event is queued.
    if (frameLimit >= 0 && presentedFrames >= frameLimit && scriptNext >= scriptCount &&
        !CloseWaiting()) {
        Event close = {EventKind::Close, 0, 0, 0, 0};
        QueueEvent(close);
        // Turned off once used, so later calls do not ask for another close.
        frameLimit = -1;
    }
}

bool ScriptPending() {
    return scriptNext < scriptCount;
}

void AdvanceEventFrame() {
    ++presentedFrames;
}

int PresentedFrameCount() {
    return presentedFrames;
}

// Two captures of one frame each read the picture and write their own file. A failed one is
// reported and the others go on.
void SaveDueCaptures(int frame) {
    for (const Capture& capture : captures) {
        if (capture.frame != frame) continue;
        std::vector<unsigned char> rgba(size_t(kPictureWidth) * kPictureHeight * 4);
        if (!ReadPicture(rgba.data()) ||
            !WritePng(capture.path.c_str(), kPictureWidth, kPictureHeight, rgba.data()))
            std::fprintf(stderr, "vesk-harness: could not save %s\n", capture.path.c_str());
    }
}
