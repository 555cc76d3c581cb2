// Compound-body geometry and the deep copy the pool's swap-remove relies on.
#include "physics/physics_object.h"

#include <cmath>

// Keeps a body and the array of child spheres it owns consistent through copying, fitting and
// moving. MakeChildren allocates the array, the owner places the spheres, and FitToChildren then
// derives the enclosing sphere and each child's offset. From then on the body leads:
// UpdateChildren rewrites the children's positions from those offsets, and LowestPoint reads the
// result. The copy constructor leans on assignment, which works because the field initialisers
// have already set children to null.
PhysicsObject::PhysicsObject(const PhysicsObject& other) {
    *this = other;
}

PhysicsObject& PhysicsObject::operator=(const PhysicsObject& other) {
    if (this == &other) return *this;
    // Frees the old array and zeroes the count first, so copying a childless source leaves this
    // body childless too.
    ReleaseChildren();
    velocity = other.velocity;
    nextPosition = other.nextPosition;
    position = other.position;
    radius = other.radius;
    damping = other.damping;
    parent = other.parent;
    displacement = other.displacement;
    childOffset = other.childOffset;
    mobile = other.mobile;
    moving = other.moving;
    sweepRadius = other.sweepRadius;
    sweepCentre = other.sweepCentre;
    handle = other.handle;
    poolIndex = other.poolIndex;
    lastHit = other.lastHit;
    hit = other.hit;
    stepStart = other.stepStart;
    hasSlide = other.hasSlide;
    slide = other.slide;
    if (other.children && other.childCount > 0) {
        children = new PhysicsObject[other.childCount];
        childCount = other.childCount;
        for (int i = 0; i < childCount; i++) {
            // Recurses through this operator, so nested children are copied as well; it also
            // copies the source's parent, hence the fix-up after it.
            children[i] = other.children[i];
            // A copied child must answer to its new parent: collisions are
            // reported on the parent, and the source is about to be reused.
            children[i].parent = this;
        }
    }
    return *this;
}

PhysicsObject::~PhysicsObject() {
    ReleaseChildren();
}

// With all three points equal, no displacement is left over from the old place. Children stay put
// until UpdateChildren runs.
void PhysicsObject::SetPosition(const Vector3& point) {
    nextPosition = point;
    position = point;
    stepStart = point;
}

void PhysicsObject::SetPositionAndRadius(float x, float y, float z, float r) {
    SetPosition({x, y, z});
    radius = r;
}

void PhysicsObject::MakeChildren(int n) {
    ReleaseChildren();
    if (n <= 0) return;
    children = new PhysicsObject[n];
    childCount = n;
    for (int i = 0; i < n; i++) children[i].parent = this;
}

void PhysicsObject::ReleaseChildren() {
    delete[] children;
    children = nullptr;
    childCount = 0;
}

// Centres on the middle of the children's bounding box, then reaches to the farthest child
// surface. Children of radius 1 at x = 0 and x = 4 span -1 to 5, giving centre 2, offsets -2 and
// 2, and radius 3.
void PhysicsObject::FitToChildren() {
    // Without children the bounds below would put the body at the origin.
    if (childCount <= 0) return;
    float lo[3] = {1e9f, 1e9f, 1e9f};
    float hi[3] = {-1e9f, -1e9f, -1e9f};
    for (int i = 0; i < childCount; i++) {
        const PhysicsObject& c = children[i];
        const float p[3] = {c.position.x, c.position.y, c.position.z};
        for (int axis = 0; axis < 3; axis++) {
            lo[axis] = std::fmin(lo[axis], p[axis] - c.radius);
            hi[axis] = std::fmax(hi[axis], p[axis] + c.radius);
        }
    }
    Vector3 centre = {(lo[0] + hi[0]) * 0.5f, (lo[1] + hi[1]) * 0.5f, (lo[2] + hi[2]) * 0.5f};
    position = centre;
    nextPosition = centre;
    float r = 0;
    for (int i = 0; i < childCount; i++) {
        PhysicsObject& c = children[i];
        Vector3 d = {c.position.x - centre.x, c.position.y - centre.y, c.position.z - centre.z};
        r = std::fmax(r, VecLength(d) + c.radius);
        c.childOffset = d;
    }
    radius = r;
}

// Shifting both positions by one offset gives each child the same displacement as the body.
void PhysicsObject::UpdateChildren() {
    for (int i = 0; i < childCount; i++) {
        PhysicsObject& c = children[i];
        c.position = {position.x + c.childOffset.x, position.y + c.childOffset.y,
                      position.z + c.childOffset.z};
        c.nextPosition = {nextPosition.x + c.childOffset.x, nextPosition.y + c.childOffset.y,
                          nextPosition.z + c.childOffset.z};
    }
}

float PhysicsObject::LowestPoint() const {
    if (childCount <= 0) return nextPosition.y - radius;
    float lowest = 1e9f;
    for (int i = 0; i < childCount; i++) lowest = std::fmin(lowest, children[i].LowestPoint());
    return lowest;
}

// For a childless body this is minus the radius: radius 2 gives -2.
float PhysicsObject::BottomOffset() const {
    return LowestPoint() - nextPosition.y;
}
