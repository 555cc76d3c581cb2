// The stereo buffer a sound effect is mixed in, the making of seamless
// loops, and the level finishing every effect shares.
#pragma once

#include <cstddef>
#include <vector>

// The game mixes at this rate and reads every effect as if it were at it.
constexpr int kSoundRate = 22050;
constexpr float kTwoPi = 6.28318530718f;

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

// Turns a loop round so that it starts where it moves least from one frame
// to the next in both channels. The loop stays the same cycle; only its join
// moves to where the step across it is smallest.
void StartAtGentlestStep(StereoSound& loop);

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
