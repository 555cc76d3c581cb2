// What the particle systems share inside this folder: the frame's length and
// the float-to-count conversions their emission needs.
#pragma once

#include "math/frame_time.h"

#include <cmath>

// Far above any array a system makes; keeps every conversion defined.
constexpr double kMostParticles = 1 << 20;

// Whole particles due for `due` periods: 0 for nothing, negatives and NaN.
inline int EmissionCount(double due) {
    if (!(due >= 1.0)) return 0;
    return due < kMostParticles ? int(due) : int(kMostParticles);
}

// An array size from a rate-derived float.
inline int EmissionCapacity(double size) {
    return EmissionCount(size);
}
