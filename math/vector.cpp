// Vector arithmetic runs in double precision and is rounded to float on store.
#include "math/vector.h"

#include <cmath>

void VecCross(Vector3& out, const Vector3& a, const Vector3& b) {
    out.x = float(double(a.y) * b.z - double(a.z) * b.y);
    out.y = float(double(a.z) * b.x - double(a.x) * b.z);
    out.z = float(double(a.x) * b.y - double(a.y) * b.x);
}

float VecLength(const Vector3& v) {
    return float(
        std::sqrt(std::pow(double(v.x), 2) + std::pow(double(v.y), 2) + std::pow(double(v.z), 2)));
}

namespace {

// The length stays in double until the division: a float vector's squared
// length overflows float long before the vector itself does, and infinity
// over infinity is NaN.
void StoreNormalized(Vector3& out, double x, double y, double z) {
    double length = std::sqrt(x * x + y * y + z * z);
    if (length == 0.0) {
        out = {0.0f, 0.0f, 0.0f};
        return;
    }
    out = {float(x / length), float(y / length), float(z / length)};
}

} // namespace

void VecNormalize(Vector3& v) {
    if (v.x == 0.0f && v.y == 0.0f && v.z == 0.0f) return;
    StoreNormalized(v, v.x, v.y, v.z);
}

void TriangleNormal(Vector3& out, const Vector3& p0, const Vector3& p1, const Vector3& p2) {
    // Differences and cross product in double: for finite corners neither can
    // overflow, so the normal is a unit vector, or zero for no area.
    const double a[3] = {double(p1.x) - p0.x, double(p1.y) - p0.y, double(p1.z) - p0.z};
    const double b[3] = {double(p2.x) - p0.x, double(p2.y) - p0.y, double(p2.z) - p0.z};
    StoreNormalized(out, a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                    a[0] * b[1] - a[1] * b[0]);
}

void VecToAngles(const Vector3& v, float& length, Vector3& angles) {
    length = VecLength(v);
    angles.x = length > 0.0f ? float(-std::asin(double(v.y) / length) * kRadToDeg) : 0.0f;
    double h = std::sqrt(double(v.x) * v.x + double(v.z) * v.z);
    angles.y = h > 0.0 ? float(std::asin(double(v.x) / h) * kRadToDeg) : 0.0f;
    if (v.z < 0.0f) angles.y = 180.0f - angles.y;
    angles.z = 0.0f;
}

void AnglesToVec(const Vector3& angles, float radius, Vector3& out) {
    double pitch = angles.x * kDegToRad;
    double yaw = angles.y * kDegToRad;
    out.x = float(std::sin(yaw) * (std::cos(pitch) * radius));
    out.y = float(-std::sin(pitch) * radius);
    out.z = float(std::cos(yaw) * (std::cos(pitch) * radius));
}

void MatMultiply(const Matrix4& a, const Matrix4& b, Matrix4& out) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            out.m[c * 4 + r] = a.m[r] * b.m[c * 4] + a.m[4 + r] * b.m[c * 4 + 1] +
                               a.m[8 + r] * b.m[c * 4 + 2] + a.m[12 + r] * b.m[c * 4 + 3];
        }
    }
}
