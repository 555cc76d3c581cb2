#include "spells/spell_table.h"

#include "spells/spell.h"
#include "spells/spell_manager.h"

// The four spells' classes come next; until then no index makes a spell,
// and a cast plays its gesture and keeps its power.
const SpellKind kSpellTable[kSpellCount] = {
    {"earth", nullptr}, // quicksand: target, caster, opponent
    {"air", nullptr},   // tornado: target, caster, opponent
    {"fire", nullptr},  // fireball: target, cast point, caster, opponent
    {"water", nullptr}, // flood
};

bool LaunchSpellFromTable(SpellManager& manager, const SpellLaunch& launch) {
    if (launch.spell < 0 || launch.spell >= kSpellCount) return false;
    const SpellMaker make = kSpellTable[launch.spell].make;
    return make ? AddLaunchedSpell(manager, make(launch)) : false;
}

bool AddLaunchedSpell(SpellManager& manager, Spell* spell) {
    if (!spell) return false;
    // Read before Add: a full table destroys the spell there.
    const bool active = spell->active;
    manager.Add(spell);
    return active;
}
