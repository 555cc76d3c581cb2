/*
 * Plays a prepared script of input events and virtual pad steps into the game by frame number, and
 * saves pictures of chosen frames. Two arrays, each sorted by frame, hold the script; next and
 * padNext mark what has been released. Pump releases what is due, while Hurry brings the next item
 * forward without waiting for its frame. The free functions at the end work on a single shared
 * instance, which UseScriptedEvents makes the event source.
 */
#include "harness/scripted_events.h"

#include "platform/controller.h"
#include "platform/files.h"
#include "platform/png_file.h"
#include "platform/window.h"

#include <cstdio>

bool ScriptedEvents::Schedule(int frame, const Event& event) {
    if (count >= kCapacity) return false;
    // Kept in frame order; events of one frame stay in the order given.
    int i = count;
    // Inserts from the back: with 5 and 9 waiting, a 7 moves the 9 up and lands between them.
    // Stopping at next leaves released events in place, so an event for a frame already past
    // becomes the next one out.
    while (i > next && script[i - 1].frame > frame) {
        script[i] = script[i - 1];
        --i;
    }
    script[i] = {frame, event};
    // Releasing does not lower count, so events already played still take up capacity until a
    // reset.
    ++count;
    return true;
}

bool ScriptedEvents::SchedulePad(int frame, const PadStep& step) {
    if (padCount >= kPadCapacity) return false;
    int i = padCount;
    while (i > padNext && padScript[i - 1].frame > frame) {
        padScript[i] = padScript[i - 1];
        --i;
    }
    padScript[i] = {frame, step};
    ++padCount;
    return true;
}

void ScriptedEvents::SetFrameLimit(int frames) {
    frameLimit = frames;
}

bool ScriptedEvents::ScheduleCapture(int frame, const char* pngPath) {
    if (frame < 0 || !pngPath || !*pngPath) return false;
    // The game runs inside its data folder; a relative name means the folder
    // the harness was started from.
    const std::string path = FromCurrentFolder(pngPath);
    if (path.empty()) return false;
    captures.push_back({frame, path});
    return true;
}

bool ScriptedEvents::ScheduleScreenCapture(int frame, const char* pngPath) {
    if (!ScheduleCapture(frame, pngPath)) return false;
    // ScheduleCapture has just added its entry at the back, so this marks the right one.
    captures.back().wholeScreen = true;
    return true;
}

void ScriptedEvents::SetPresentObserver(const PresentObserver& presentObserver) {
    observer = presentObserver;
}

void ScriptedEvents::DoPadStep(const PadStep& step) {
    bool done = false;
    switch (step.kind) {
    case PadStep::Connect:
        done = AttachVirtualPad(true);
        break;
    case PadStep::ConnectWithoutRumble:
        done = AttachVirtualPad(false);
        break;
    case PadStep::Disconnect:
        done = DetachVirtualPad();
        break;
    case PadStep::Button:
        done = SetVirtualPadButton(step.index, step.value != 0);
        break;
    case PadStep::Axis:
        done = SetVirtualPadAxis(step.index, step.value);
        break;
    }
    // A refused step is reported and not tried again, since the caller has already moved padNext
    // past it.
    if (!done) std::fprintf(stderr, "vesk-harness: the virtual pad refused a step\n");
}

void ScriptedEvents::Release(EventSink& sink, int frame, bool nextOnly) {
    // The pad's steps go through SDL, whose controller events the platform
    // reads right after this pump.
    while (padNext < padCount && padScript[padNext].frame <= frame)
        DoPadStep(padScript[padNext++].step);
    while (next < count && (nextOnly || script[next].frame <= frame)) {
        // When the sink refuses an event, next stays where it is, so the same event is offered
        // again later and the order holds.
        if (!sink.Queue(script[next].event)) break;
        ++next;
        if (nextOnly) break;
    }
    // The close waits until the last scripted event is out, even past the limit. Setting the limit
    // to -1 turns it off, so only one close is sent from here.
    if (frameLimit >= 0 && frame >= frameLimit && next >= count && !sink.CloseWaiting()) {
        sink.Queue({EventKind::Close, 0, 0, 0, 0});
        frameLimit = -1;
    }
}

void ScriptedEvents::Pump(EventSink& sink, int frame) {
    Release(sink, frame, false);
}

// Releases one step or event ahead of its frame. With a pad step at 30 and an event at 40, the
// first call does the pad step and the second offers the event; on a tie the pad goes first. False
// means both scripts are used up.
bool ScriptedEvents::Hurry(EventSink& sink, int frame) {
    const bool keysLeft = next < count, padLeft = padNext < padCount;
    // The pad's next step, when it comes before the next event: a pause may
    // be ended with the pad.
    if (padLeft && (!keysLeft || padScript[padNext].frame <= script[next].frame)) {
        DoPadStep(padScript[padNext++].step);
        return true;
    }
    if (!keysLeft) return false;
    Release(sink, frame, true);
    return true;
}

void ScriptedEvents::Drawn(int frame) {
    for (const Capture& capture : captures) {
        if (capture.frame != frame || capture.wholeScreen) continue;
        int w, h;
        GetPictureSize(w, h);
        // The cast comes first, so the whole product is worked out in size_t: 1920 by 1080 takes
        // 8294400 bytes.
        std::vector<unsigned char> rgba(size_t(w) * h * 4);
        if (!ReadPicture(rgba.data()) || !WritePng(capture.path.c_str(), w, h, rgba.data()))
            std::fprintf(stderr, "vesk-harness: could not save %s\n", capture.path.c_str());
    }
    // Called after the captures, so the observer finds this frame's files already written, unless
    // saving failed.
    if (observer.drawn) observer.drawn(frame);
}

void ScriptedEvents::Shown(int frame) {
    for (const Capture& capture : captures) {
        if (capture.frame != frame || !capture.wholeScreen) continue;
        std::vector<unsigned char> rgba;
        int width = 0, height = 0;
        if (!ReadScreen(rgba, width, height) ||
            !WritePng(capture.path.c_str(), width, height, rgba.data()))
            std::fprintf(stderr, "vesk-harness: could not save %s\n", capture.path.c_str());
    }
    if (observer.shown) observer.shown(frame);
}

// Replaces the whole state, so the captures, the frame limit and the observer go along with the
// script.
void ScriptedEvents::Dropped() {
    *this = ScriptedEvents();
}

namespace {

// Inside the class's methods script means the member array; in the functions below it is this
// object.
ScriptedEvents script;

} // namespace

void UseScriptedEvents() {
    // The event source keeps working with this one object, so what is scheduled later still
    // reaches it.
    UseEventSource(&script);
}

bool ScheduleEvent(int frame, const Event& event) {
    return script.Schedule(frame, event);
}

void SetFrameLimit(int frames) {
    script.SetFrameLimit(frames);
}

bool SchedulePad(int frame, const PadStep& step) {
    return script.SchedulePad(frame, step);
}

bool ScheduleCapture(int frame, const char* pngPath) {
    return script.ScheduleCapture(frame, pngPath);
}

bool ScheduleScreenCapture(int frame, const char* pngPath) {
    return script.ScheduleScreenCapture(frame, pngPath);
}

void SetPresentObserver(const PresentObserver& observer) {
    script.SetPresentObserver(observer);
}

void ResetHarness() {
    // Assigns in place: the object's address stays the same, so a pointer given to UseEventSource
    // still points at it.
    script = ScriptedEvents();
}
