// Building blocks of the generator's sound effects: a seeded noise source,
// filters whose settings may change on every sample, the stereo buffer an
// effect is mixed in, and the level finishing every effect shares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The game mixes at this rate and reads every effect as if it were at it.
constexpr int kSoundRate = 22050;
constexpr float kTwoPi = 6.28318530718f;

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

// First-order low pass, for smoothing envelopes and gentle tone shaping.
class OnePole {
public:
    void SetLowPass(float hz);
    float Process(float x);

private:
    float k = 1.0f, y = 0.0f;
};

struct StereoSound {
    std::vector<float> left, right;

    StereoSound() = default;
    explicit StereoSound(float seconds);
    size_t Frames() const { return left.size(); }
    // Mixes a frame in; frames past either end are dropped.
    void Add(long frame, float l, float r);
    // The same, wrapped round the sound's length: for loops, whose events may
    // run over the end into the beginning.
    void AddWrapped(long frame, float l, float r);
};

// Seconds of the frame index.
inline float SecondsOf(size_t frame) {
    return float(frame) / kSoundRate;
}

// Noise on a loop: a fixed table read round and round, so whatever is made
// from it repeats exactly with the loop's length.
class LoopNoise {
public:
    LoopNoise(size_t frames, uint32_t seed);
    float At(size_t frame) const { return table[frame % table.size()]; }

private:
    std::vector<float> table;
};

// Makes a loop of the given length from a per-frame process. The process runs
// for two lengths with frame indices 0, 1, ... and the second length is kept:
// by then every filter has settled into the cycle, so the last frame leads
// into the first as any frame leads into the next. The process must read its
// excitation and modulation as functions of the frame modulo the length.
template <class Process> StereoSound RenderLoop(float seconds, Process process) {
    StereoSound loop(seconds);
    const size_t n = loop.Frames();
    for (size_t i = 0; i < 2 * n; ++i) {
        float l = 0.0f, r = 0.0f;
        process(i, l, r);
        if (i >= n) loop.left[i - n] = l, loop.right[i - n] = r;
    }
    return loop;
}

// Level measures over both channels, as linear amplitudes of full scale.
float PeakLevel(const StereoSound& sound);
// RMS of the loudest stretch of the given length: how loud the sound is
// while it sounds, whatever its silences.
float LoudestRms(const StereoSound& sound, float windowSeconds);
float DecibelsOf(float amplitude);

// Scales the sound so its loudest 300 ms have the given RMS (dB of full
// scale), bending peaks above half the ceiling smoothly under the ceiling
// (dB of full scale) instead of clipping them.
void FinishLevels(StereoSound& sound, float loudRmsDb, float ceilingDb);
// Short fades at the ends of a one-shot, so it starts and stops at silence.
void FadeEnds(StereoSound& sound, float inSeconds, float outSeconds);
