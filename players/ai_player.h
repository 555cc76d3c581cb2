// The computer opponent: it wanders, closes in or heads for high ground by
// mood, walks to one goal at a time (a more urgent goal replaces a lesser
// one, and a goal fades with age), keeps out of the sea and out of the zones
// spells warn it of, and casts the first full spell whose range fits. One
// number, the skill, sets how often it decides, how soon it casts again, how
// well it aims and how often it notices quicksand.
#pragma once

#include "math/vector.h"
#include "players/vesk_player.h"
#include "world/island_layout.h"

#include <cstdint>

// A point on the ground plane: only x and z matter to the computer's paths.
struct GroundPoint {
    float x, z;
};

// A zone the computer keeps its path out of until the end of its next update.
class Hazard {
public:
    virtual ~Hazard() = default;

    float radius = 0.0f;
    Vector3 centre = {0, 0, 0}; // only x and z are used
    float weight = 0.0f;        // the danger it counts as
};

class AIPlayer : public VeskPlayer {
public:
    static constexpr int kHazardSlots = 32;
    // The last slot is never filled.
    static constexpr int kMaxHazards = kHazardSlots - 1;
    static constexpr int kHighGroundCount = ::kHighGroundCount;
    static constexpr float kMinSkill = 0.1f;

    enum Mood : int32_t { kWander = 0, kApproach = 1, kSeekHighGround = 2 };

    AIPlayer() = default;

    // Below the floor (or not a number) counts as the floor.
    void SetSkill(float value);
    void update() override;
    int32_t kind() override { return kComputer; }
    // From the duel, for each hazard a spell reports; ignored while a wizard
    // is dead.
    void ReportHazard(int type, const Vector3& position);

    bool active = false;
    float skill = 1.0f;
    float castTimer = 100.0f; // centiseconds until a cast may be tried
    float castInterval = 100.0f;
    double decisionTimer = 0.0;
    GroundPoint goal = {0, 0};
    float goalRadius = 0.0f;
    float goalPriority = 0.0f; // 0: no goal pursued
    GroundPoint goalDirection = {1, 0};
    float goalYaw = 0.0f;
    float goalDistance = 0.0f;
    float goalAge = 0.0f;
    GroundPoint lastPosition = {0, 0};
    // The island's places that stay dry in a flood.
    GroundPoint highGround[kHighGroundCount] = {{kHighGround[0][0], kHighGround[0][1]},
                                                {kHighGround[1][0], kHighGround[1][1]},
                                                {kHighGround[2][0], kHighGround[2][1]}};
    float probeDistance = 20.0f;
    Hazard hazards[kHazardSlots];
    int32_t hazardCount = 0;
    double moodTimer = 0.0;
    int32_t mood = kWander;

private:
    // Replaces the goal only with a more urgent one.
    void SetGoal(float x, float z, float radius, float priority);
    void SeekHighGround(float priority);
    // Heads the wizard for the goal, ages the goal and drops it when reached
    // or when the wizard has stopped moving.
    void Steer();
    // Turns the goal aside when the way ahead runs into water or a zone.
    void AvoidDanger();
    // The weight of what lies ahead along a unit direction: 1 for water, a
    // zone's weight, or 0.
    float DangerAlong(GroundPoint dir) const;
    // True when a cast was asked for, whether or not the wizard took it.
    bool TryCast();
    void StoreHazard(const Vector3& centre, float radius, float weight);
    // Index of the high ground nearest to a point; the first of equals.
    int NearestHighGround(float x, float z) const;
    GroundPoint Position() const;
};
