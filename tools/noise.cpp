// Hashed lattice noise, which has no state, so each step of the generator
// can sample it in any order; and a seeded sequence for the sound effects.
#include "tools/noise.h"

#include <algorithm>
#include <cmath>

namespace {

// The rotations between coordinates make their order matter, so (1, 2) and (2, 1) hash
// differently. Unsigned arithmetic wraps by definition, the same on every machine.
uint32_t Hash(int32_t x, int32_t y, int32_t z, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B1u;
    h ^= uint32_t(x) * 0x85EBCA77u;
    h = (h << 13) | (h >> 19);
    h ^= uint32_t(y) * 0xC2B2AE3Du;
    h = (h << 17) | (h >> 15);
    h ^= uint32_t(z) * 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// Maps 24 hash bits from 0 to -1 and from the largest value to about 1.
float Lattice(int32_t x, int32_t y, int32_t z, uint32_t seed) {
    return float(Hash(x, y, z, seed) & 0xFFFFFF) / float(0x7FFFFF) - 1.0f;
}

// Slope and curvature are zero at 0 and 1, so neighbouring cells join without visible creases.
float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

} // namespace

float Clamp01(float x) {
    return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
}

// The edges must differ, as their distance is the divisor. A quarter of the way between them gives
// 0.15625, halfway 0.5.
float SmoothStep(float edge0, float edge1, float x) {
    const float t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}

float ValueNoise3(float x, float y, float z, uint32_t seed) {
    // floor, unlike a cast, rounds negatives down: -0.3 lies in cell -1 at fraction 0.7, so the
    // pattern runs on evenly across zero.
    const float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    const int32_t ix = int32_t(fx), iy = int32_t(fy), iz = int32_t(fz);
    const float u = Fade(x - fx), v = Fade(y - fy), w = Fade(z - fz);
    float layer[2];
    for (int k = 0; k < 2; ++k) {
        const float a = Mix(Lattice(ix, iy, iz + k, seed), Lattice(ix + 1, iy, iz + k, seed), u);
        const float b =
            Mix(Lattice(ix, iy + 1, iz + k, seed), Lattice(ix + 1, iy + 1, iz + k, seed), u);
        layer[k] = Mix(a, b, v);
    }
    return Mix(layer[0], layer[1], w);
}

// Equals ValueNoise3 at z = 0, with four lattice hashes instead of eight.
float ValueNoise(float x, float y, uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int32_t ix = int32_t(fx), iy = int32_t(fy);
    const float u = Fade(x - fx), v = Fade(y - fy);
    const float a = Mix(Lattice(ix, iy, 0, seed), Lattice(ix + 1, iy, 0, seed), u);
    const float b = Mix(Lattice(ix, iy + 1, 0, seed), Lattice(ix + 1, iy + 1, 0, seed), u);
    return Mix(a, b, v);
}

// Needs at least one octave, or the final division is 0 / 0. Dividing by the summed amplitudes
// gives a weighted mean; the factor 1.6 then widens it, so peaks can pass 1.
float FractalNoise(float x, float y, int octaves, uint32_t seed) {
    float sum = 0.0f, amplitude = 1.0f, total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * ValueNoise(x, y, seed + uint32_t(i) * 101u);
        total += amplitude;
        // The uneven scale and the shifts keep the octaves' lattice points from lining up at the
        // origin.
        x = x * 2.03f + 17.1f;
        y = y * 2.03f - 9.7f;
        amplitude *= 0.5f;
    }
    return sum / total * 1.6f;
}

float FractalNoise3(float x, float y, float z, int octaves, uint32_t seed) {
    float sum = 0.0f, amplitude = 1.0f, total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * ValueNoise3(x, y, z, seed + uint32_t(i) * 101u);
        total += amplitude;
        x = x * 2.03f + 17.1f;
        y = y * 2.03f - 9.7f;
        z = z * 2.03f + 3.3f;
        amplitude *= 0.5f;
    }
    return sum / total * 1.6f;
}

NoiseSource::NoiseSource(uint32_t seed) {
    // SplitMix64 spreads a small seed over the whole state; xorshift must not start at 0.
    uint64_t z = uint64_t(seed) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    state = (z ^ (z >> 31)) | 1u;
}

// The multiplication shapes only the output, not the stored state. A non-zero state never becomes
// zero through these shifts.
uint32_t NoiseSource::Next() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    return uint32_t((state * 0x2545F4914F6CDD1Dull) >> 32);
}

float NoiseSource::Uniform() {
    // A float holds 24 bits exactly, so the largest result stays below 1; all 32 bits could round
    // up to it.
    return float(Next() >> 8) * (1.0f / 16777216.0f);
}

float NoiseSource::Bipolar() {
    return 2.0f * Uniform() - 1.0f;
}

// At least one entry keeps the modulo in At from dividing by zero. Entries are independent, so the
// step from last to first is like any other.
LoopNoise::LoopNoise(size_t frames, uint32_t seed) : table(std::max<size_t>(frames, 1)) {
    NoiseSource noise(seed);
    for (float& v : table) v = noise.Bipolar();
}
