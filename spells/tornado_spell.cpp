#include "spells/tornado_spell.h"

#include "math/frame_time.h"
#include "models/arena.h"
#include "models/wizard.h"
#include "particles/particle_tornado.h"
#include "spells/hazard.h"
#include "spells/spells_local.h"
#include "world/land.h"
#include "world/sea.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPuffsPerSecond = 70.0f;
constexpr float kWanderSpeed = 0.15f;
constexpr float kCalmSea = 1.0f;
constexpr float kMaxPull = 0.05f;
constexpr float kLift = 25.0f;
constexpr float kHighestRise = -0.4f; // fall speed: negative rises
constexpr float kQuicksandRelease = 0.1f;
constexpr float kSpin = 3000.0f;
constexpr float kLeastSpin = 0.01f, kMostSpin = 10.0f; // degrees an update
constexpr float kNearest = 2.0f;
// A body asked to move this far in one step would not be moved by the
// physics at all (physics/physics_system.h), so such a pull is skipped.
constexpr float kLongestStep = 10.0f;

} // namespace

TornadoSpell::TornadoSpell(Arena& arena_, const Vector3& target, Wizard* caster_, Wizard* opponent_)
    : arena(arena_), position(target), caster(caster_), opponent(opponent_) {
    funnel = new ParticleTornado(target.x, target.y, target.z, kPuffsPerSecond);
    CopySound(arena, &DuelSounds::windLoop, windSound);
    windSound.SetVolume(0.0f);
    windSound.PlayLooping();
}

TornadoSpell::~TornadoSpell() {
    windSound.Stop();
    if (arena.waveFactorTarget) *arena.waveFactorTarget = kCalmSea;
    // Only a tornado cut short still holds its funnel.
    if (funnel) funnel->StopEmitting();
}

void TornadoSpell::update() {
    const double previous = clock;
    clock += speedmod();
    Wander();
    if (clock < kDiesAway && funnel) Blow(previous);
    if (clock >= kDiesAway) DieAway(previous);
}

void TornadoSpell::Wander() {
    wanderCountdown -= speedmod();
    if (wanderCountdown > 0.0) return;
    wanderCountdown = kWanderTurn;
    if (!caster) return;
    // The heading is in degrees but goes to sine and cosine as it is: the
    // path is a fixed, scrambled function of where the caster faced.
    const float a = caster->heading;
    wanderX = std::cos(a) * kWanderSpeed;
    wanderZ = std::sin(a) * kWanderSpeed;
}

void TornadoSpell::Blow(double previous) {
    const float frame = float(speedmod());
    arena.ReportHazard(kHazardTornado, funnel->emitterPosition);
    position.x += wanderX * frame;
    position.z += wanderZ * frame;
    if (arena.land) position.y = arena.land->heightmap.GetHeight(position.x, position.z);
    funnel->emitterPosition = position;

    float k = 0.0f;
    if (clock > kBuilds) k = clock < kFull ? float((clock - kBuilds) / (kFull - kBuilds)) : 1.0f;
    for (Wizard* w : {caster, opponent})
        if (w) Pull(*w, k);

    if (clock < kCalm) windSound.SetVolume(float(clock / 60.0));
    if (Passes(previous, clock, kCalm) && arena.waveFactorTarget)
        *arena.waveFactorTarget = kRoughSea;
    if (arena.sea && arena.sea->GetHeight(position.x, position.z) - kDeepWater > position.y)
        clock = kCollapsed;
}

void TornadoSpell::DieAway(double previous) {
    if (funnel) {
        // Its puffs fade out under the particle manager.
        funnel->StopEmitting();
        funnel = nullptr;
    }
    // At or below 0 the wind is silent; a collapse overshoots far below.
    const double volume = 0.8 - (clock - kDiesAway) / 400.0;
    windSound.SetVolume(float(std::max(volume, 0.0)));
    if (Passes(previous, clock, kEnd)) active = false;
}

void TornadoSpell::Pull(Wizard& w, float k) {
    PhysicsObject* body = w.Body();
    if (!body) return;
    const float frame = float(speedmod());
    const Vector3 rel = {body->nextPosition.x - position.x, body->nextPosition.y - position.y,
                         body->nextPosition.z - position.z};
    const float dist = std::max(VecLength(rel), 1.0f);
    const float hd = std::max(std::sqrt(rel.x * rel.x + rel.z * rel.z), 1.0f);
    if (dist >= kReach) return;
    const float s = std::min(k * k / (dist * dist), kMaxPull);

    // The lift may overshoot its limit for one update before it is held.
    if (w.fallSpeed > kHighestRise)
        w.fallSpeed -= s * kLift * frame;
    else
        w.fallSpeed = kHighestRise;
    if (w.alive) w.ReduceSink(kQuicksandRelease * frame);

    Vector3 angles;
    float len = 0.0f;
    VecToAngles(rel, len, angles);
    const float spin = std::clamp(kSpin * k * k * k / (hd * hd), kLeastSpin, kMostSpin);
    angles.y += spin;
    if (angles.y >= 180.0f) angles.y -= 360.0f;
    w.targetHeading += spin; // the wizard turns with the wind
    len = std::max(len - s * hd * hd * frame, kNearest);

    Vector3 turned;
    AnglesToVec(angles, len, turned);
    const Vector3 delta = {position.x + turned.x - body->nextPosition.x, 0.0f,
                           position.z + turned.z - body->nextPosition.z};
    if (std::fabs(delta.x) < kLongestStep && std::fabs(delta.z) < kLongestStep)
        body->velocity = delta;
}
