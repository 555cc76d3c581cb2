// Deterministic noise for the generator: the same numbers on every run and
// every machine, so the data files come out byte for byte the same.
#pragma once

#include <cstdint>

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
