// Deterministic noise for the generator: the same numbers on every run and
// every machine, so the data files come out byte for byte the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Smooth value noise in [-1, 1] on a unit lattice; seed picks the pattern.
float ValueNoise(float x, float y, uint32_t seed);
// Sum of octaves of ValueNoise, each twice as fine and half as strong,
// scaled back into about [-1, 1].
float FractalNoise(float x, float y, int octaves, uint32_t seed);
// The same in three dimensions, for patterns on directions (the sky).
float ValueNoise3(float x, float y, float z, uint32_t seed);
float FractalNoise3(float x, float y, float z, int octaves, uint32_t seed);

float Clamp01(float x);
float SmoothStep(float edge0, float edge1, float x);
float Mix(float a, float b, float t);

// The same numbers on every run and machine (std::rand and the standard
// distributions promise neither).
class NoiseSource {
public:
    explicit NoiseSource(uint32_t seed);
    uint32_t Next();
    float Uniform(); // [0, 1)
    float Bipolar(); // [-1, 1)
    float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }

private:
    uint64_t state;
};

// Noise on a loop: a fixed table read round and round, so whatever is made
// from it repeats exactly with the loop's length.
class LoopNoise {
public:
    LoopNoise(size_t frames, uint32_t seed);
    float At(size_t frame) const { return table[frame % table.size()]; }

private:
    std::vector<float> table;
};
