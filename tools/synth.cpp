// The effects' building blocks. Everything is plain float arithmetic in a
// fixed order, so a build writes the same samples on every run.
#include "tools/synth.h"

#include <algorithm>
#include <cmath>

// Turns seeded integers into noise, shapes samples through recursive filters, and mixes, measures
// and levels stereo buffers. The noise source and filters carry state from one sample to the next,
// so results depend on the order of calls, and a filter needs its samples in sequence. The level
// functions work on a whole buffer: FinishLevels repeatedly bends a scaled copy with SoftLimit and
// measures it with LoudestRms to correct its gain. FadeEnds then only multiplies frames near the
// ends.
NoiseSource::NoiseSource(uint32_t seed) {
    // SplitMix64 spreads a small seed over the whole state; xorshift must not start at 0.
    uint64_t z = uint64_t(seed) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    state = (z ^ (z >> 31)) | 1u;
}

uint32_t NoiseSource::Next() {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    // The multiplication scrambles only the output; the state itself advances by the shifts alone.
    return uint32_t((state * 0x2545F4914F6CDD1Dull) >> 32);
}

float NoiseSource::Uniform() {
    // 24 bits fit a float exactly, so the largest result is 16777215/16777216 and rounding can't
    // reach 1.
    return float(Next() >> 8) * (1.0f / 16777216.0f);
}

float NoiseSource::Bipolar() {
    return 2.0f * Uniform() - 1.0f;
}

float PinkFilter::Process(float white) {
    // Paul Kellet's sum of first-order sections.
    b[0] = 0.99886f * b[0] + white * 0.0555179f;
    b[1] = 0.99332f * b[1] + white * 0.0750759f;
    b[2] = 0.96900f * b[2] + white * 0.1538520f;
    b[3] = 0.86650f * b[3] + white * 0.3104856f;
    b[4] = 0.55000f * b[4] + white * 0.5329522f;
    b[5] = -0.7616f * b[5] - white * 0.0168980f;
    // b[6] is read before it is refreshed below, so it adds the previous sample's share.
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
    // At 22050 Hz the upper limit is 9922.5 Hz.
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
    // z1 must take the old z2 before the next line overwrites it.
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
}

void OnePole::SetLowPass(float hz) {
    // Zero hertz gives k = 0, which holds the output; higher cutoffs bring k towards 1, which
    // follows the input at once.
    k = 1.0f - std::exp(-kTwoPi * hz / kSoundRate);
}

float OnePole::Process(float x) {
    y += k * (x - y);
    return y;
}

// left is declared before right, so its size is already set when right copies it.
StereoSound::StereoSound(float seconds)
    : left(size_t(std::lround(seconds * kSoundRate))), right(left.size()) {}

void StereoSound::Add(long frame, float l, float r) {
    if (frame < 0 || size_t(frame) >= left.size()) return;
    left[size_t(frame)] += l;
    right[size_t(frame)] += r;
}

void StereoSound::AddWrapped(long frame, float l, float r) {
    const long n = long(left.size());
    if (n == 0) return;
    // The remainder of a negative frame is negative, hence the second step: with n = 100, frame
    // -30 gives -30, then 70.
    const long at = ((frame % n) + n) % n;
    left[size_t(at)] += l;
    right[size_t(at)] += r;
}

// At least one entry, because At takes the frame modulo the table's size.
LoopNoise::LoopNoise(size_t frames, uint32_t seed) : table(std::max<size_t>(frames, 1)) {
    NoiseSource noise(seed);
    for (float& v : table) v = noise.Bipolar();
}

float PeakLevel(const StereoSound& sound) {
    float peak = 0.0f;
    for (size_t i = 0; i < sound.Frames(); ++i)
        peak = std::max({peak, std::fabs(sound.left[i]), std::fabs(sound.right[i])});
    return peak;
}

float LoudestRms(const StereoSound& sound, float windowSeconds) {
    const size_t n = sound.Frames();
    if (n == 0) return 0.0f;
    const size_t window = std::clamp<size_t>(size_t(windowSeconds * kSoundRate), 1, n);
    auto energy = [&](size_t i) {
        return double(sound.left[i]) * sound.left[i] + double(sound.right[i]) * sound.right[i];
    };
    double sum = 0.0, best = 0.0;
    for (size_t i = 0; i < n; ++i) {
        sum += energy(i);
        // Drops the frame that just left the window, so one pass covers every position.
        if (i >= window) sum -= energy(i - window);
        if (i + 1 >= window) best = std::max(best, sum);
    }
    // Two channels share the sum: a constant 0.5 in both gives 0.5 * window, hence 0.5.
    return float(std::sqrt(std::max(best, 0.0) / (2.0 * window)));
}

float DecibelsOf(float amplitude) {
    // The floor keeps silence finite, at -180 dB.
    return 20.0f * std::log10(std::max(amplitude, 1e-9f));
}

namespace {

float SoftLimit(float x, float ceiling) {
    const float knee = 0.5f * ceiling, a = std::fabs(x);
    if (a <= knee) return x;
    // Value and slope match the straight part at the knee. With a ceiling of 0.8, an input of 0.8
    // becomes 0.4 + 0.4 * tanh(1), about 0.70.
    const float bent = knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee));
    return x < 0.0f ? -bent : bent;
}

} // namespace

void FinishLevels(StereoSound& sound, float loudRmsDb, float ceilingDb) {
    const float target = std::pow(10.0f, loudRmsDb / 20.0f);
    const float ceiling = std::pow(10.0f, ceilingDb / 20.0f);
    const float window = 0.3f;
    const float loud = LoudestRms(sound, window);
    // Silence has no gain that reaches the target, and dividing by it must be avoided.
    if (loud <= 0.0f) return;
    // The limiter takes some loudness off the peaks; a few rounds find the
    // gain that lands on the target after it.
    float gain = target / loud;
    StereoSound shaped = sound;
    for (int round = 0; round < 6; ++round) {
        for (size_t i = 0; i < sound.Frames(); ++i) {
            // Each round starts again from the untouched sound, so the bending doesn't pile up.
            shaped.left[i] = SoftLimit(sound.left[i] * gain, ceiling);
            shaped.right[i] = SoftLimit(sound.right[i] * gain, ceiling);
        }
        gain *= target / std::max(LoudestRms(shaped, window), 1e-9f);
    }
    sound = shaped;
}

void FadeEnds(StereoSound& sound, float inSeconds, float outSeconds) {
    const size_t n = sound.Frames();
    const size_t in = std::min(n, size_t(inSeconds * kSoundRate));
    const size_t out = std::min(n, size_t(outSeconds * kSoundRate));
    for (size_t i = 0; i < in; ++i) {
        // Rises from 0 at the first frame through 0.5 halfway; a zero length skips the loop and
        // its division.
        const float g = 0.5f - 0.5f * std::cos(3.14159265f * float(i) / float(in));
        sound.left[i] *= g, sound.right[i] *= g;
    }
    for (size_t i = 0; i < out; ++i) {
        const float g = 0.5f - 0.5f * std::cos(3.14159265f * float(i) / float(out));
        // Counts back from the last frame, which becomes 0. Where a short sound's fades overlap,
        // both gains apply.
        sound.left[n - 1 - i] *= g, sound.right[n - 1 - i] *= g;
    }
}
