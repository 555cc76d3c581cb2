// The monotonic high-resolution counter and its frequency. The harness swaps
// in a fixed-step clock that moves one hundredth of a second per presented frame.
#pragma once

#include <cstdint>

int64_t ClockCounter();
// Ticks per second; 0 when the machine has no usable counter.
int64_t ClockFrequency();
// The counter in seconds; 0 without a counter.
double ClockSeconds();
// The machine's own counter in seconds, whatever clock the game runs on:
// for measuring how fast frames really come, never for the game's time.
double WallSeconds();

// From now on the counter moves only when AdvanceFixedClock is called, by
// `ticksPerStep` each time, at a frequency of one million ticks a second.
void UseFixedStepClock(int64_t ticksPerStep = 10000);
void SetFixedClockStep(int64_t ticksPerStep);
bool IsFixedStepClock();
// Moves the fixed clock one step; the event source calls it each time it
// finds nothing waiting, that is once before every frame.
void AdvanceFixedClock();
// Start-up's milestones on the machine's counter, for the frame benchmark's
// breakdown of the time to the first frame: at most 16, later ones dropped.
void MarkStartUp(const char* phase);
int StartUpMarkCount();
const char* StartUpMarkName(int index);
double StartUpMarkSeconds(int index);
void ClearStartUpMarks();

// Waits that long; a fixed clock does not move meanwhile.
void SleepMilliseconds(int milliseconds);
// The machine's counter again, and the fixed clock back at 0.
void ResetClock();
