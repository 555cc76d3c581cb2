// The frame speed factor `speedmod`: the previous frame's duration in
// hundredths of a second, 1.0 until the first frame is measured. Every
// per-frame step is multiplied by it.
#pragma once

#include <cstdint>

// Read it through this, anywhere.
double speedmod();
// Written by the frame loop alone (it measures each frame and makes the one
// after a blocking wait tiny), and by tests and benchmarks that fix a step.
void SetSpeedmod(double value);

// The clock animations read (math/timer.h): one reading a frame, taken as
// the frame begins, so all a frame draws sees one moment and a replay can
// give each frame back its own. Until a frame loop sets it, and after
// ClearFrameClock, it is the counter itself.
int64_t FrameClock();
int64_t FrameClockFrequency();
void SetFrameClock(int64_t counter, int64_t frequency);
void ClearFrameClock();
