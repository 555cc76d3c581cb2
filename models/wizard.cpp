// The wizard's life: requests from its player, the frame-by-frame state of
// its actions, body and flames, and its drawing.
#include "models/wizard.h"

#include "math/angles.h"
#include "math/frame_time.h"
#include "math/random_generator.h"
#include "math/utility.h"
#include "media/texture_targets.h"
#include "models/arena.h"
#include "models/b3d.h"
#include "models/mesh.h"
#include "particles/particle_fire.h"
#include "platform/error_box.h"
#include "platform/gl.h"
#include "world/land.h"
#include "world/sea.h"

#include <cmath>

namespace {

constexpr float kDegreesPerRadian = 57.2957795f;

// One row per action: its inclusive frame range in the model and its place in action space. Rows
// are added in this order and the Wizard action constants serve as indices into the result, so the
// two orders must agree. The dead and drowned rows hold the last frame of die and drown, 78 and
// 98.
struct ActionRow {
    const char* name;
    int firstFrame, lastFrame;
    int x, y;
    int next[5];
};
constexpr int kNone = -1;

// Action-space coordinates put every goal (stand, walk, dead, drown) nearest
// to the in-between action that leads there.
const ActionRow kActionTable[] = {
    {"stand",
     0,
     0,
     0,
     0,
     {Wizard::kStand, Wizard::kStandToWalk, Wizard::kCast, Wizard::kDie, Wizard::kDrown}},
    {"standToWalk", 1, 15, 1, 0, {Wizard::kWalk, Wizard::kWalkToStand, Wizard::kWalkCast, kNone}},
    {"walk",
     16,
     30,
     2,
     0,
     {Wizard::kWalk, Wizard::kWalkToStand, Wizard::kDie, Wizard::kWalkCast, kNone}},
    {"walkToStand", 31, 38, 1, 0, {Wizard::kStand, kNone}},
    {"cast", 39, 59, 0, 1, {Wizard::kStand, Wizard::kCast, kNone}},
    {"die", 60, 78, 0, -1, {Wizard::kDead, kNone}},
    {"dead", 78, 78, 0, -2, {Wizard::kDead, kNone}},
    {"drown", 79, 98, -1, 0, {Wizard::kDrowned, kNone}},
    {"drowned", 98, 98, -2, 0, {Wizard::kDrowned, kNone}},
    {"walkCast", 100, 115, 1, 1, {Wizard::kWalk, Wizard::kWalkToStand, Wizard::kWalkCast, kNone}},
};
// At this rate the 15 frames of the walk, 16 to 30, last half a second.
constexpr float kAnimationFps = 30.0f;

// The body: a root sphere fitted around three children stacked on the start.
constexpr float kBodyRadius = 3.3f;
// Offsets from the start height. With the radii below, the children reach from 5.2 under the start
// to 7 above it.
constexpr float kChildHeights[3] = {-2.0f, 2.0f, 6.0f};
constexpr float kChildRadii[3] = {3.2f, 3.5f, 1.0f};

// Frame offsets of the cast gestures at which the spell leaves the hands.
constexpr int kCastLaunchFrame = 5;
// Counted from the action's first frame: cast launches at model frame 39 + 5 = 44, walkCast at 100
// + 7 = 107.
constexpr int kWalkCastLaunchFrame = 7;
// Walking speeds by action, per frame unit; turning in degrees per frame unit.
constexpr float kStartWalkSpeed = 0.27f;
constexpr float kWalkSpeed = 0.42f;
constexpr float kStopWalkSpeed = 0.15f;
constexpr float kWalkCastSpeed = 0.3f;
constexpr float kTurnRate = 5.0f;
// With a larger error than this the wizard turns on the spot. At 5 degrees an update, a 90 degree
// turn holds him for seven updates, and he moves on the eighth, when the error is 55.
constexpr float kWalkableTurn = 60.0f;

// Full health lasts about 333 frame units under water.
constexpr float kSeaDamage = 0.003f;
constexpr float kGravity = 0.02f;
// At 7 units of height per unit of depth, a body goes down by at most 11.34.
constexpr float kMaxSinkDepth = 1.62f;

constexpr float kCastPointDrop = 6.5f;
constexpr float kFlamePointDrop = 6.0f;

} // namespace

Wizard::Wizard() {
    Reset();
}

