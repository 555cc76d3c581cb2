// Bouts and scores: a death ends the bout, and after a pause of five
// seconds the next one starts. A duel has no final end.
#include "game/main_gm.h"

#include "math/frame_time.h"
#include "particles/particle_manager.h"
#include "world/island_layout.h"
#include "world/sea.h"

namespace {
// The pause between a death and the next bout, in centiseconds.
constexpr double kBoutPause = 500.0;
// What a wizard that survives a bout gets back.
constexpr float kSurvivorHeal = 0.3333f;
} // namespace

void mainGM_c::EndBoutWhenAWizardDies() {
    if (boutEnding) {
        boutTimer -= speedmod();
        if (boutTimer < 0.0) NewBout();
        return;
    }
    bool anyDead = false;
    for (int i = 0; i < 2; ++i) {
        if (wizards[i].alive) continue;
        scores[1 - i] += 1;
        anyDead = true;
    }
    if (!anyDead) return;
    if (sea) sea->MoveLevelTo(kSeaLevel);
    boutEnding = true;
    boutTimer = kBoutPause;
    arena.LogEvent("bout %d %d", scores[0], scores[1]);
}

void mainGM_c::NewBout() {
    boutEnding = false;
    ClearEffects();
    for (int i = 0; i < 2; ++i) {
        if (wizards[i].alive)
            wizards[i].Heal(kSurvivorHeal);
        else
            wizards[i].Respawn(startPositions[i]);
    }
}

void mainGM_c::ClearEffects() {
    spells.Clear();
    particleManager.Clear();
    // Their fire systems went with the particles.
    for (Wizard& wizard : wizards) wizard.ForgetFlames();
}
