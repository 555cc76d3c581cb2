/*
 * Keeps two generators, one for the duel and one for effects, which take the same seed but step by
 * different increments. NextDuelSeed only picks a seed; the streams restart when SeedDuelRandom is
 * given it.
 */
#include "math/random_generator.h"

#include "platform/clock.h"

#include <ctime>

namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ull;
constexpr uint32_t kEffectStream = 0x9e3779b9u;

RandomGenerator duelRandom;
RandomGenerator effectRandom(1, kEffectStream);
bool seedFixed = false;
uint32_t fixedSeed = 1;
uint32_t seedsGiven = 0;

uint64_t Mix(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}
} // namespace

// A permuted congruential generator (32-bit output, 64-bit state): small,
// fast and the same on every machine and compiler.
void RandomGenerator::Seed(uint32_t seed, uint32_t stream) {
    // The low bit keeps the increment odd, which the generator needs to run through all 2^64
    // states.
    increment = (uint64_t(stream) << 1) | 1u;
    state = 0;
    Next();
    state += seed;
    Next();
}

int32_t RandomGenerator::Next() {
    const uint64_t old = state;
    state = old * kMultiplier + increment;
    const uint32_t shifted = uint32_t(((old >> 18) ^ old) >> 27);
    const uint32_t rotation = uint32_t(old >> 59);
    // The mask turns a shift by 32, undefined when rotation is 0, into a shift by 0.
    const uint32_t value = (shifted >> rotation) | (shifted << ((32 - rotation) & 31));
    return int32_t(value >> 1);
}

// The game's random numbers are 15-bit, 0 to 32767: the low 15 of the 31.
int RandomGenerator::Int(int n) {
    // With n = 6, a draw of 16384 gives 3 and the largest, 32767, gives 5.
    return int((Next() % 32768) / 32768.0 * n);
}

RandomGenerator& DuelRandom() {
    return duelRandom;
}

RandomGenerator& EffectRandom() {
    return effectRandom;
}

int EffectRandomInt(int n) {
    return effectRandom.Int(n);
}

void SeedDuelRandom(uint32_t seed) {
    duelRandom.Seed(seed);
    effectRandom.Seed(seed, kEffectStream);
}

uint32_t NextDuelSeed() {
    if (seedFixed) return fixedSeed;
    // Counting calls changes the input to Mix even when the clock has not moved.
    ++seedsGiven;
    const uint64_t now = uint64_t(ClockCounter()) ^ (uint64_t(std::time(nullptr)) << 32);
    return uint32_t(Mix(now + seedsGiven));
}

void SetFixedDuelSeed(bool fixed, uint32_t seed) {
    seedFixed = fixed;
    fixedSeed = seed;
}