// Leaves the physics body and the animation alone; ResetWithNewBody and Respawn each deal with
// those. Spells start half charged, so none can be cast unforced until it has recharged to 1.
void Wizard::Reset() {
    heightAboveGround = 0.0f;
    heading = 0.0f;
    lockCount = 0;
    selectedSpell = kFlood;
    health = 1.0f;
    deferredAction = kStand;
    alive = true;
    fallSpeed = 0.0f;
    for (float& p : power) p = 0.5f;
    sinkDepth = 0.0f;
    castPending = false;
    inQuicksand = false;
    burning = false;
    sunkThisFrame = false;
    remoteControlled = false;
    drowned = false;
}

void Wizard::Init(int textureSwap_, const Vector3& start) {
    CreateBody(start);
    actions.SetFps(kAnimationFps);
    for (const ActionRow& row : kActionTable) {
        actions.AddAction(row.name, row.firstFrame, row.lastFrame, row.x, row.y);
        for (int to : row.next)
            if (to != kNone) actions.AddTransition(actions.actionCount - 1, to);
    }
    // Requested and current are both set, so the wizard starts out standing with no transition to
    // play.
    actions.SetRequested(kStand);
    actions.SetCurrent(kStand);
    // Without this mesh the wizard still works: ModelPoint falls back to the body's position as
    // the casting point.
    castPoint = actions.model ? actions.model->FindAnimMesh("CastPoint") : nullptr;
    if (!castPoint) ErrorBox("castpoint not found");
    textureSwap = textureSwap_;
}

// With no arena or physics the handle stays empty and Body() gives null, which the methods using
// the body check for.
void Wizard::CreateBody(const Vector3& start) {
    body = arena && arena->physics
               ? arena->physics->AddObject(start.x, start.y, start.z, kBodyRadius)
               : PhysicsHandle();
    PhysicsObject* b = Body();
    if (!b) return;
    b->MakeChildren(3);
    for (int i = 0; i < 3; ++i)
        b->children[i].SetPositionAndRadius(start.x, start.y + kChildHeights[i], start.z,
                                            kChildRadii[i]);
    // Has to come after the children are placed, since the root sphere is fitted around them.
    b->FitToChildren();
}

// Makes a new physics object, where Respawn moves the existing one and stops it.
void Wizard::ResetWithNewBody(const Vector3& start) {
    Reset();
    body = PhysicsHandle();
    CreateBody(start);
    actions.Reset();
}

void Wizard::Respawn(const Vector3& start) {
    Reset();
    if (PhysicsObject* b = Body()) {
        b->SetPosition(start);
        b->velocity = {0, 0, 0};
    }
    actions.Reset();
}

int Wizard::Side() const {
    return arena ? arena->SideOf(this) : -1;
}

void Wizard::Update() {
    if (alive) {
        // Cached for Move and for the look ahead in UpdateGround. They are taken before
        // UpdateState turns the wizard, so a step follows the heading he had at the start of the
        // update.
        sinHeading = std::sin(heading / kDegreesPerRadian);
        cosHeading = std::cos(heading / kDegreesPerRadian);
        UpdateState();
    }
    // Runs for the dead as well: a body goes on falling and settling on the ground.
    UpdateGround();
    const float frame = float(speedmod());
    for (int i = 0; i < kSpellCount; ++i) {
        power[i] += kRechargeRates[i] * frame;
        // Clamped to exactly 1, because Cast compares the charge with 1.0f for equality.
        if (power[i] > 1.0f) power[i] = 1.0f;
    }
    if (burning) UpdateFlames();
}

void Wizard::UpdateState() {
    const float frame = float(speedmod());
    // Quicksand slows the walk by the root of the depth, so a depth of 0.25 already halves the
    // speed.
    const float factor = 1.0f - std::sqrt(sinkDepth);
    WrapAngleInPlace(&heading);
    WrapAngleInPlace(&targetHeading);
    const float diff = AngleDiff(targetHeading, heading);
    headingError = diff;
    // The last step snaps to the target instead of overshooting: with a step of 5, a heading of 10
    // goes to 15, 20 and then 22 for a target of 22.
    const float step = frame * kTurnRate;
    if (diff > step)
        heading += step;
    else if (diff < -step)
        heading -= step;
    else
        heading = targetHeading;

    // Uses the error from before this update's turn.
    const bool facing = std::fabs(diff) < kWalkableTurn;
    switch (actions.current) {
    case kStandToWalk:
        if (facing) Move(factor * frame * kStartWalkSpeed);
        break;
    case kWalk:
        // No walking while 5 units or more above the ground.
        if (facing && heightAboveGround < 5.0f) Move(factor * frame * kWalkSpeed);
        break;
    case kWalkToStand:
        if (facing) Move(factor * frame * kStopWalkSpeed);
        break;
    case kCast:
        // The test is >= because the frame offset may pass 5 between two updates; castPending
        // makes the launch happen once per cast. It is false for a refused cast, whose gesture
        // plays without a spell.
        if (actions.frameOffset >= kCastLaunchFrame && castPending) ReleaseCast();
        break;
    case kWalkCast:
        // Casting on the move is not slowed by quicksand.
        if (facing) Move(frame * kWalkCastSpeed);
        if (actions.frameOffset >= kWalkCastLaunchFrame && castPending) ReleaseCast();
        break;
    default:
        break;
    }
}

