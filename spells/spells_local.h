// What the spells share inside this folder: their sound instances taken from
// the duel's loaded effects, and the moment a timeline passes a time.
#pragma once

#include "media/sound.h"
#include "models/arena.h"

// Makes `instance` play the duel's effect `which`; without the duel's
// sounds (or with a null handle) the instance stays silent.
inline void CopySound(const Arena& arena, SoundHandle DuelSounds::*which, Sound& instance) {
    if (arena.sounds) (arena.sounds->*which).CopyHandle(instance);
}

// An event at `time` belongs to the one update whose clock passes it.
inline bool Passes(double previous, double clock, double time) {
    return previous <= time && clock > time;
}
