// Vector, matrix and colour value types shared by every subsystem, and the
// vector functions that work on them. Results go to caller-supplied storage.
#pragma once

struct Vector3 {
    float x, y, z;
};

// Column-major, exactly as OpenGL reads it: element (row r, column c) is m[c * 4 + r].
struct Matrix4 {
    float m[16];
};

struct Colour4 {
    float r, g, b, a;
};

constexpr double kDegToRad = 0.0174532925;
constexpr double kRadToDeg = 57.2957795;

// out = a x b; out must not alias a or b.
void VecCross(Vector3& out, const Vector3& a, const Vector3& b);
float VecLength(const Vector3& v);
// Leaves a zero-length vector unchanged; any other finite vector, however
// long or short, becomes a unit vector.
void VecNormalize(Vector3& v);
// Outward unit normal of a counter-clockwise triangle with finite corners,
// or zero when it has no area (collinear or coincident corners).
void TriangleNormal(Vector3& out, const Vector3& p0, const Vector3& p1, const Vector3& p2);
// angles.x is the pitch (positive looks down), angles.y the yaw (0 along +z,
// 90 along +x), angles.z is always 0.
void VecToAngles(const Vector3& v, float& length, Vector3& angles);
// The inverse of VecToAngles; angles.z is ignored.
void AnglesToVec(const Vector3& angles, float radius, Vector3& out);

// out = a . b as glLoadMatrixf(a) then glMultMatrixf(b) would give; out must
// not alias a or b.
void MatMultiply(const Matrix4& a, const Matrix4& b, Matrix4& out);
