/*
 * Turns a launch's spell index into a running spell. The index picks a row, the row's maker
 * reaches the arena through the caster and constructs the spell, and AddLaunchedSpell passes it to
 * the manager. The answer is false for an index out of range, a row without a maker, a launch
 * without an arena and a spell inactive from its construction.
 */
#include "spells/spell_table.h"

#include "spells/fireball_spell.h"
#include "spells/flood_spell.h"
#include "spells/quicksand_spell.h"
#include "spells/spell.h"
#include "spells/spell_manager.h"
#include "spells/tornado_spell.h"

namespace {

// Every spell reaches the duel through its caster's arena; a launch without
// one makes nothing.
Arena* ArenaOf(const SpellLaunch& launch) {
    return launch.caster ? launch.caster->arena : nullptr;
}

Spell* MakeQuicksand(const SpellLaunch& launch) {
    Arena* arena = ArenaOf(launch);
    return arena ? new QuicksandSpell(*arena, launch.target, launch.caster, launch.opponent)
                 : nullptr;
}

Spell* MakeTornado(const SpellLaunch& launch) {
    Arena* arena = ArenaOf(launch);
    return arena ? new TornadoSpell(*arena, launch.target, launch.caster, launch.opponent)
                 : nullptr;
}

Spell* MakeFireball(const SpellLaunch& launch) {
    Arena* arena = ArenaOf(launch);
    return arena ? new FireballSpell(*arena, launch.target, launch.castPoint, launch.caster,
                                     launch.opponent)
                 : nullptr;
}

Spell* MakeFlood(const SpellLaunch& launch) {
    Arena* arena = ArenaOf(launch);
    // The flood acts on the whole arena, so neither the target nor the wizards are passed on.
    return arena ? new FloodSpell(*arena) : nullptr;
}

} // namespace

const SpellKind kSpellTable[kSpellCount] = {
    {"earth", MakeQuicksand},
    {"air", MakeTornado},
    {"fire", MakeFireball},
    {"water", MakeFlood},
};

bool LaunchSpellFromTable(SpellManager& manager, const SpellLaunch& launch) {
    // Checked first, since the index goes straight into the table below.
    if (launch.spell < 0 || launch.spell >= kSpellCount) return false;
    const SpellMaker make = kSpellTable[launch.spell].make;
    return make ? AddLaunchedSpell(manager, make(launch)) : false;
}

bool AddLaunchedSpell(SpellManager& manager, Spell* spell) {
    if (!spell) return false;
    // Read before Add: a full table destroys the spell there.
    const bool active = spell->active;
    // An inactive spell is handed over too: the manager then owns it and destroys it at the next
    // Update.
    manager.Add(spell);
    return active;
}
