// Owns every live spell of the duel in a fixed table: updates, draws and
// destroys them, finished ones by swap-remove.
#pragma once

#include <cstdint>

class Spell;

constexpr int kMaxSpells = 256;

class SpellManager {
public:
    SpellManager() = default;
    SpellManager(const SpellManager&) = delete;
    SpellManager& operator=(const SpellManager&) = delete;
    virtual ~SpellManager();

    // Takes ownership; with the table full the spell is destroyed at once.
    void Add(Spell* spell);
    // Every spell's update in place order, then finished spells are destroyed
    // and the last spell moves into each freed place, to be looked at again
    // on the next Update.
    void Update();
    void Render();
    // Destroys every spell: a duel's start and a new bout.
    void Clear();

    Spell* spells[kMaxSpells] = {};
    int32_t count = 0;
};
