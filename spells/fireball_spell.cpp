#include "spells/fireball_spell.h"

#include "math/frame_time.h"
#include "media/shared_quadric.h"
#include "media/texture_targets.h"
#include "models/arena.h"
#include "models/wizard.h"
#include "particles/particle_explosion.h"
#include "particles/particle_fire.h"
#include "platform/gl.h"
#include "spells/spells_local.h"
#include "world/land.h"
#include "world/light_manager.h"

#include <cmath>

namespace {

constexpr float kTrailRate = 550.0f;
constexpr float kSparkSpeed = 0.2f;
constexpr int kSparks = 250;
constexpr int kCoreSlices = 10;
constexpr Colour4 kCoreColour = {1.0f, 0.85f, 0.5f, 1.0f};

} // namespace

FireballSpell::FireballSpell(Arena& arena_, const Vector3& target, const Vector3& castPoint,
                             Wizard* caster_, Wizard* opponent_)
    : arena(arena_), position(castPoint), caster(caster_), opponent(opponent_) {
    // The body comes first: without one the ball could neither fly nor hit,
    // and nothing else is made for a ball that never was.
    if (arena.physics)
        body = arena.physics->AddObject(castPoint.x, castPoint.y, castPoint.z, kRadius);
    if (!body.Object()) {
        body = PhysicsHandle();
        active = false;
        return;
    }
    if (arena.lights) light = arena.lights->Acquire(castPoint, 1.0f, 0.4f, 0.3f);
    trail = new ParticleFire(castPoint.x, castPoint.y, castPoint.z, kTrailRate, true);
    direction = {target.x - castPoint.x, target.y - castPoint.y, target.z - castPoint.z};
    VecNormalize(direction);
    // Aimed at the hands themselves the ball would hang there for the rest
    // of the bout, lit and in the way; it goes where the caster faces.
    if (VecLength(direction) == 0.0f && caster)
        direction = {caster->sinHeading, 0.0f, caster->cosHeading};
    CopySound(arena, &DuelSounds::whoosh, launchSound);
    CopySound(arena, &DuelSounds::explosion, impactSound);
    launchSound.Play();
}

FireballSpell::~FireballSpell() {
    if (arena.lights && light) arena.lights->Release(light);
    if (PhysicsObject* ball = body.Object()) arena.physics->RemoveObject(ball);
    // A duel that starts anew ends the ball in flight.
    LetTrailGo(false);
}

void FireballSpell::update() {
    PhysicsObject* ball = body.Object();
    if (!active || !ball) return;
    const float frame = float(speedmod());
    position = ball->position;
    ball->nextPosition.x += direction.x * frame * kSpeed;
    ball->nextPosition.y += direction.y * frame * kSpeed;
    ball->nextPosition.z += direction.z * frame * kSpeed;
    if (trail) trail->emitterPosition = position;
    if (light) light->SetPosition(position);

    const bool grounded =
        arena.land && position.y < arena.land->heightmap.GetHeight(position.x, position.z);
    if (grounded) {
        Explode();
        active = false;
        impactSound.Play();
        LetTrailGo(false);
    } else if (ball->hit) {
        Explode();
        active = false;
        LetTrailGo(true);
        impactSound.Play();
        HitBody(*ball);
    } else if (std::fabs(position.x) > kWorldEdge || std::fabs(position.y) > kWorldEdge ||
               std::fabs(position.z) > kWorldEdge) {
        active = false;
        LetTrailGo(true);
    }
    if (arena.land) arena.land->StampLight(position.x, position.y, position.z, 1.0f);
}

void FireballSpell::render() {
    if (!body.Object()) return;
    // In the colour and texture the scene's drawing leaves behind the core
    // came out black against its own fire; it glows instead, unlit and
    // untextured, a little paler than its trail.
    ScopedAttribs state(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    SwitchTextureTarget(0);
    glColor3f(kCoreColour.r, kCoreColour.g, kCoreColour.b);
    glPushMatrix();
    glTranslatef(position.x, position.y, position.z);
    DrawSphere(kRadius, kCoreSlices, kCoreSlices);
    glPopMatrix();
}

void FireballSpell::Explode() {
    new ParticleExplosion(position.x, position.y, position.z, kSparkSpeed, kSparks, arena.land);
}

void FireballSpell::LetTrailGo(bool finishStretch) {
    if (!trail) return;
    if (finishStretch) trail->update();
    trail->StopEmitting();
    // Stopped, it belongs to the particle manager alone, which deletes it
    // once its last particle has died.
    trail = nullptr;
}

void FireballSpell::HitBody(const PhysicsObject& ball) {
    PhysicsObject* struck = opponent ? opponent->Body() : nullptr;
    if (!struck || struck->handle != ball.lastHit) return;
    opponent->Damage(kDamage, false);
    opponent->StartBurning();
    struck->velocity.x += direction.x * kKnockBack;
    struck->velocity.y += direction.y * kKnockBack;
    struck->velocity.z += direction.z * kKnockBack;
}
