// Runs the game's real start-up, loop and shutdown in the test process with
// the harness's scripted events and fixed clock, a test's mode in place of
// the game's own.
#pragma once

#include "platform/events.h"

class gameMode;

// Delivers an event before the given frame (frames count from 0).
void ScheduleAt(int frame, EventKind kind, int code = 0);
// Runs `frames` frames of `mode`; returns the game's exit code.
int RunScriptedGame(gameMode& mode, int frames);
// Blocking key reads outside the frame loop get the loop's side of a wait,
// as start-up gives it them: the wait zeroes speedmod, an echo presents a frame.
void UseFrameLoopForBlockingReads();
