/*
 * Paints a patch on the terrain and sinks the wizards standing in it. Each update advances the
 * clock, turns it into a stamp index for the land, then measures both wizards against the patch's
 * radius. Slot i of wizards, sinking and bubbleSounds belongs to one wizard, the caster at 0 and
 * the opponent at 1.
 */
#include "spells/quicksand_spell.h"

#include "math/frame_time.h"
#include "models/arena.h"
#include "models/wizard.h"
#include "particles/particle_explosion.h"
#include "spells/hazard.h"
#include "spells/spells_local.h"
#include "world/land.h"

#include <cmath>

namespace {

constexpr float kDustSpeed = 0.4f;
constexpr int kDustParticles = 250;
constexpr Colour4 kDustColour = {0.6f, 0.6f, 0.2f, 0.5f};

} // namespace

QuicksandSpell::QuicksandSpell(Arena& arena_, const Vector3& target, Wizard* caster,
                               Wizard* opponent)
    : arena(arena_), centre(target), wizards{caster, opponent} {
    if (!CLand::CanStampQuicksand(centre.x, centre.y, centre.z))
        active = false;
    else
        arena.ReportHazard(kHazardQuicksand, centre);
    for (Sound& bubbles : bubbleSounds) CopySound(arena, &DuelSounds::waterBubbles, bubbles);
    // The dust marks the cast even where no patch can form.
    new ParticleExplosion(centre.x, centre.y, centre.z, kDustSpeed, kDustParticles, arena.land,
                          kDustColour, true);
    bubbleSounds[1].Play();
}

QuicksandSpell::~QuicksandSpell() {
    // A wizard still inside when the spell ends has its loop running.
    for (Sound& bubbles : bubbleSounds) bubbles.Stop();
}

int QuicksandSpell::StampIndex(double clock) {
    // Truncation toward zero keeps index 0 from clock 90 to 99.
    if (clock < kFormed) return int(9.0 - clock / 10.0);
    if (clock <= kFading) return 0;
    // Clock 1950 gives 5; 2000 and a little over gives 10.
    return int((clock - kFading) / 10.0);
}

void QuicksandSpell::update() {
    clock += speedmod();
    stampResult = arena.land
                      ? arena.land->StampQuicksand(centre.x, centre.y, centre.z, StampIndex(clock))
                      : -1;
    if (stampResult != -1) arena.ReportHazard(kHazardQuicksand, centre);
    for (int i = 0; i < 2; ++i) {
        const PhysicsObject* body = wizards[i] ? wizards[i]->Body() : nullptr;
        if (!body) continue;
        const float dx = body->position.x - centre.x;
        const float dz = body->position.z - centre.z;
        // Height is left out, so a wizard above the patch counts as inside. One 12 by 16 units
        // away is at exactly 20 and already outside.
        if (std::sqrt(dx * dx + dz * dz) < kRadius) {
            // Starts the loop on entry only; without the flag it would be started anew on each
            // update spent inside.
            if (!sinking[i]) {
                bubbleSounds[i].PlayLooping();
                sinking[i] = true;
            }
            wizards[i]->SinkInQuicksand(kSinkRate * float(speedmod()));
        } else {
            if (sinking[i]) bubbleSounds[i].Stop();
            sinking[i] = false;
        }
    }
    if (clock > kEnd) active = false;
}
