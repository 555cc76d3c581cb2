#include "math/angles.h"

#include <cmath>

float WrapAngle(float a) {
    if (a > 180.0f) return float(a - 360.0 * ((int(a) + 180) / 360));
    if (a < -180.0f) return float(a + 360.0 * ((int(a) - 180) / -360));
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