// The counterpart of the lock taken in Cast. The action asked for during the gesture, kept in
// deferredAction, is requested only now.
void Wizard::ReleaseCast() {
    LaunchSpell();
    if (lockCount > 0) --lockCount;
    castPending = false;
    actions.SetRequested(deferredAction);
}

// Only nextPosition is moved. Walking also works the wizard out of quicksand a little: a step of
// 0.42 takes 0.00063 off the depth.
void Wizard::Move(float d) {
    if (PhysicsObject* b = Body()) {
        b->nextPosition.x += d * sinHeading;
        b->nextPosition.z += d * cosHeading;
    }
    if (sinkDepth > 0.0f) ReduceSink(d * 0.0015f);
}

void Wizard::UpdateGround() {
    PhysicsObject* b = Body();
    if (!b) return;
    const float frame = float(speedmod());
    Vector3& p = b->nextPosition;
    if (arena && arena->land) {
        const CHeightmap& ground = arena->land->heightmap;
        const float here = ground.GetHeight(p.x, p.z);
        // Looks one unit ahead and keeps the higher ground, so the feet don't cut into a rising
        // slope. Without land, groundHeight keeps its last value.
        const float ahead = ground.GetHeight(p.x + sinHeading, p.z + cosHeading);
        groundHeight = here > ahead ? here : ahead;
    }
    // The height of the body's position when its lowest point rests on the ground, lowered by the
    // sinking: a depth of 0.5 puts it 3.5 units down.
    const float standY = groundHeight - b->BottomOffset() - sinkDepth * 7.0f;
    // Water over the body's centre hurts slowly, with the ordinary death.
    if (arena && arena->sea && p.y <= arena->sea->GetHeight(p.x, p.z))
        Damage(frame * kSeaDamage, false);
    if (alive) {
        // SinkInQuicksand has to set the flag again for each update. Once it stops, the wizard
        // rises by 0.1 per frame unit, so a depth of 0.5 is gone after 5.
        if (!inQuicksand) ReduceSink(frame * 0.1f);
        inQuicksand = false;
    }
    // Speed is updated before height: from rest, with a frame of 1, he falls 0.02 and then 0.04.
    fallSpeed += frame * kGravity;
    p.y -= fallSpeed * frame;
    heightAboveGround = p.y - standY;
    b->damping = heightAboveGround < 2.0f ? 0.97f : 0.983f;
    if (heightAboveGround <= 0.0f) {
        p.y = standY;
        fallSpeed = 0.0f;
        heightAboveGround = 0.0f;
    }
    // Opens the next update to one more call of SinkInQuicksand.
    sunkThisFrame = false;
}

bool Wizard::Cast(const Vector3& target, bool forced) {
    if (!alive) return false;
    Vector3 hands;
    GetCastPoint(hands);
    const int now = actions.current;
    // A second cast is refused until the gesture is over, even a forced one.
    if (now == kCast || now == kWalkCast || castPending) return false;
    bool accepted = false;
    if (power[selectedSpell] == 1.0f || forced) {
        const Vector3 aim = {target.x - hands.x, target.y - hands.y, target.z - hands.z};
        float length = 0.0f;
        Vector3 angles;
        // Only the angle about the vertical is used: the wizard turns towards the target but does
        // not tilt.
        VecToAngles(aim, length, angles);
        // A target so far away that the aim overflows (a forced cast from the
        // network carries any finite point) has no direction: keep facing.
        if (std::isfinite(angles.y)) targetHeading = angles.y;
        // Until ReleaseCast takes this back, walking and stopping are only noted in deferredAction
        // and SetTargetHeading is ignored, so he goes on turning to face the target.
        ++lockCount;
        castPending = true;
        castTarget = target;
        accepted = true;
    }
    // The gesture plays either way; a refused cast runs out into standing
    // through the cast action's successors.
    deferredAction = now == kWalk || now == kStandToWalk ? kWalk : kStand;
    // Jumps straight into the gesture, also out of a walk, without playing the actions in between.
    actions.SetCurrent(kCast);
    return accepted;
}

