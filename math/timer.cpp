/*
 * Turns the difference of two clock counter readings into seconds.
 */
#include "math/timer.h"

#include "platform/clock.h"

void Timer::Start() {
    start = ClockCounter();
}

double Timer::Elapsed() {
    now = ClockCounter();
    return double((float(now) - float(start)) / float(ClockFrequency()));
}
