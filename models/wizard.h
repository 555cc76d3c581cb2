// One duelling wizard: a three-sphere body standing on the island, the
// animated model its actions play, the facing it turns toward, its health
// and the power of its four spells, and the cast that becomes a spell at the
// launch frame of its gesture. Players only ask; the wizard decides.
#pragma once

#include "math/vector.h"
#include "models/action_manager.h"
#include "physics/physics_system.h"

#include <cstdint>

class AnimMesh;
class Arena;
class ParticleFire;

// The spell indices the wizard's power and selection use, and the network
// and the HUD share.
enum SpellIndex { kQuicksand = 0, kTornado = 1, kFireball = 2, kFlood = 3, kSpellCount = 4 };

// Power gained per centisecond, by spell index.
constexpr float kRechargeRates[kSpellCount] = {0.003f, 0.0005f, 0.04f, 0.00021f};

// One fire riding on a vertex of one of the model's animated meshes.
struct FlameSlot {
    int32_t vertex = 0;
    int32_t mesh = 0;
    ParticleFire* fire = nullptr; // owned by the particle manager
    double timeLeft = 0.0;        // frame units
    bool active = false;
};

class Wizard {
public:
    // The action table's indices.
    enum Action {
        kStand = 0,
        kStandToWalk = 1,
        kWalk = 2,
        kWalkToStand = 3,
        kCast = 4,
        kDie = 5,
        kDead = 6,
        kDrown = 7,
        kDrowned = 8,
        kWalkCast = 9,
    };
    static constexpr int kFlameCount = 3;

    Wizard();
    virtual ~Wizard() = default;

    // Standing, alive, at half power; the target heading is kept.
    void Reset();
    // The owner has set `arena` and the model in `actions` first. Makes the
    // body, the action table and finds the hands' mesh.
    void Init(int textureSwap, const Vector3& start);
    // In the arena's physics; the null handle when its pool is full.
    void CreateBody(const Vector3& start);
    // A new duel: the physics world was emptied, so the old body is gone.
    void ResetWithNewBody(const Vector3& start);
    // The next bout for a wizard that died: the same body, moved back.
    void Respawn(const Vector3& start);
    // Once per duel update, after the players.
    void Update();
    // Once per drawn view.
    void Draw();

    // The caller sets selectedSpell first. The gesture plays whether or not
    // the cast is accepted; a cast needs full power unless forced.
    bool Cast(const Vector3& target, bool forced);
    void StartWalking();
    void StopWalking();
    // Ignored while casting or locked; the network player sets
    // `targetHeading` itself.
    void SetTargetHeading(int degrees);

    void Damage(float amount, bool drowning);
    // Capped at 1; nothing for a dead or full wizard.
    void Heal(float amount);
    void Die(bool drowning);
    void RequestDead();
    void RequestDrown();
    // At most once per update; a depth of 1 kills by drowning.
    void SinkInQuicksand(float amount);
    void ReduceSink(float amount);
    // A fireball hit: three flames on random points of the body.
    void StartBurning();
    // The particle manager was cleared: the flames' systems are gone.
    void ForgetFlames();

    // World position of the hands in the current animation frame.
    void GetCastPoint(Vector3& out);
    // The body's lowest point, where the model stands.
    float FeetHeight() const;
    // Null for a wizard without a body (its pool was full).
    PhysicsObject* Body() const { return body.Object(); }
    // 0 or 1 in the duel; -1 outside one.
    int Side() const;

    PhysicsHandle body;
    float fallSpeed = 0.0f; // negative while rising
    bool remoteControlled = false;
    int32_t deferredAction = kStand;
    float groundHeight = 0.0f;
    float sinkDepth = 0.0f;
    bool inQuicksand = false;
    bool drowned = false;
    float heading = 0.0f; // degrees, 0 faces +z, 90 faces +x
    float headingError = 0.0f;
    float targetHeading = 0.0f;
    float sinHeading = 0.0f, cosHeading = 1.0f;
    bool sunkThisFrame = false;
    bool burning = false;
    FlameSlot flames[kFlameCount];
    float health = 1.0f;
    int32_t selectedSpell = kFlood;
    ActionManager actions;
    int32_t textureSwap = 0;
    AnimMesh* castPoint = nullptr;
    float power[kSpellCount] = {0.5f, 0.5f, 0.5f, 0.5f};
    Vector3 castTarget = {0, 0, 0};
    bool castPending = false;
    bool alive = true;
    int32_t lockCount = 0;
    float heightAboveGround = 0.0f;
    Wizard* opponent = nullptr;
    // The duel this wizard stands in; set by the duel.
    Arena* arena = nullptr;

private:
    void UpdateState();
    void UpdateGround();
    void UpdateFlames();
    void Move(float d);
    void ReleaseCast();
    void LaunchSpell();
    // A vertex of an animated mesh in the current frame, placed in the world
    // like the model, `drop` below its height.
    bool ModelPoint(const AnimMesh* mesh, int vertex, float drop, Vector3& out) const;
    Vector3 FlamePoint(int mesh, int vertex) const;
};
