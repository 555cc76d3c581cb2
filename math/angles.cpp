#include "math/angles.h"

#include <cmath>

// The whole-turn count is truncated in double, not through int: the quotient
// is the same for every angle an int holds, and angles past 2^31 (which a
// float reaches) would overflow the conversion.
float WrapAngle(float a) {
    double whole = std::trunc(double(a));
    if (a > 180.0f) return float(a - 360.0 * std::trunc((whole + 180.0) / 360.0));
    if (a < -180.0f) return float(a + 360.0 * std::trunc((whole - 180.0) / -360.0));
    return a;
}

float AngleDiff(float a, float b) {
    return WrapAngle(a - b);
}

void WrapAngleInPlace(float* a) {
    double v = *a;
    if (v > 180.0)
        *a = float(v - 360.0 * std::trunc((v + 180.0) / 360.0));
    else if (v < -180.0)
        *a = float(v + 360.0 * std::trunc((180.0 - v) / 360.0));
}

void WrapAngles(Vector3& angles) {
    WrapAngleInPlace(&angles.x);
    WrapAngleInPlace(&angles.y);
    WrapAngleInPlace(&angles.z);
}
