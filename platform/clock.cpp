/*
 * Gives the time from SDL's performance counter or from a counter that moves only on request, as
 * one flag decides. ClockSeconds follows that flag through ClockCounter and ClockFrequency, while
 * WallSeconds bypasses it, so start-up marks hold real time under either clock.
 */
#include "platform/clock.h"

#include <SDL.h>

#include <atomic>

namespace {
constexpr int64_t kFixedFrequency = 1000000;
bool fixedClock = false;
int64_t fixedCounter = 0;
// At the fixed frequency 10000 ticks are 0.01 s, so 100 steps make a second.
int64_t fixedStep = 10000;

constexpr int kMaxMarks = 16;
struct Mark {
    // Only the pointer is kept, so the text must outlive the mark.
    const char* phase;
    double seconds;
};
Mark marks[kMaxMarks];
// Marks come from the tune's thread too.
std::atomic<int> markCount{0};
} // namespace

void MarkStartUp(const char* phase) {
    // Each caller takes its own slot, even from two threads; the count may run past 16, so
    // StartUpMarkCount caps it.
    const int index = markCount.fetch_add(1);
    if (index < kMaxMarks) marks[index] = {phase, WallSeconds()};
}

int StartUpMarkCount() {
    const int count = markCount.load();
    return count < kMaxMarks ? count : kMaxMarks;
}

const char* StartUpMarkName(int index) {
    return index >= 0 && index < StartUpMarkCount() ? marks[index].phase : "";
}

double StartUpMarkSeconds(int index) {
    return index >= 0 && index < StartUpMarkCount() ? marks[index].seconds : 0.0;
}

void ClearStartUpMarks() {
    markCount.store(0);
}

int64_t ClockCounter() {
    if (fixedClock) return fixedCounter;
    return int64_t(SDL_GetPerformanceCounter());
}

int64_t ClockFrequency() {
    if (fixedClock) return kFixedFrequency;
    return int64_t(SDL_GetPerformanceFrequency());
}

double ClockSeconds() {
    const int64_t frequency = ClockFrequency();
    return frequency > 0 ? double(ClockCounter()) / double(frequency) : 0.0;
}

double WallSeconds() {
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    return frequency > 0 ? double(SDL_GetPerformanceCounter()) / double(frequency) : 0.0;
}

// The fixed counter is not rewound here; only ResetClock does that.
void UseFixedStepClock(int64_t ticksPerStep) {
    fixedClock = true;
    fixedStep = ticksPerStep;
}

void SetFixedClockStep(int64_t ticksPerStep) {
    fixedStep = ticksPerStep;
}

bool IsFixedStepClock() {
    return fixedClock;
}

void AdvanceFixedClock() {
    if (fixedClock) fixedCounter += fixedStep;
}

void SleepMilliseconds(int milliseconds) {
    if (milliseconds > 0) SDL_Delay(Uint32(milliseconds));
}

void ResetClock() {
    ClearStartUpMarks();
    fixedClock = false;
    fixedCounter = 0;
    fixedStep = 10000;
}
