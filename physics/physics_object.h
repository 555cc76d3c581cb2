// One sphere of the physics world: a top-level body in the system's pool, or a
// child sphere of a compound body. Plain fields, because the wizards and the
// spells read and write them directly between steps.
#pragma once

#include "math/vector.h"

#include <cstdint>

class PhysicsObject {
public:
    PhysicsObject() = default;
    // Deep: the copy owns copies of the children, whose parent is the copy.
    PhysicsObject(const PhysicsObject& other);
    PhysicsObject& operator=(const PhysicsObject& other);
    virtual ~PhysicsObject();

    // Teleports: no sweep is made from the old place.
    void SetPosition(const Vector3& point);
    void SetPositionAndRadius(float x, float y, float z, float r);
    // Once, right after AddObject; each child starts as a new body.
    void MakeChildren(int n);
    void ReleaseChildren();
    // Makes this body the smallest sphere around its children and records
    // where each child sits relative to it.
    void FitToChildren();
    void UpdateChildren();
    // Lowest point of the body's next position, over the children when it has
    // them; what a body stands on.
    float LowestPoint() const;
    float BottomOffset() const;

    Vector3 velocity = {0, 0, 0}; // units per centisecond
    // Where the body wants to be at the end of the step; the owner writes it.
    Vector3 nextPosition = {0, 0, 0};
    Vector3 position = {0, 0, 0};
    float radius = 0;
    float damping = 0.98f; // velocity factor per centisecond
    PhysicsObject* parent = nullptr;
    Vector3 displacement = {0, 0, 0}; // movement of this step still to be done
    Vector3 childOffset = {0, 0, 0};
    bool mobile = true;
    bool moving = false;
    float sweepRadius = 0;
    Vector3 sweepCentre = {0, 0, 0};
    PhysicsObject* children = nullptr;
    int32_t childCount = 0;
    int32_t handle = -1;
    int32_t poolIndex = -1;
    int32_t lastHit = -1; // handle of the last body touched
    bool hit = false;     // touched something during the current step
    Vector3 stepStart = {0, 0, 0};
    bool hasSlide = false;
    Vector3 slide = {0, 0, 0};
};
