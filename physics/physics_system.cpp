// The body pool and the step: integration, swept contacts resolved in time
// order, and up to two passes of sliding.
#include "physics/physics_system.h"

#include "math/frame_time.h"
#include "platform/error_box.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace {

Vector3 Add(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vector3 Sub(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vector3 Scale(const Vector3& v, float k) {
    return {v.x * k, v.y * k, v.z * k};
}
float Dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
bool IsZero(const Vector3& v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}

// What a pool place looks like when it is handed out again.
void ResetPoolBody(PhysicsObject& body) {
    body.ReleaseChildren();
    body.velocity = {0, 0, 0};
    body.nextPosition = {0, 0, 0};
    body.position = {0, 0, 0};
    body.stepStart = {0, 0, 0};
    body.lastHit = -1;
    body.hit = false;
    body.damping = 0.98f;
    body.parent = nullptr;
}

// Displacements of a body and of its children, from where they want to be.
void ClassifyBody(PhysicsObject& body) {
    if (body.mobile) body.displacement = Sub(body.nextPosition, body.position);
    body.moving = !IsZero(body.displacement);
    for (int i = 0; i < body.childCount; i++) ClassifyBody(body.children[i]);
}

PhysicsObject& TopLevel(PhysicsObject* body) {
    while (body->parent) body = body->parent;
    return *body;
}

} // namespace

PhysicsObject* PhysicsHandle::Object() const {
    return system ? system->Find(handle) : nullptr;
}

bool SphereSweep(const PhysicsObject& a, const PhysicsObject& b, float& t, Vector3& vector) {
    const Vector3 rel = Sub(a.displacement, b.displacement);
    const Vector3& p0 = a.position;
    const Vector3& c = b.position;
    const float r = a.radius + b.radius;
    const float dd = Dot(rel, rel);
    // Without relative movement the spheres cannot come to touch, and the
    // equations below would divide by zero.
    if (dd == 0) return false;

    const float s = Dot(Sub(c, p0), rel) / dd;
    const Vector3 closest = Sub(c, Add(p0, Scale(rel, s)));
    if (Dot(closest, closest) > r * r) return false;

    const float qa = dd;
    const float qb = 2 * Dot(Sub(p0, c), rel);
    const float qc = Dot(c, c) + Dot(p0, p0) - 2 * Dot(p0, c) - r * r;
    const float disc = qb * qb - 4 * qa * qc;
    if (disc < 0) return false;
    float when;
    if (disc > 0) {
        const float root = std::sqrt(disc);
        when = std::fmin((-qb + root) / (2 * qa), (-qb - root) / (2 * qa));
    } else {
        when = -qb / (2 * qa);
    }
    // Written so that a NaN from a corrupt position is no touch either.
    if (!(when >= 0 && when <= 1)) return false;

    t = when;
    Vector3 dir = rel;
    VecNormalize(dir);
    vector = Scale(dir, 1 - when);
    return true;
}

PhysicsSystem::PhysicsSystem() {
    for (int i = 0; i < MAX_PHYSICS_OBJECTS; i++) handleToSlot[i] = -1;
}

void PhysicsSystem::Reset() {
    count = 0;
    movingCount = restingCount = contactCount = 0;
    for (int i = 0; i < MAX_PHYSICS_OBJECTS; i++) {
        handleToSlot[i] = -1;
        ResetPoolBody(objects[i]);
    }
    enabled = true;
}

PhysicsHandle PhysicsSystem::AddObject(float x, float y, float z, float r) {
    if (count >= MAX_PHYSICS_OBJECTS) {
        ErrorBox("MAX_PHYSICS_OBJECTS exceeded");
        return PhysicsHandle{};
    }
    const int place = count;
    PhysicsObject& body = objects[place];
    ResetPoolBody(body);
    body.poolIndex = place;
    int handle = 0;
    while (handleToSlot[handle] != -1) handle++;
    handleToSlot[handle] = place;
    body.handle = handle;
    body.radius = r;
    count++;
    body.SetPosition({x, y, z});
    return PhysicsHandle{handle, this};
}

void PhysicsSystem::RemoveObject(PhysicsObject* body) {
    // Only live bodies of this pool; a stale pointer or a second removal
    // would otherwise free some other body's handle.
    if (!body || body < objects || body >= objects + count) return;
    const int place = int(body - objects);
    handleToSlot[body->handle] = -1;
    const int last = count - 1;
    if (place != last) {
        objects[place] = objects[last];
        objects[place].poolIndex = place;
        handleToSlot[objects[place].handle] = place;
    }
    count--;
}

PhysicsObject* PhysicsSystem::Find(int32_t handle) {
    if (handle < 0 || handle >= MAX_PHYSICS_OBJECTS) return nullptr;
    const int place = handleToSlot[handle];
    return place < 0 ? nullptr : &objects[place];
}

void PhysicsSystem::Step() {
    if (!enabled) return;
    for (int i = 0; i < count; i++) objects[i].stepStart = objects[i].position;
    Integrate();
    for (int i = 0; i < count; i++) objects[i].UpdateChildren();

    for (int i = 0; i < count; i++) objects[i].hit = false;
    Classify();
    FindContacts();
    for (int pass = 0; pass < 2; pass++) {
        if (!ResolveInTimeOrder()) break;
        ApplySlides();
        Classify();
        FindContacts();
    }

    for (int i = 0; i < count; i++) {
        PhysicsObject& body = objects[i];
        body.nextPosition = body.position;
        body.displacement = {0, 0, 0};
        body.hasSlide = false;
        body.UpdateChildren();
    }
}

void PhysicsSystem::Integrate() {
    // Near-zero frames are not damped.
    const bool damped = speedmod() > 0.01;
    for (int i = 0; i < count; i++) {
        PhysicsObject& body = objects[i];
        if (IsZero(body.velocity)) continue;
        const float k = damped ? float(std::pow(double(body.damping), speedmod())) : 1.0f;
        body.velocity = Scale(body.velocity, k);
        // A component of 10 or more per centisecond is not applied: the body
        // keeps its place for this step and is only slowed down.
        if (std::fabs(body.velocity.x) < 10 && std::fabs(body.velocity.y) < 10 &&
            std::fabs(body.velocity.z) < 10)
            body.nextPosition = Add(body.nextPosition, Scale(body.velocity, float(speedmod())));
    }
}

void PhysicsSystem::Classify() {
    movingCount = restingCount = 0;
    for (int i = 0; i < count; i++) {
        PhysicsObject& body = objects[i];
        ClassifyBody(body);
        if (body.moving) {
            movingList[movingCount++] = &body;
            body.sweepCentre = Add(body.position, Scale(body.displacement, 0.5f));
            body.sweepRadius = VecLength(body.displacement) * 0.5f + body.radius;
        } else {
            restingList[restingCount++] = &body;
            body.sweepCentre = body.position;
            body.sweepRadius = body.radius;
        }
    }
}

void PhysicsSystem::FindContacts() {
    contactCount = 0;
    for (int i = 0; i < movingCount; i++) {
        for (int j = i + 1; j < movingCount; j++) TestPair(*movingList[i], *movingList[j]);
        for (int j = 0; j < restingCount; j++) TestPair(*movingList[i], *restingList[j]);
    }
}

void PhysicsSystem::TestPair(PhysicsObject& a, PhysicsObject& b) {
    const Vector3 between = Sub(b.sweepCentre, a.sweepCentre);
    if (!(VecLength(between) < a.sweepRadius + b.sweepRadius)) return;
    if (a.childCount == 0 && b.childCount == 0) {
        Sweep(a, b);
    } else if (a.childCount == 0) {
        for (int j = 0; j < b.childCount; j++) Sweep(a, b.children[j]);
    } else if (b.childCount == 0) {
        for (int i = 0; i < a.childCount; i++) Sweep(a.children[i], b);
    } else {
        for (int i = 0; i < a.childCount; i++)
            for (int j = 0; j < b.childCount; j++) Sweep(a.children[i], b.children[j]);
    }
}

void PhysicsSystem::Sweep(PhysicsObject& a, PhysicsObject& b) {
    PhysicsContact contact;
    if (!SphereSweep(a, b, contact.t, contact.vector)) return;
    contact.a = &a;
    contact.b = &b;
    AddContact(contact);
}

void PhysicsSystem::AddContact(const PhysicsContact& contact) {
    if (contactCount < kMaxPhysicsContacts) {
        contacts[contactCount++] = contact;
        return;
    }
    // Full. Only the earliest contact is ever resolved before the next scan,
    // so dropping the latest one keeps the result of an unbounded list; the
    // kept ones stay in the order found, which decides ties.
    int latest = 0;
    for (int i = 1; i < contactCount; i++)
        if (contacts[i].t > contacts[latest].t) latest = i;
    if (!(contact.t < contacts[latest].t)) return;
    std::memmove(&contacts[latest], &contacts[latest + 1],
                 sizeof(PhysicsContact) * size_t(contactCount - latest - 1));
    contacts[contactCount - 1] = contact;
}

bool PhysicsSystem::ResolveInTimeOrder() {
    bool resolved = false;
    // Each resolution stops the moving body of its pair, so this ends after
    // at most one resolution per body; the bound only guards against a
    // corrupt body that never comes to rest.
    for (int round = 0; round <= MAX_PHYSICS_OBJECTS; round++) {
        int best = -1;
        float bestT = 9999;
        for (int i = 0; i < contactCount; i++) {
            if (contacts[i].t < bestT) {
                bestT = contacts[i].t;
                best = i;
            }
        }
        if (best < 0) break;
        const PhysicsContact contact = contacts[best];
        // Stop just short of the touch, so the next sweep starts apart.
        if (contact.t > 0.01f) Advance(contact.t - 0.01f);
        ResolveContact(contact);
        resolved = true;
        Classify();
        FindContacts();
    }
    // Displacements have shrunk with every advance: what is left of them is
    // exactly what the bodies still have to move this step.
    Advance(1);
    return resolved;
}

void PhysicsSystem::ResolveContact(const PhysicsContact& contact) {
    Vector3 n = Sub(contact.a->position, contact.b->position);
    VecNormalize(n);
    const Vector3 s = Sub(contact.vector, Scale(n, Dot(n, contact.vector)));

    PhysicsObject& a = TopLevel(contact.a);
    PhysicsObject& b = TopLevel(contact.b);
    a.lastHit = b.handle;
    b.lastHit = a.handle;
    a.hit = true;
    b.hit = true;

    const float la = VecLength(a.displacement);
    const float lb = VecLength(b.displacement);
    const float fa = la / (la + lb) * 0.5f;
    const float fb = lb / (la + lb) * 0.5f;
    // Both at rest gives 0/0: neither slides.
    if (fa >= 0) {
        a.hasSlide = true;
        a.slide = Scale(s, fa * float(speedmod()));
    }
    if (fb >= 0) {
        b.hasSlide = true;
        b.slide = Scale(s, -fb * float(speedmod()));
    }
    for (PhysicsObject* body : {&a, &b}) {
        body->displacement = {0, 0, 0};
        body->velocity = {0, 0, 0};
        body->nextPosition = body->position;
        // A stopped compound whose children kept their old movement would
        // still sweep them through whatever comes at it.
        body->UpdateChildren();
    }
}

void PhysicsSystem::Advance(float fraction) {
    for (int i = 0; i < movingCount; i++) {
        PhysicsObject& body = *movingList[i];
        const Vector3 part = Scale(body.displacement, fraction);
        body.position = Add(body.position, part);
        body.displacement = Sub(body.displacement, part);
        // The children collide, so they must start the next scan where the
        // body now is: swept from where the step began, a compound body
        // advanced by an earlier contact would sink into the next thing it
        // meets, and once overlapping it would pass right through.
        body.UpdateChildren();
    }
}

void PhysicsSystem::ApplySlides() {
    for (int i = 0; i < count; i++) {
        PhysicsObject& body = objects[i];
        if (!body.hasSlide) continue;
        body.moving = true;
        body.displacement = body.slide;
        body.nextPosition = Add(body.position, body.slide);
        body.UpdateChildren();
    }
}

void PhysicsSystem::DebugDraw(void (*drawSphere)(const Vector3& centre, float radius)) const {
    for (int i = 0; i < count; i++) {
        const PhysicsObject& body = objects[i];
        const PhysicsObject* spheres = body.childCount > 0 ? body.children : &body;
        const int n = body.childCount > 0 ? body.childCount : 1;
        for (int j = 0; j < n; j++) drawSphere(spheres[j].position, spheres[j].radius);
    }
}
