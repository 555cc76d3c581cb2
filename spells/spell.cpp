/*
 * Storage for all spells comes from one static pool whose equal places each fit the largest listed
 * class.
 */
#include "spells/spell.h"

#include "math/slot_pool.h"
#include "spells/fireball_spell.h"
#include "spells/flood_spell.h"
#include "spells/quicksand_spell.h"
#include "spells/spell_manager.h"
#include "spells/tornado_spell.h"

#include <algorithm>

namespace {

// A larger spell class missing from this list would get null from new.
constexpr size_t kLargestSpell = std::max(
    {sizeof(FireballSpell), sizeof(FloodSpell), sizeof(QuicksandSpell), sizeof(TornadoSpell)});
SlotPool<kLargestSpell, kMaxSpells + 1> pool;

} // namespace

// Being noexcept makes the new expression check for null and skip the constructor.
void* Spell::operator new(size_t size) noexcept {
    return pool.Take(size);
}

void Spell::operator delete(void* p) noexcept {
    pool.Give(p);
}

int Spell::PooledCount() {
    return pool.InUse();
}
