// A wizard's cast through the arena's launcher and the spell table: each
// index makes its own spell, which spends that power and no other.
#include "models/wizard.h"
#include "spells/fireball_spell.h"
#include "spells/flood_spell.h"
#include "spells/quicksand_spell.h"
#include "spells/tornado_spell.h"
#include "support/spell_arena.h"

#include <gtest/gtest.h>

namespace {

// Adds nothing to the arena fixture but a name for the tests. The test casts through CastNow, then
// looks at the newest spell in the manager and at the caster's powers.
class SpellLaunchTest : public SpellArenaTest {};

} // namespace

TEST_F(SpellLaunchTest, EachIndexMakesItsSpellAndSpendsOnlyItsPower) {
    Stand(*wizards[0], -60.0f, -60.0f);
    Stand(*wizards[1], -60.0f, 0.0f);
    const Vector3 target = OnGround(-60.0f, -20.0f);
    for (int spell = 0; spell < kSpellCount; ++spell) {
        SCOPED_TRACE(spell);
        Wizard& w = *wizards[0];
        // A value between empty and full shows both a power that was wrongly spent and one that
        // was wrongly refilled.
        for (float& p : w.power) p = 0.6f;
        ASSERT_TRUE(CastNow(w, spell, target));
        Spell* made = spells->spells[spells->count - 1];
        // The order is that of the spell indices, 0 to 3, and has to change along with them.
        const bool right[kSpellCount] = {dynamic_cast<QuicksandSpell*>(made) != nullptr,
                                         dynamic_cast<TornadoSpell*>(made) != nullptr,
                                         dynamic_cast<FireballSpell*>(made) != nullptr,
                                         dynamic_cast<FloodSpell*>(made) != nullptr};
        EXPECT_TRUE(right[spell]);
        for (int other = 0; other < kSpellCount; ++other) {
            // The cast power drops to 0 and the others stay at 0.6, then all gain one step of
            // their own recharge.
            const float expected = (other == spell ? 0.0f : 0.6f) + kRechargeRates[other];
            EXPECT_FLOAT_EQ(w.power[other], expected) << other;
        }
        spells->Clear();
    }
}
