/*
 * Subtracts two frame-clock readings, so Elapsed holds still while FrameClock does.
 */
#include "math/timer.h"

#include "math/frame_time.h"

void Timer::Start() {
    start = FrameClock();
}

double Timer::Elapsed() {
    now = FrameClock();
    return double((float(now) - float(start)) / float(FrameClockFrequency()));
}
