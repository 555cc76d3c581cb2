// The spell each index makes: one row per spell, in the order of the
// wizard's spell indices. Adding a spell is its class and its row.
#pragma once

#include "models/arena.h"
#include "models/wizard.h"

class Spell;
class SpellManager;

// Makes the spell with what its constructor takes from the launch.
using SpellMaker = Spell* (*)(const SpellLaunch& launch);

struct SpellKind {
    const char* element;
    SpellMaker make; // null: the index makes no spell
};

extern const SpellKind kSpellTable[kSpellCount];

// The arena's launcher: makes the spell of the launch's index and hands it
// to the manager. True when the spell was active after its construction, so
// that its caster's power for it is spent, also when the manager's table was
// full and the spell had to go at once.
bool LaunchSpellFromTable(SpellManager& manager, const SpellLaunch& launch);
// The second half of it: hands a newly made spell to the manager and answers
// whether it was active.
bool AddLaunchedSpell(SpellManager& manager, Spell* spell);
