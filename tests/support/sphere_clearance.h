// How close two physics bodies come, for tests that must never see them
// overlap.
#pragma once

#include "physics/physics_object.h"

// The closest any sphere of `a` comes to any sphere of `b`, less their radii:
// negative when they overlap. A compound body is its children.
float Clearance(const PhysicsObject& a, const PhysicsObject& b);
