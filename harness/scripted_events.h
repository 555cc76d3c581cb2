// The harness's event source: events given ahead by the frame they come
// before, the frame after which the window closes, the frames whose picture
// is saved and an observer of every presented frame. The harness program,
// the tests and the benchmarks link it; the game does not.
#pragma once

#include "platform/event_source.h"

#include <string>
#include <vector>

// Told of each frame the game presents, by its number from 0: `drawn` just
// before the buffer swap (ReadPicture still reads that frame), `shown` right
// after it. Either may be null. The frame benchmark's stopwatch.
// What a script does to the virtual gamepad (platform/controller.h) before a
// frame: plugs it in (with or without a rumble motor), pulls it out, sets a
// button (`value` 1 down, 0 up) or an axis (`value` as SDL counts it).
struct PadStep {
    enum Kind { Connect, ConnectWithoutRumble, Disconnect, Button, Axis } kind;
    int index = 0;
    int value = 0;
};

struct PresentObserver {
    void (*drawn)(int frame) = nullptr;
    void (*shown)(int frame) = nullptr;
};

class ScriptedEvents final : public EventSource {
public:
    // Delivers the event before the given frame (frames count from 0); events
    // of one frame come in the order given. False when the script is full.
    bool Schedule(int frame, const Event& event);
    // Does the pad step before the given frame, ahead of that frame's events.
    bool SchedulePad(int frame, const PadStep& step);
    // After this many presented frames, and the script's last event, the
    // window is closed.
    void SetFrameLimit(int frames);
    // Saves the picture presented as the given frame (from 0) as a PNG file;
    // a relative path is taken from the current folder at the time of the call.
    bool ScheduleCapture(int frame, const char* pngPath);
    // The same for the whole X screen, saved once the frame is shown: where
    // the window is and how the picture fills it, as the player sees it.
    bool ScheduleScreenCapture(int frame, const char* pngPath);
    void SetPresentObserver(const PresentObserver& observer);

    void Pump(EventSink& sink, int frame) override;
    bool Hurry(EventSink& sink, int frame) override;
    void Drawn(int frame) override;
    void Shown(int frame) override;
    // Its run is over: a fresh script for the next.
    void Dropped() override;

private:
    // Queues what is due by `frame`; with `nextOnly`, the next event
    // whatever its frame. Then closes the window once the frame limit is
    // reached and nothing is left.
    void Release(EventSink& sink, int frame, bool nextOnly);
    static void DoPadStep(const PadStep& step);

    struct Entry {
        int frame;
        Event event;
    };
    static constexpr int kCapacity = 4096;
    // Fixed, as frames take events from it: kept in frame order from `next`.
    Entry script[kCapacity];
    int count = 0;
    int next = 0;
    int frameLimit = -1;
    struct PadEntry {
        int frame;
        PadStep step;
    };
    static constexpr int kPadCapacity = 2048;
    PadEntry padScript[kPadCapacity];
    int padCount = 0;
    int padNext = 0;
    PresentObserver observer;
    struct Capture {
        int frame;
        std::string path;
        bool wholeScreen = false;
    };
    std::vector<Capture> captures;
};

// The one script of a process, as the harness program, the tests and the
// benchmarks drive it: scheduled into at any time, in use from
// UseScriptedEvents until the run's end (ResetEvents) drops it.
void UseScriptedEvents();
bool ScheduleEvent(int frame, const Event& event);
bool SchedulePad(int frame, const PadStep& step);
void SetFrameLimit(int frames);
bool ScheduleCapture(int frame, const char* pngPath);
bool ScheduleScreenCapture(int frame, const char* pngPath);
void SetPresentObserver(const PresentObserver& observer);
// A fresh script: after a test that scheduled events but never ran them.
void ResetHarness();
