/*
 * Plays a wizard for the computer: update picks a goal or a spell, steers towards the goal and
 * then looks ahead for water and reported hazards. Goals compete by priority through SetGoal, and
 * a goal with priority above 0 suspends casting and deciding until it is reached, decays or gets
 * stuck. ReportHazard either sets an escape goal at once or stores a zone; update empties the
 * stored zones after each use, so reports have to arrive again before every update that should
 * heed them.
 */
#include "players/ai_player.h"

#include "math/frame_time.h"
#include "math/utility.h"
#include "models/arena.h"
#include "models/wizard.h"
#include "spells/hazard.h"
#include "world/land.h"
#include "world/sea.h"

#include <cmath>

namespace {

// Wander goals are drawn from a square of this half-size around the centre.
constexpr int kWanderSpan = 300;
constexpr int kWanderHalf = 150;
constexpr float kWanderRadius = 20.0f;
constexpr float kWanderPriority = 0.3f;
constexpr float kApproachRadius = 10.0f;
constexpr float kApproachPriority = 0.5f;
constexpr float kHighGroundRadius = 20.0f;
constexpr float kMoodHighGroundPriority = 0.5f;

// A goal older than this many centiseconds loses priority at kGoalDecay a
// centisecond.
constexpr float kGoalPatience = 100.0f;
// A wander goal of priority 0.3 therefore lasts its 100 centiseconds of patience and then 0.3 /
// 0.0005 = 600 more.
constexpr float kGoalDecay = 0.0005f;
// Less movement than this on both axes since the last steering is a stop.
constexpr float kStuckStep = 0.02f;
constexpr float kMinDistance = 0.01f;

// The fan of escape directions tried on each side of the goal's yaw.
constexpr float kFanOffsets[] = {45.0f, 90.0f, 135.0f};
constexpr float kEscapeLength = 30.0f;
constexpr float kEscapeRadius = 10.0f;
// This and the next priority lie above the 1.0 of water, floods and zones, so a wizard already on
// an ordinary escape can still turn back, and one turning back can still make for high ground.
constexpr float kTurnBackPriority = 1.1f;
constexpr float kCorneredPriority = 1.2f;
constexpr float kWaterDanger = 1.0f;

// A weaker computer's aim strays by up to this much per axis, times 1 - skill.
constexpr int kMisaimSpan = 50;
constexpr int kMisaimHalf = 25;
constexpr float kFloodHighGroundPriority = 0.8f;
constexpr float kFloodReach = 100.0f;
constexpr float kTornadoMin = 160.0f, kTornadoMax = 250.0f;
constexpr float kQuicksandMin = 150.0f, kQuicksandMax = 200.0f;
constexpr float kFireballMax = 200.0f;

constexpr float kTornadoNear = 100.0f;
constexpr float kTornadoRun = 50.0f;
constexpr float kTornadoRunPriority = 0.8f;
constexpr float kTornadoZone = 110.0f;
constexpr float kFloodPriority = 1.0f;
constexpr float kQuicksandNear = 25.0f;
constexpr float kQuicksandRun = 30.0f;
constexpr float kQuicksandRunPriority = 0.9f;
constexpr float kQuicksandZone = 25.0f;
constexpr float kZoneWeight = 1.0f;
constexpr float kRunRadius = 10.0f;

float HorizontalDistance(float ax, float az, float bx, float bz) {
    const float dx = ax - bx, dz = az - bz;
    return std::sqrt(dx * dx + dz * dz);
}

// The fan's directions put the cosine in x and the sine in z, the other way
// round from the yaw they are turned from: the fan is mirrored about the
// x = z diagonal rather than centred on the goal. The computer has always
// looked for its way out like this; its escapes are tuned to it.
GroundPoint FanDirection(float degrees) {
    const double radians = degrees * kDegToRad;
    return {float(std::cos(radians)), float(std::sin(radians))};
}

} // namespace

void AIPlayer::SetSkill(float value) {
    // The floor limits how long castInterval can grow: skill 1.0 waits 100 between casts, 0.5
    // waits 200. A NaN fails the comparison and takes the floor too.
    skill = value >= kMinSkill ? value : kMinSkill;
    castInterval = 100.0f / skill;
}

