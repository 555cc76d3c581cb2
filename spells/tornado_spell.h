// The air spell: a whirlwind raised at the clicked point that wanders over
// the island for eight seconds, growing stronger, and lifts, spins and draws
// in every wizard within 100 units, the caster too; then it dies away in two
// seconds. Deep water ends it at once. While it blows the sea runs higher.
#pragma once

#include "math/vector.h"
#include "media/sound.h"
#include "spells/spell.h"

class Arena;
class ParticleTornado;
class Wizard;

class TornadoSpell : public Spell {
public:
    static constexpr double kCalm = 50.0;      // stands still and fades the wind in until here
    static constexpr double kBuilds = 150.0;   // pulls from here, strength rising...
    static constexpr double kFull = 350.0;     // ...to full here
    static constexpr double kDiesAway = 800.0; // no pull, no movement from here
    static constexpr double kEnd = 1000.0;
    static constexpr double kCollapsed = 2801.0; // the clock after deep water
    static constexpr double kWanderTurn = 400.0; // a new wander direction this often
    static constexpr float kReach = 100.0f;
    static constexpr float kDeepWater = 8.0f; // ground this far under the surface ends it
    static constexpr float kRoughSea = 1.8f;  // the duel's wave amplitude while it blows

    TornadoSpell(Arena& arena, const Vector3& target, Wizard* caster, Wizard* opponent);
    // The sea calms again, whatever another tornado still stirs.
    ~TornadoSpell() override;

    void update() override;

    // One wizard caught at strength k (0 to 1): lifted, pulled out of
    // quicksand, spun and drawn in, unless it is `kReach` or more away.
    void Pull(Wizard& wizard, float k);

    Arena& arena;
    ParticleTornado* funnel = nullptr; // the particle manager's; null once let go
    double clock = 0.0;
    double wanderCountdown = 50.0;
    float wanderX = 0.0f, wanderZ = 0.0f; // units per centisecond
    Vector3 position;                     // the foot, on the ground
    Sound windSound;
    Wizard* caster;
    Wizard* opponent;

private:
    void Wander();
    void Blow(double previous);
    void DieAway(double previous);
};
