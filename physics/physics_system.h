// The duel's sphere physics: a fixed pool of bodies that move by their
// velocity or by a written next position, and stop against each other by
// swept collision, sliding along what they touched. Terrain, water and gravity
// are the bodies' owners' business.
#pragma once

#include "math/vector.h"
#include "physics/physics_object.h"

#include <cstdint>

constexpr int MAX_PHYSICS_OBJECTS = 64;
// Contacts held per scan; the earliest are kept when a scan finds more.
constexpr int kMaxPhysicsContacts = 64;

class PhysicsSystem;

// Names a body across swap-removes; never keep the body pointer itself.
struct PhysicsHandle {
    int32_t handle = -1;
    PhysicsSystem* system = nullptr;

    // Null for the null handle and for a body that has been removed.
    PhysicsObject* Object() const;
};

// Two spheres touch at fraction `t` of the relative movement; `vector` is that
// movement's direction scaled by the part left after the touch.
struct PhysicsContact {
    float t;
    Vector3 vector;
    PhysicsObject* a;
    PhysicsObject* b;
};

// Sweeps `a` relative to `b` over this step's displacements. True with the
// first touch in [0, 1]; spheres that already overlap do not touch.
bool SphereSweep(const PhysicsObject& a, const PhysicsObject& b, float& t, Vector3& vector);

class PhysicsSystem {
public:
    PhysicsSystem();
    virtual ~PhysicsSystem() = default;

    // Empties the world at the start of a duel.
    void Reset();
    // The null handle, with the error box, when the pool is full.
    PhysicsHandle AddObject(float x, float y, float z, float r);
    // The last body moves into the freed place; its handle follows it.
    void RemoveObject(PhysicsObject* body);
    // Body of a handle of this system; null when the handle is free.
    PhysicsObject* Find(int32_t handle);
    // Once per duel frame. Allocates nothing.
    void Step();
    // Every body's spheres as they collide, each handed to `drawSphere` (a
    // compound body shows its children); the drawing is the caller's.
    void DebugDraw(void (*drawSphere)(const Vector3& centre, float radius)) const;

    PhysicsObject objects[MAX_PHYSICS_OBJECTS];
    int32_t count = 0;
    PhysicsObject* movingList[MAX_PHYSICS_OBJECTS];
    int32_t movingCount = 0;
    PhysicsObject* restingList[MAX_PHYSICS_OBJECTS];
    int32_t restingCount = 0;
    PhysicsContact contacts[kMaxPhysicsContacts];
    int32_t contactCount = 0;
    int32_t handleToSlot[MAX_PHYSICS_OBJECTS];
    bool enabled = true;

private:
    void Integrate();
    void Classify();
    void FindContacts();
    void TestPair(PhysicsObject& a, PhysicsObject& b);
    void Sweep(PhysicsObject& a, PhysicsObject& b);
    void AddContact(const PhysicsContact& contact);
    bool ResolveInTimeOrder();
    void ResolveContact(const PhysicsContact& contact);
    void Advance(float fraction);
    void ApplySlides();
};
