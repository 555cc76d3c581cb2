// The seam where a stand-in for the player feeds the window's events: the
// harness's script, in its program, the tests and the benchmarks. The game
// installs none and reads SDL's queue. The platform asks the source where it
// would read SDL's queue and tells it of every frame it presents; a new kind
// of scripted input comes as a new call here that does nothing by default,
// so each source overrides only what it scripts.
#pragma once

#include "platform/events.h"

// What a source may do with the window's queue.
class EventSink {
public:
    // Appends the event as the window system would. A key going down with no
    // text gets the character a US keyboard gives it, with Shift and Caps
    // Lock as the queue's key state has them. False when the queue is full.
    virtual bool Queue(const Event& event) = 0;
    // True when a Close or Quit waits already.
    virtual bool CloseWaiting() const = 0;

protected:
    ~EventSink() = default;
};

class EventSource {
public:
    // Between frames, where SDL's queue would be read: queues what is due
    // before `frame`, the number of frames presented so far.
    virtual void Pump(EventSink& sink, int frame) = 0;
    // A blocking key read found no key: queues the next event whatever its
    // frame, as a player would press a key at last. False when nothing is
    // left; the window is then closed rather than wait for ever.
    virtual bool Hurry(EventSink& sink, int frame) = 0;
    // Around the buffer swap of each presented frame: `Drawn` before it
    // (ReadPicture still reads that frame), `Shown` after.
    virtual void Drawn(int /*frame*/) {}
    virtual void Shown(int /*frame*/) {}
    // The platform lets go of the source: ResetEvents at the end of a run,
    // or another source put in its place. A script ends with its run.
    virtual void Dropped() {}

protected:
    ~EventSource() = default;
};

// The source the window's events come from from now on; null (as a fresh
// process has it) for SDL's queue and the system pointer. A source stands
// in for the player wholly: the pointer is then the one its MouseMove events
// set. It must live until it is dropped.
void UseEventSource(EventSource* source);
// Frames presented so far: the number of the frame now running.
int PresentedFrameCount();
