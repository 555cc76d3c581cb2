/*
 * Tries every pairing of the two bodies' spheres and keeps the smallest gap between surfaces.
 */
#include "support/sphere_clearance.h"

#include <cmath>

namespace {
float Distance(const Vector3& a, const Vector3& b) {
    const Vector3 d = {a.x - b.x, a.y - b.y, a.z - b.z};
    return VecLength(d);
}
} // namespace

float Clearance(const PhysicsObject& a, const PhysicsObject& b) {
    // A childless body serves as an array of one; children's positions are used unconverted, so
    // both bodies' must share one space.
    const PhysicsObject* as = a.childCount ? a.children : &a;
    const PhysicsObject* bs = b.childCount ? b.children : &b;
    float least = 1e9f;
    // Centres 5 apart with radii 2 and 4 give -1.
    for (int i = 0; i < (a.childCount ? a.childCount : 1); i++)
        for (int j = 0; j < (b.childCount ? b.childCount : 1); j++)
            least = std::fmin(least, Distance(as[i].position, bs[j].position) - as[i].radius -
                                         bs[j].radius);
    return least;
}
