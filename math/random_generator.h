// The game's own random numbers: a small generator of 31-bit values, and the
// two streams the game draws from, both seeded at the start of each duel.
// Nothing else in the process draws from them (the music synthesiser draws
// from the C library's), so a duel goes the same way from its seed alone,
// whether it is the process's first or a later one.
#pragma once

#include <cstdint>

class RandomGenerator {
public:
    explicit RandomGenerator(uint32_t seed = 1, uint32_t stream = 0) { Seed(seed, stream); }

    // Generators with one seed and different streams give unrelated values.
    void Seed(uint32_t seed, uint32_t stream = 0);
    // 0 to 2^31 - 1.
    int32_t Next();
    // trunc((Next() % 32768) / 32768.0 * n): an integer in [0, n - 1] for
    // n > 0, always 0 for n = 0 or 1.
    int Int(int n);

private:
    uint64_t state = 0;
    uint64_t increment = 1;
};

// What decides how a duel goes: the computer's choices, flames' lengths, the
// light a full table hands out. RandomInt (math/utility.h) draws from it.
RandomGenerator& DuelRandom();
// How effects look: where particles start, their speeds and sizes. Apart
// from the duel's stream, so that an effect made or changed for the picture
// alone never moves the duel's dice.
RandomGenerator& EffectRandom();
int EffectRandomInt(int n);

// Both streams from one seed; the start of each duel calls it.
void SeedDuelRandom(uint32_t seed);
// The seed the next duel takes: the fixed one when set (the harness and the
// tests), else a fresh one from the clock, so each duel of a played game
// goes its own way.
uint32_t NextDuelSeed();
void SetFixedDuelSeed(bool fixed, uint32_t seed);
