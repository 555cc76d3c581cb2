// The effects' filters, in plain float arithmetic in a fixed order, so a
// build writes the same samples on every run.
#include "tools/filters.h"

#include <algorithm>
#include <cmath>

float PinkFilter::Process(float white) {
    // Paul Kellet's sum of first-order sections.
    b[0] = 0.99886f * b[0] + white * 0.0555179f;
    b[1] = 0.99332f * b[1] + white * 0.0750759f;
    b[2] = 0.96900f * b[2] + white * 0.1538520f;
    b[3] = 0.86650f * b[3] + white * 0.3104856f;
    b[4] = 0.55000f * b[4] + white * 0.5329522f;
    b[5] = -0.7616f * b[5] - white * 0.0168980f;
    const float pink = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + white * 0.5362f;
    b[6] = white * 0.115926f;
    return pink * 0.2f;
}

void Biquad::Set(float nb0, float nb1, float nb2, float a0, float na1, float na2) {
    b0 = nb0 / a0, b1 = nb1 / a0, b2 = nb2 / a0, a1 = na1 / a0, a2 = na2 / a0;
}

namespace {

// Keeps a sweep below Nyquist and away from the unstable corner at 0 Hz.
float Omega(float hz) {
    return kTwoPi * std::clamp(hz, 10.0f, 0.45f * kSoundRate) / kSoundRate;
}

} // namespace

void Biquad::SetLowPass(float hz, float q) {
    const float w = Omega(hz), c = std::cos(w), alpha = std::sin(w) / (2.0f * q);
    Set((1.0f - c) * 0.5f, 1.0f - c, (1.0f - c) * 0.5f, 1.0f + alpha, -2.0f * c, 1.0f - alpha);
}

void Biquad::SetHighPass(float hz, float q) {
    const float w = Omega(hz), c = std::cos(w), alpha = std::sin(w) / (2.0f * q);
    Set((1.0f + c) * 0.5f, -(1.0f + c), (1.0f + c) * 0.5f, 1.0f + alpha, -2.0f * c, 1.0f - alpha);
}

void Biquad::SetBandPass(float hz, float q) {
    const float w = Omega(hz), c = std::cos(w), alpha = std::sin(w) / (2.0f * q);
    Set(alpha, 0.0f, -alpha, 1.0f + alpha, -2.0f * c, 1.0f - alpha);
}

float Biquad::Process(float x) {
    const float y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
}

void OnePole::SetLowPass(float hz) {
    k = 1.0f - std::exp(-kTwoPi * hz / kSoundRate);
}

float OnePole::Process(float x) {
    y += k * (x - y);
    return y;
}