void Wizard::LaunchSpell() {
    SpellLaunch launch;
    launch.spell = selectedSpell;
    launch.target = castTarget;
    // Read again here because the hands have moved since Cast took its aim.
    GetCastPoint(launch.castPoint);
    launch.caster = this;
    launch.opponent = opponent;
    if (arena) arena->LogEvent("cast %d %d", Side(), selectedSpell);
    // The charge is spent only when the arena accepts the launch.
    if (arena && arena->LaunchSpell(launch)) power[selectedSpell] = 0.0f;
}

void Wizard::StartWalking() {
    if (lockCount > 0)
        deferredAction = kWalk;
    else
        actions.SetRequested(kWalk);
}

void Wizard::StopWalking() {
    if (lockCount > 0)
        deferredAction = kStand;
    else
        actions.SetRequested(kStand);
}

void Wizard::SetTargetHeading(int degrees) {
    if (lockCount > 0 || castPending) return;
    // Catches the gesture of a refused cast, which takes no lock.
    if (actions.current == kCast || actions.current == kWalkCast) return;
    targetHeading = float(degrees);
}

void Wizard::Damage(float amount, bool drowning) {
    // Ignores the dead, so Die is reached once from here, and leaves a remote controlled wizard's
    // health alone.
    if (!(health > 0.0f) || remoteControlled) return;
    health -= amount;
    if (arena) arena->LogEvent("hit %d %.4f", Side(), health);
    if (health <= 0.0f) Die(drowning);
}

void Wizard::Heal(float amount) {
    // The dead cannot be healed.
    if (!(health > 0.0f) || health == 1.0f) return;
    health += amount;
    if (health > 1.0f) health = 1.0f;
}

void Wizard::Die(bool drowning) {
    // The action is requested before the lock is taken below; the other way round, the request
    // would always end up in deferredAction. The lock then keeps later walk requests from
    // replacing the death.
    if (drowning)
        RequestDrown();
    else
        RequestDead();
    alive = false;
    ++lockCount;
    drowned = drowning;
    health = 0.0f;
    if (arena) arena->LogEvent("death %d %d", Side(), drowning ? 1 : 0);
}

void Wizard::RequestDead() {
    if (lockCount > 0)
        deferredAction = kDead;
    else
        actions.SetRequested(kDead);
}

void Wizard::RequestDrown() {
    if (lockCount > 0) {
        deferredAction = kDrown;
        return;
    }
    actions.SetRequested(kDrown);
    // Drowning cuts in at once, whereas RequestDead leaves the animation to reach its goal by way
    // of the die action.
    actions.SetCurrent(kDrown);
}

void Wizard::SinkInQuicksand(float amount) {
    // Counts once between two runs of UpdateGround, so several calls in one update don't add up.
    if (sunkThisFrame) return;
    sunkThisFrame = true;
    inQuicksand = true;
    sinkDepth += amount;
    // Damage grows with depth: at 0.5 and a frame of 1 it takes 0.001. At a depth of 1, the 10
    // below is more than any health, and the wizard drowns.
    Damage(sinkDepth * float(speedmod()) * 0.002f, true);
    if (sinkDepth >= 1.0f) Damage(10.0f, true);
    if (sinkDepth >= kMaxSinkDepth) sinkDepth = kMaxSinkDepth;
}

void Wizard::ReduceSink(float amount) {
    sinkDepth -= amount;
    // Keeps the square root in UpdateState defined.
    if (sinkDepth < 0.0f) sinkDepth = 0.0f;
}

void Wizard::StartBurning() {
    if (burning) return;
    // Two flames sit on the first animated mesh and one on the second.
    static constexpr int kFlameMeshes[kFlameCount] = {0, 0, 1};
    burning = true;
    const B3D* model = actions.model;
    for (int i = 0; i < kFlameCount; ++i) {
        FlameSlot& flame = flames[i];
        flame.mesh = kFlameMeshes[i];
        const bool hasMesh = model && flame.mesh < model->animMeshCount;
        // Where a flame sits is the picture's; how long it burns is the duel's.
        flame.vertex = EffectRandomInt(hasMesh ? model->animMeshes[flame.mesh].vertexCount : 0);
        flame.active = true;
        const Vector3 q = FlamePoint(flame.mesh, flame.vertex);
        flame.fire = new ParticleFire(q.x, q.y, q.z, 100.0f, true);
        if (flame.fire) flame.fire->lift = 0.015f;
        // In frame units: a roll of 10 burns for 470.
        flame.timeLeft = RandomInt(100) * 7 + 400;
    }
    UpdateFlames();
}

