// The fire spell: a burning ball thrown in a straight line from the caster's
// hands, without gravity, that lights the ground under it and explodes on
// the terrain or on the first body it touches; a hit on the opponent burns
// it, knocks it back and costs it health.
#pragma once

#include "math/vector.h"
#include "media/sound.h"
#include "physics/physics_system.h"
#include "spells/spell.h"

class Arena;
class Light;
class ParticleFire;
class Wizard;

class FireballSpell : public Spell {
public:
    static constexpr float kRadius = 1.0f;
    static constexpr float kSpeed = 1.5f; // units per centisecond
    static constexpr float kDamage = 0.21f;
    static constexpr float kKnockBack = 0.6f;
    // A ball farther than this along any axis has left the world.
    static constexpr float kWorldEdge = 400.0f;

    // With the physics pool full the ball never exists: it is inactive at
    // once, makes nothing and plays nothing, so the caster keeps its power.
    FireballSpell(Arena& arena, const Vector3& target, const Vector3& castPoint, Wizard* caster,
                  Wizard* opponent);
    ~FireballSpell() override;

    // Before the physics step: pushes the ball on, then ends it on the
    // ground, on a body it touched in the last step, or past the world's edge.
    void update() override;
    // The ball's core, a glowing sphere.
    void render() override;

    Arena& arena;
    ParticleFire* trail = nullptr; // the particle manager's; null once let go or with no room
    Vector3 direction = {0, 0, 0};
    PhysicsHandle body;
    Vector3 position = {0, 0, 0}; // the body's, as this update began
    Light* light = nullptr;
    Wizard* caster;
    Wizard* opponent;
    Sound launchSound;
    Sound impactSound;

private:
    void Explode();
    // The trail's last stretch up to the ball, and then no more fire.
    void LetTrailGo(bool finishStretch);
    void HitBody(const PhysicsObject& ball);
};
