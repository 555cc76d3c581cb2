// Frustum planes from the GL matrices, and sphere-tree classification.
#include "world/view_frustum.h"

#include "math/vector.h"
#include "platform/gl.h"

#include <cmath>

// Turns the current GL matrices into six inward-facing planes and sorts a tree of spheres against
// them. Extract must run again after either matrix changes, before TestFrustum reads the planes.
// Centres are absolute, in the coordinates the model-view matrix takes as input, so moving a
// sphere shifts its descendants too.
void ViewFrustum::Extract() {
    Matrix4 projection, modelview, clip;
    glGetFloatv(GL_PROJECTION_MATRIX, projection.m);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelview.m);
    MatMultiply(projection, modelview, clip);
    const float* m = clip.m;
    // Each plane is the fourth row of clip-space plus or minus one of the
    // other rows: row r of the column-major matrix is m[r], m[4 + r], ...
    const int rows[kPlaneCount] = {0, 0, 1, 1, 2, 2};
    const float signs[kPlaneCount] = {-1.0f, 1.0f, 1.0f, -1.0f, -1.0f, 1.0f};
    for (int i = 0; i < kPlaneCount; ++i) {
        const int r = rows[i];
        const float s = signs[i];
        FrustumPlane& p = planes[i];
        p.a = m[3] + s * m[r];
        p.b = m[7] + s * m[4 + r];
        p.c = m[11] + s * m[8 + r];
        p.d = m[15] + s * m[12 + r];
        const float length = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
        // A zero normal stays unscaled, avoiding a division by zero; d is scaled with the normal
        // so distances compare directly with radii.
        if (length > 0.0f) {
            const float inv = 1.0f / length;
            p.a *= inv;
            p.b *= inv;
            p.c *= inv;
            p.d *= inv;
        }
    }
}

BoundingSphere::~BoundingSphere() {
    delete[] children;
}

void BoundingSphere::MakeChildren(int n) {
    delete[] children;
    // Cleared before the allocation, so if new throws, the destructor doesn't free the old array
    // twice.
    children = nullptr;
    childCount = 0;
    if (n <= 0) return;
    children = new BoundingSphere[n];
    childCount = n;
}

void BoundingSphere::TestFrustum(const ViewFrustum& frustum) {
    int inFront = 0;
    for (const FrustumPlane& p : frustum.planes) {
        const float dist = p.a * centre[0] + p.b * centre[1] + p.c * centre[2] + p.d;
        // Touching from behind counts as outside: with radius 10, -10 is rejected, while exactly
        // 10 is still intersecting.
        if (dist <= -radius) {
            cullState = kOutside;
            return;
        }
        if (dist > radius) ++inFront;
    }
    if (inFront == ViewFrustum::kPlaneCount) {
        cullState = kInside;
        return;
    }
    cullState = kIntersecting;
    for (int i = 0; i < childCount; ++i) children[i].TestFrustum(frustum);
}

void BoundingSphere::SetAxis(int axis, float value) {
    if (axis < 0 || axis > 2) return;
    // Passes on the difference, keeping offsets: moving 5 to 8 takes a child at 6 to 9.
    MoveAxis(axis, value - centre[axis]);
}

void BoundingSphere::MoveAxis(int axis, float delta) {
    centre[axis] += delta;
    for (int i = 0; i < childCount; ++i) children[i].MoveAxis(axis, delta);
}
