/*
 * Steps one particle forward in time. Forces change the velocity first, then the position moves,
 * and ageing comes last, while the orbit branch writes the position directly. Nothing is removed
 * here; life just runs down for the owning system to act on.
 */
#include "particles/particle.h"

#include "math/angles.h"

#include <cmath>

void Particle::Update(float dt) {
    if (sizeGrowth > 0.0f) size += dt * sizeGrowth;
    const Vector3 old = velocity;
    bool changed = false;
    if (accelerating) {
        velocity.x += acceleration.x * dt;
        velocity.y += acceleration.y * dt;
        velocity.z += acceleration.z * dt;
        const float decay = float(std::pow(0.999, double(dt)));
        acceleration.x *= decay;
        acceleration.y *= decay;
        acceleration.z *= decay;
        changed = true;
    }
    if (gravity) {
        velocity.y -= size * dt * 0.01f;
        changed = true;
    }
    // The circle sets x and z outright, so the velocity step below offsets them for this step
    // without building up; y integrates as usual.
    if (orbiting) {
        orbitRadius += dt * orbitRadiusSpeed;
        orbitAngle = WrapAngle(orbitAngle + dt * orbitSpeed);
        const double angle = orbitAngle * kDegToRad;
        position.x = float(std::sin(angle) * orbitRadius + orbitCentreX);
        position.z = float(std::cos(angle) * orbitRadius + orbitCentreZ);
    }
    // The power makes the loss independent of the step length: drag 0.9 over dt 2 gives 0.81, as
    // two steps of 1 do.
    if (drag != 0.0f) {
        const float factor = float(std::pow(double(drag), double(dt)));
        velocity.x *= factor;
        velocity.y *= factor;
        velocity.z *= factor;
        changed = true;
    }
    if (changed) {
        position.x += dt * (old.x + velocity.x) * 0.5f;
        position.y += dt * (old.y + velocity.y) * 0.5f;
        position.z += dt * (old.z + velocity.z) * 0.5f;
    } else {
        position.x += dt * old.x;
        position.y += dt * old.y;
        position.z += dt * old.z;
    }
    if (lifeDecay > 0.0f) life -= dt * lifeDecay;
}
