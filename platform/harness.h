// What the harness changes in the platform: a scripted event source in place
// of SDL's, frames it stops after, and frames whose picture it saves.
#pragma once

#include "platform/events.h"

// Events come from the script only; SDL's queue is ignored.
void UseScriptedEvents();
bool UsingScriptedEvents();
// Delivers the event before the given frame (frames count from 0).
bool ScheduleEvent(int frame, const Event& event);
// After this many presented frames the window is closed.
void SetFrameLimit(int frames);
// Saves the picture presented as the given frame (from 0) as a PNG file; a
// relative path is taken from the current folder at the time of the call.
bool ScheduleCapture(int frame, const char* pngPath);
// The character a US keyboard gives a scan code, with Shift and Caps Lock as
// the key state has them; 0 for keys without one.
char UsLayoutCharacter(int scanCode, bool shift, bool capsLock);
// Told of each frame the game presents, by its number from 0: `drawn` just
// before the buffer swap (ReadPicture still reads that frame), `shown` right
// after it. Either may be null. The frame benchmark's stopwatch.
struct PresentObserver {
    void (*drawn)(int frame) = nullptr;
    void (*shown)(int frame) = nullptr;
};
void SetPresentObserver(const PresentObserver& observer);
// Frames presented so far: the number of the frame now running.
int PresentedFrameCount();
// SDL's events again: no script, frame limit, captures or present observer,
// no frame presented.
void ResetHarness();
