// Stereo buffers, loops and levels for the effects.
#include "tools/stereo_sound.h"

#include <algorithm>
#include <cmath>

// The right channel takes its size from the left, so left must be declared before right: members
// initialise in declaration order.
StereoSound::StereoSound(float seconds)
    : left(size_t(std::lround(seconds * kSoundRate))), right(left.size()) {}

// Frames outside the buffer are dropped, which cuts off the tail of a ping that rings past the end
// of a one-shot.
void StereoSound::Add(long frame, float l, float r) {
    if (frame < 0 || size_t(frame) >= left.size()) return;
    left[size_t(frame)] += l;
    right[size_t(frame)] += r;
}

void StereoSound::AddWrapped(long frame, float l, float r) {
    const long n = long(left.size());
    if (n == 0) return;
    // The remainder keeps the sign of a negative frame, so n is added and the remainder taken
    // again: with n = 10, frame -3 lands on 7 and frame 23 on 3.
    const long at = ((frame % n) + n) % n;
    left[size_t(at)] += l;
    right[size_t(at)] += r;
}

void StartAtGentlestStep(StereoSound& loop) {
    const size_t n = loop.Frames();
    if (n < 2) return;
    size_t best = 0;
    float bestStep = 1e9f;
    for (size_t k = 0; k < n; ++k) {
        // Adding n first keeps the unsigned index from dropping below zero at k = 0, where the
        // frame before is the loop's last one.
        const size_t before = (k + n - 1) % n;
        const float step = std::max(std::fabs(loop.left[k] - loop.left[before]),
                                    std::fabs(loop.right[k] - loop.right[before]));
        if (step < bestStep) bestStep = step, best = k;
    }
    // Both channels turn by the same amount, so they stay aligned and the loop repeats the same
    // sequence from a new starting frame.
    std::rotate(loop.left.begin(), loop.left.begin() + long(best), loop.left.end());
    std::rotate(loop.right.begin(), loop.right.begin() + long(best), loop.right.end());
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
    // A sound shorter than the window is measured whole.
    const size_t window = std::clamp<size_t>(size_t(windowSeconds * kSoundRate), 1, n);
    auto energy = [&](size_t i) {
        return double(sound.left[i]) * sound.left[i] + double(sound.right[i]) * sound.right[i];
    };
    double sum = 0.0, best = 0.0;
    for (size_t i = 0; i < n; ++i) {
        sum += energy(i);
        // The sum slides along by dropping the frame that leaves the window; only full windows
        // compete for the loudest.
        if (i >= window) sum -= energy(i - window);
        if (i + 1 >= window) best = std::max(best, sum);
    }
    // Each frame adds two squares, one per ear, hence twice the window: a steady 0.5 in both ears
    // gives 0.5.
    return float(std::sqrt(std::max(best, 0.0) / (2.0 * window)));
}

float DecibelsOf(float amplitude) {
    // The floor makes silence read as -180 dB instead of minus infinity.
    return 20.0f * std::log10(std::max(amplitude, 1e-9f));
}

namespace {

float SoftLimit(float x, float ceiling) {
    const float knee = 0.5f * ceiling, a = std::fabs(x);
    if (a <= knee) return x;
    // The curve leaves the knee at slope 1, so there is no corner, and levels off at the ceiling:
    // with a ceiling of 1, an input of 1 gives about 0.88.
    const float bent = knee + (ceiling - knee) * std::tanh((a - knee) / (ceiling - knee));
    return x < 0.0f ? -bent : bent;
}

} // namespace

void FinishLevels(StereoSound& sound, float loudRmsDb, float ceilingDb) {
    const float target = std::pow(10.0f, loudRmsDb / 20.0f);
    const float ceiling = std::pow(10.0f, ceilingDb / 20.0f);
    const float window = 0.3f;
    const float loud = LoudestRms(sound, window);
    // Silence has no gain that would reach the target, so it is left as it is.
    if (loud <= 0.0f) return;
    // The limiter takes some loudness off the peaks; a few rounds find the
    // gain that lands on the target after it.
    float gain = target / loud;
    StereoSound shaped = sound;
    for (int round = 0; round < 6; ++round) {
        for (size_t i = 0; i < sound.Frames(); ++i) {
            // Each round shapes the untouched input, so the limiting never compounds from one
            // round to the next.
            shaped.left[i] = SoftLimit(sound.left[i] * gain, ceiling);
            shaped.right[i] = SoftLimit(sound.right[i] * gain, ceiling);
        }
        gain *= target / std::max(LoudestRms(shaped, window), 1e-9f);
    }
    sound = shaped;
}

// The gains run from 0 up towards 1, so fading after FinishLevels cannot lift a peak over the
// ceiling. A zero length skips its loop, and with it the division.
void FadeEnds(StereoSound& sound, float inSeconds, float outSeconds) {
    const size_t n = sound.Frames();
    const size_t in = std::min(n, size_t(inSeconds * kSoundRate));
    const size_t out = std::min(n, size_t(outSeconds * kSoundRate));
    for (size_t i = 0; i < in; ++i) {
        const float g = 0.5f - 0.5f * std::cos(3.14159265f * float(i) / float(in));
        sound.left[i] *= g, sound.right[i] *= g;
    }
    for (size_t i = 0; i < out; ++i) {
        const float g = 0.5f - 0.5f * std::cos(3.14159265f * float(i) / float(out));
        sound.left[n - 1 - i] *= g, sound.right[n - 1 - i] *= g;
    }
}
