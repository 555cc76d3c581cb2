// Filters for the generator's sound effects, whose settings may change on
// every sample so a sweep needs no special care.
#pragma once

#include "tools/stereo_sound.h"

// White noise in, noise falling 3 dB an octave out (about as loud).
class PinkFilter {
public:
    float Process(float white);

private:
    float b[7] = {};
};

// Second-order filter (the cookbook shapes); the Set calls keep the state,
// so a sweep may change the settings on every sample.
class Biquad {
public:
    void SetLowPass(float hz, float q);
    void SetHighPass(float hz, float q);
    // Unit gain at the centre, whatever q.
    void SetBandPass(float hz, float q);
    float Process(float x);

private:
    void Set(float b0, float b1, float b2, float a0, float a1, float a2);
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float z1 = 0.0f, z2 = 0.0f;
};

// Two low passes in a row: a steeper slope (24 dB an octave), for the deep
// layers that must keep out of the band above them.
class SteepLowPass {
public:
    void Set(float hz, float q) { first.SetLowPass(hz, q), second.SetLowPass(hz, q); }
    float Process(float x) { return second.Process(first.Process(x)); }

private:
    Biquad first, second;
};

// First-order low pass, for smoothing envelopes and gentle tone shaping.
class OnePole {
public:
    void SetLowPass(float hz);
    float Process(float x);

private:
    float k = 1.0f, y = 0.0f;
};
