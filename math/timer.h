// A stopwatch on the frame clock (math/frame_time.h), the high-resolution
// counter as each frame began. Animation frames advance in real time
// through it; under the harness the counter is the fixed-step clock.
#pragma once

#include <cstdint>

struct Timer {
    int64_t start = 0;
    int64_t now = 0;

    void Start();
    // Seconds since Start. Each counter value is taken to single precision
    // first, so very long runs lose resolution.
    double Elapsed();
};
