/*
 * Keeps the live spells packed in places 0 to count - 1, so that each loop can run without testing
 * for gaps.
 */
#include "spells/spell_manager.h"

#include "spells/spell.h"

SpellManager::~SpellManager() {
    Clear();
}

void SpellManager::Add(Spell* spell) {
    if (!spell) return;
    if (count >= kMaxSpells) {
        spell->destroy();
        return;
    }
    spells[count++] = spell;
}

void SpellManager::Update() {
    for (int32_t i = 0; i < count; ++i) spells[i]->update();
    for (int32_t i = 0; i < count; ++i) {
        if (spells[i]->active) continue;
        spells[i]->destroy();
        --count;
        // When the finished spell was itself the last, i equals count here and the next line
        // empties its place.
        spells[i] = spells[count];
        spells[count] = nullptr;
    }
}

void SpellManager::Render() {
    for (int32_t i = 0; i < count; ++i) spells[i]->render();
}

void SpellManager::Clear() {
    while (count > 0) {
        Spell* spell = spells[--count];
        spells[count] = nullptr;
        spell->destroy();
    }
}
