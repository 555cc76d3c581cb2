/*
 * Drives the flood from one clock: update compares its value before and after each step to find
 * which events fall due, from the fade-in to the sea's return. The constructor makes the rain,
 * plays the thunder and gives the warning. The destructor resets the sea and silences the rain at
 * whatever point the spell ends.
 */
#include "spells/flood_spell.h"

#include "math/frame_time.h"
#include "models/arena.h"
#include "particles/particle_rain.h"
#include "spells/hazard.h"
#include "spells/spells_local.h"
#include "world/island_layout.h"
#include "world/sea.h"

namespace {

constexpr float kDropsPerSecond = 250.0f;

} // namespace

FloodSpell::FloodSpell(Arena& arena_) : arena(arena_) {
    rain = new ParticleRain(kDropsPerSecond);
    CopySound(arena, &DuelSounds::thunder, thunderSound);
    CopySound(arena, &DuelSounds::rainLoop, rainSound);
    CopySound(arena, &DuelSounds::ocean, seaSound);
    thunderSound.Play();
    arena.ReportHazard(kHazardFlood, {0, 0, 0});
}

FloodSpell::~FloodSpell() {
    if (arena.sea) arena.sea->SetLevel(kSeaLevel);
    rainSound.Stop();
    // Only a flood cut short still holds its rain.
    if (rain) rain->StopEmitting();
}

void FloodSpell::update() {
    const double previous = clock;
    clock += speedmod();
    if (previous == 0.0) {
        // Muted before it starts, so that the rain fades in from silence.
        rainSound.SetVolume(0.0f);
        rainSound.PlayLooping();
    }
    if (clock < kRainFadeIn) rainSound.SetVolume(float(clock / kRainFadeIn));
    if (Passes(previous, clock, kRise)) {
        if (arena.sea) arena.sea->MoveLevelTo(kFloodLevel);
        seaSound.Play();
    }
    if (Passes(previous, clock, kRainStops) && rain) {
        // The drops already falling still land; the manager ends the rain.
        rain->StopEmitting();
        // Keeps the destructor from stopping it a second time.
        rain = nullptr;
    }
    // Falls evenly over 250 centiseconds: at clock 2075 the volume is 1 - 125 / 250 = 0.5.
    if (clock > kRainFadeOut && clock < kRainSilent)
        rainSound.SetVolume(float(1.0 - (clock - kRainFadeOut) / (kRainSilent - kRainFadeOut)));
    if (Passes(previous, clock, kRainSilent)) rainSound.Stop();
    if (Passes(previous, clock, kFall)) {
        if (arena.sea) arena.sea->MoveLevelTo(kSeaLevel);
        seaSound.Play();
    }
    if (Passes(previous, clock, kEnd)) active = false;
}
