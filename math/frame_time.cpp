/*
 * Keeps the frame factor and an optional stored clock reading. One flag switches both clock
 * getters together, so a counter is paired with the frequency of its own source, stored or live.
 */
#include "math/frame_time.h"

#include "platform/clock.h"

namespace {
double frameFactor = 1.0;
bool frameClockSet = false;
int64_t frameClock = 0;
int64_t frameClockFrequency = 1;
} // namespace

double speedmod() {
    return frameFactor;
}

void SetSpeedmod(double value) {
    frameFactor = value;
}

int64_t FrameClock() {
    return frameClockSet ? frameClock : ClockCounter();
}

int64_t FrameClockFrequency() {
    return frameClockSet ? frameClockFrequency : ClockFrequency();
}

void SetFrameClock(int64_t counter, int64_t frequency) {
    frameClockSet = true;
    frameClock = counter;
    frameClockFrequency = frequency;
}

void ClearFrameClock() {
    frameClockSet = false;
}
