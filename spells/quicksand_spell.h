// The earth spell: a round patch of ground at the clicked point turns to
// quicksand for twenty seconds. Every wizard standing within 20 units of its
// centre, the caster too, sinks, takes damage that grows with its depth and
// drowns once it is a full unit deep (models/wizard.h).
#pragma once

#include "math/vector.h"
#include "media/sound.h"
#include "spells/spell.h"

#include <cstdint>

class Arena;
class Wizard;

class QuicksandSpell : public Spell {
public:
    static constexpr float kRadius = 20.0f;
    static constexpr float kSinkRate = 0.0027f; // depth per centisecond
    static constexpr double kFormed = 99.0;     // the patch has darkened fully
    static constexpr double kFading = 1900.0;
    static constexpr double kEnd = 2000.0;

    // Aimed outside the ground's paintable square it fizzles: inactive at
    // once, with its dust burst, so the caster keeps its power.
    QuicksandSpell(Arena& arena, const Vector3& target, Wizard* caster, Wizard* opponent);
    ~QuicksandSpell() override;

    void update() override;

    // Which of the terrain's ten quicksand stamps (0 the most opaque) the
    // patch shows at `clock`: 9 down to 0 as it forms, 0, then up past 9 as
    // it fades. The terrain refuses the index 10 of the last two updates,
    // so the patch is gone a moment before the spell ends.
    static int StampIndex(double clock);

    Arena& arena;
    Vector3 centre;
    double clock = 0.0;
    int32_t stampResult = -1; // the last stamp's slot, -1 when refused
    Wizard* wizards[2];       // the caster, then the opponent
    bool sinking[2] = {false, false};
    Sound bubbleSounds[2];
};