// Needs a wizard with a body; update and ReportHazard check for both before anything here is
// reached.
GroundPoint AIPlayer::Position() const {
    const PhysicsObject* body = wizard->Body();
    return {body->position.x, body->position.z};
}

void AIPlayer::update() {
    Wizard* opponent = wizard ? wizard->opponent : nullptr;
    if (!opponent || !wizard->Body() || !opponent->Body()) return;
    const bool bothAlive = wizard->alive && opponent->alive;
    // Set while both live and cleared on the first update after a death, so the stop below runs
    // once per bout and later hazard reports are ignored.
    if (bothAlive) active = true;
    if (!active) return;
    if (!bothAlive) {
        active = false;
        wizard->StopWalking();
        // Zones reported in the frame of the death belong to the bout that
        // ended; the next bout starts without them.
        hazardCount = 0;
        return;
    }

    const double frame = speedmod();
    moodTimer -= frame;
    if (moodTimer < 0.0) {
        // The other moods are drawn by number, so the values of the mood constants matter here.
        // Whatever is neither kWander nor kApproach seeks high ground.
        mood = RandomInt(8) < 6 ? kWander : RandomInt(2) + 1;
        moodTimer = RandomInt(1000);
    }

    // Runs down during a goal as well, so a spell may be due the moment the goal ends. The
    // decision timer stands still meanwhile.
    castTimer -= float(frame);
    bool castDone = false;
    if (goalPriority > 0.0f) {
        // Pursuing a goal: no casting and no deciding until it ends.
        Steer();
        // Must follow Steer, which refreshes the direction, yaw and distance this probes with. An
        // escape goal set here is steered for on the next update.
        AvoidDanger();
        hazardCount = 0;
        return;
    }

    decisionTimer -= frame;
    bool decided = false;
    if (decisionTimer <= 0.0) {
        decided = true;
        // A successful draw waits 150 at skill 1.0 and (0.5 * 0.7 + 0.3) * 500 = 325 at skill 0.5.
        // A failed one leaves 0, so the next update without a goal decides again.
        decisionTimer = skill * 10.0f > RandomInt(10) ? ((1.0 - skill) * 0.7 + 0.3) * 500.0 : 0.0;
    }
    if (castTimer < 0.0f) castDone = TryCast();
    // A cast uses up this decision. If TryCast cast nothing but set its high-ground goal of 0.8,
    // the mood goals below, at most 0.5, cannot displace it.
    if (decided && !castDone) {
        switch (mood) {
        case kWander: {
            const int z = RandomInt(kWanderSpan) - kWanderHalf;
            const int x = RandomInt(kWanderSpan) - kWanderHalf;
            SetGoal(float(x), float(z), kWanderRadius, kWanderPriority);
            break;
        }
        case kApproach: {
            const Vector3& target = opponent->Body()->position;
            SetGoal(target.x, target.z, kApproachRadius, kApproachPriority);
            break;
        }
        default:
            SeekHighGround(kMoodHighGroundPriority);
            break;
        }
    }
    // Runs even when nothing new was chosen: the last goal's point is still stored, and the wizard
    // keeps heading for it.
    Steer();
    AvoidDanger();
    hazardCount = 0;
}

void AIPlayer::SetGoal(float x, float z, float radius, float priority) {
    // Strictly greater, so an equal goal never replaces the current one: an escape at 1.0 is not
    // reset every frame by another at 1.0, unless it has begun to decay.
    if (!(priority > goalPriority)) return;
    goalAge = 0.0f;
    goal = {x, z};
    goalRadius = radius;
    goalPriority = priority;
}

