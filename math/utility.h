// Small numeric helpers: the game's random integers, its two float roundings
// and the byte-to-wide copy used for file names handed to the music player.
#pragma once

#include <cstdint>

// An integer in [0, n - 1] from the duel's own stream (math/random_generator.h);
// 0 for n = 0.
int RandomInt(int n);
// Truncates, then rounds up only when the fraction is above one half:
// exact halves go down, negatives go toward zero.
int RoundFloat(float x);
// The ceiling for x >= 0.
int CeilFloat(float x);
// Copies up to 255 characters and the terminating zero, widening each byte as a signed char.
void WidenString(const char* source, uint16_t* destination);