void Wizard::UpdateFlames() {
    // A flame goes out on the update after its time has run out, and counts
    // as out from the update after that.
    int out = 0;
    for (FlameSlot& flame : flames) {
        if (flame.active && flame.timeLeft > 0.0) {
            if (flame.fire) flame.fire->emitterPosition = FlamePoint(flame.mesh, flame.vertex);
            // With 1.5 left and frames of 1, two updates run the time out, the third stops the
            // fire and the fourth counts it as out. Burning ends in the update that finds all the
            // flames out.
            flame.timeLeft -= speedmod();
        } else if (flame.active) {
            flame.active = false;
            if (flame.fire) flame.fire->StopEmitting();
            // The manager deletes the system once its particles are gone.
            flame.fire = nullptr;
        } else {
            ++out;
        }
    }
    if (out == kFlameCount) burning = false;
}

// Drops the pointers without calling the particle systems, unlike UpdateFlames, which stops each
// one first.
void Wizard::ForgetFlames() {
    for (FlameSlot& flame : flames) {
        flame.active = false;
        flame.fire = nullptr;
        flame.timeLeft = 0.0;
    }
    burning = false;
}

// Always writes out, with the body's position when it returns false, so both callers can ignore
// the result.
bool Wizard::ModelPoint(const AnimMesh* mesh, int vertex, float drop, Vector3& out) const {
    const PhysicsObject* b = Body();
    const Vector3 base = b ? b->nextPosition : Vector3{0, 0, 0};
    out = base;
    const int frame = actions.actions[actions.current].firstFrame + actions.frameOffset;
    // A model from a file may lack the frame or the vertex; the point is
    // then the body's own.
    if (!mesh || frame < 0 || frame >= mesh->frameCount || vertex < 0 ||
        vertex >= mesh->vertexCount)
        return false;
    const float* v = &mesh->frames[frame].positions[size_t(vertex) * 3];
    // Taken from heading directly, since the cached sine and cosine are refreshed only by Update
    // and only while alive.
    const float a = heading / kDegreesPerRadian;
    // The same turn about the vertical as glRotatef makes in Draw: at a heading of 90, a model
    // point one unit along z comes out one unit along x.
    out.x = base.x + std::cos(a) * v[0] + std::sin(a) * v[2];
    out.y = base.y + v[1] - drop;
    out.z = base.z - std::sin(a) * v[0] + std::cos(a) * v[2];
    return true;
}

void Wizard::GetCastPoint(Vector3& out) {
    ModelPoint(castPoint, 0, kCastPointDrop, out);
}

Vector3 Wizard::FlamePoint(int mesh, int vertex) const {
    const B3D* model = actions.model;
    const AnimMesh* m =
        model && mesh >= 0 && mesh < model->animMeshCount ? &model->animMeshes[mesh] : nullptr;
    Vector3 out;
    ModelPoint(m, vertex, kFlamePointDrop, out);
    return out;
}

float Wizard::FeetHeight() const {
    const PhysicsObject* b = Body();
    return b ? b->LowestPoint() : 0.0f;
}

void Wizard::Draw() {
    const PhysicsObject* b = Body();
    B3D* model = actions.model;
    if (!b || !model) return;
    // The same swap is made again at the end, so the model's texture table is left as it was
    // found.
    model->SwapTextures(0, textureSwap);
    {
        // The inner block ends the saved lighting state before the textures are swapped back.
        ScopedAttribs lighting(GL_LIGHTING_BIT);
        const GLfloat ambient[] = {0.4f, 0.4f, 0.4f, 1.0f};
        glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
        glPushMatrix();
        // The model stands at the height of the body's lowest point, not of its centre.
        glTranslatef(b->position.x, FeetHeight(), b->position.z);
        glRotatef(heading, 0.0f, 1.0f, 0.0f);
        actions.AdvanceAndDraw();
        glPopMatrix();
    }
    model->SwapTextures(0, textureSwap);
}