int AIPlayer::NearestHighGround(float x, float z) const {
    int nearest = 0;
    float best = HorizontalDistance(highGround[0].x, highGround[0].z, x, z);
    for (int i = 1; i < kHighGroundCount; ++i) {
        const float d = HorizontalDistance(highGround[i].x, highGround[i].z, x, z);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    return nearest;
}

void AIPlayer::SeekHighGround(float priority) {
    // SetGoal would refuse as well; asking first spares the search.
    if (!(priority > goalPriority)) return;
    const GroundPoint here = Position();
    const GroundPoint& place = highGround[NearestHighGround(here.x, here.z)];
    SetGoal(place.x, place.z, kHighGroundRadius, priority);
}

// Ages the goal, gives it up when the wizard is stuck, then turns and walks towards it or stops on
// arrival. Dropping the priority to 0 is what hands control back to update's deciding and casting.
void AIPlayer::Steer() {
    const GroundPoint here = Position();
    const float dx = goal.x - here.x, dz = goal.z - here.z;
    const float frame = float(speedmod());
    goalAge += frame;
    if (goalAge > kGoalPatience) {
        goalPriority -= kGoalDecay * frame;
        if (goalPriority < 0.0f) goalPriority = 0.0f;
    }
    // goalDistance is still the previous steering's value here. Both axes must have barely moved;
    // a wizard sliding along one axis keeps its goal.
    if (goalDistance > kMinDistance && std::fabs(lastPosition.x - here.x) < kStuckStep &&
        std::fabs(lastPosition.z - here.z) < kStuckStep)
        goalPriority = 0.0f;
    lastPosition = here;

    Vector3 angles;
    VecToAngles({dx, 0.0f, dz}, goalDistance, angles);
    goalYaw = angles.y;
    // On top of the goal there is no direction to divide out, so a fixed unit vector stands in.
    goalDirection = goalDistance > kMinDistance ? GroundPoint{dx / goalDistance, dz / goalDistance}
                                                : GroundPoint{1.0f, 0.0f};
    if (goalDistance <= goalRadius) {
        goalAge = 0.0f;
        wizard->StopWalking();
        goalPriority = 0.0f;
    } else {
        wizard->SetTargetHeading(int(goalYaw));
        wizard->StartWalking();
    }
}

// Tests a single point, not the path to it, and never looks past the goal: with a probe of 30 and
// a goal 12 away, the point is 12 ahead. Water is checked first, then the first stored zone
// holding the point decides.
float AIPlayer::DangerAlong(GroundPoint dir) const {
    const GroundPoint here = Position();
    const float look = probeDistance < goalDistance ? probeDistance : goalDistance;
    const float px = here.x + dir.x * look, pz = here.z + dir.z * look;
    const Arena* arena = wizard->arena;
    if (arena && arena->land && arena->sea && arena->land->heightmap.IsBuilt() &&
        arena->sea->IsBuilt() &&
        arena->sea->GetHeight(px, pz) > arena->land->heightmap.GetHeight(px, pz))
        return kWaterDanger;
    for (int i = 0; i < hazardCount; ++i) {
        const Hazard& h = hazards[i];
        if (HorizontalDistance(px, pz, h.centre.x, h.centre.z) < h.radius) return h.weight;
    }
    return 0.0f;
}

void AIPlayer::AvoidDanger() {
    const float ahead = DangerAlong(goalDirection);
    if (!(ahead > 0.0f)) return;
    const GroundPoint here = Position();
    // Tries the smallest turn first, each to both sides. At yaw 0 the first direction is about
    // (0.71, 0.71), which puts the goal some 21 units off on each axis.
    for (float offset : kFanOffsets) {
        for (float side : {offset, -offset}) {
            const GroundPoint dir = FanDirection(goalYaw + side);
            if (DangerAlong(dir) == 0.0f) {
                SetGoal(here.x + dir.x * kEscapeLength, here.z + dir.z * kEscapeLength,
                        kEscapeRadius, ahead);
                return;
            }
        }
    }
    const GroundPoint back = FanDirection(goalYaw + 180.0f);
    if (DangerAlong(back) == 0.0f) {
        SetGoal(here.x + back.x * kEscapeLength, here.z + back.z * kEscapeLength, kEscapeRadius,
                kTurnBackPriority);
        return;
    }
    SeekHighGround(kCorneredPriority);
}

bool AIPlayer::TryCast() {
    bool full[kSpellCount];
    // Only exactly 1.0 counts as full, so whatever fills the power has to land on that value.
    for (int i = 0; i < kSpellCount; ++i) full[i] = wizard->power[i] == 1.0f;

    Vector3 target = wizard->opponent->Body()->position;
    // The lower the skill, the likelier and wider the miss: at 0.5 the stray is up to 12.5 per
    // axis. The distance below is measured to the strayed point, so a miss can also change the
    // spell chosen.
    if (skill * 10.0f < RandomInt(10)) {
        target.x += (1.0f - skill) * float(RandomInt(kMisaimSpan) - kMisaimHalf);
        target.z += (1.0f - skill) * float(RandomInt(kMisaimSpan) - kMisaimHalf);
    }
    const GroundPoint here = Position();
    const float d = HorizontalDistance(here.x, here.z, target.x, target.z);

    int spell = -1;
    if (full[kFlood]) {
        // Sought whenever a flood is ready, even if it is not cast now, so that the wizard comes
        // within reach of high ground for a later try.
        SeekHighGround(kFloodHighGroundPriority);
        const GroundPoint& theirs = highGround[NearestHighGround(target.x, target.z)];
        const GroundPoint& ours = highGround[NearestHighGround(here.x, here.z)];
        if (HorizontalDistance(theirs.x, theirs.z, target.x, target.z) > kFloodReach &&
            HorizontalDistance(ours.x, ours.z, here.x, here.z) < kFloodReach)
            spell = kFlood;
    }
    // Earlier spells win where ranges overlap: at 180 a full tornado goes before quicksand, and
    // quicksand before a fireball. At 220 only the tornado fits.
    if (spell < 0 && full[kTornado] && d > kTornadoMin && d < kTornadoMax) spell = kTornado;
    if (spell < 0 && full[kQuicksand] && d > kQuicksandMin && d < kQuicksandMax) spell = kQuicksand;
    if (spell < 0 && full[kFireball] && d < kFireballMax) spell = kFireball;
    // castTimer is left expired, so the next update without a goal tries again.
    if (spell < 0) return false;

    // Cast is handed no spell, so the selection has to be made first.
    wizard->selectedSpell = spell;
    castTimer = castInterval;
    wizard->Cast(target, false);
    return true;
}

void AIPlayer::StoreHazard(const Vector3& centre, float radius, float weight) {
    // Once the list is full, further zones in the same frame are dropped; the earliest reports are
    // kept.
    if (hazardCount >= kMaxHazards) return;
    Hazard& h = hazards[hazardCount++];
    h.centre = centre;
    h.radius = radius;
    h.weight = weight;
}

void AIPlayer::ReportHazard(int type, const Vector3& position) {
    if (!active || !wizard || !wizard->Body()) return;
    if (type == kHazardFlood) {
        SeekHighGround(kFloodPriority);
        return;
    }
    const GroundPoint here = Position();
    float hx = position.x - here.x, hz = position.z - here.z;
    const float hd = std::sqrt(hx * hx + hz * hz);
    // Nearer than this the offset stays unscaled, as dividing by almost nothing would give no
    // useful direction.
    if (hd > kMinDistance) {
        hx /= hd;
        hz /= hd;
    }
    if (type == kHazardTornado) {
        // A tornado 60 away along +x sets a goal 50 units towards -x. From 100 on it is only
        // stored, for AvoidDanger to steer round.
        if (hd < kTornadoNear)
            SetGoal(here.x - hx * kTornadoRun, here.z - hz * kTornadoRun, kRunRadius,
                    kTornadoRunPriority);
        else
            StoreHazard(position, kTornadoZone, kZoneWeight);
    } else if (type == kHazardQuicksand) {
        // A low skill fails this draw more often and overlooks the quicksand, but only for this
        // report; the next one draws afresh.
        if (!(skill * 10.0f > RandomInt(10))) return;
        if (hd < kQuicksandNear)
            SetGoal(here.x - hx * kQuicksandRun, here.z - hz * kQuicksandRun, kRunRadius,
                    kQuicksandRunPriority);
        else
            StoreHazard(position, kQuicksandZone, kZoneWeight);
    }
}
