// The game's sound effects, synthesised from seeded noise: filtered noise for
// air, water and fire, damped resonances for drops, bubbles and sparks, and
// low swept tones for the booms. Rain, wind and bubbles are loops; the rest
// are one-shots that start and end at silence.
#include "tools/asset_steps.h"
#include "tools/filters.h"
#include "tools/noise.h"
#include "tools/stereo_sound.h"
#include "tools/wav_file.h"

#include <algorithm>
#include <cmath>

namespace {

// Every effect's peaks stay this far under full scale (dB).
const float kCeilingDb = -1.0f;

// Full level until t = 0, then falling away with the given time constant.
float Decay(float t, float seconds) {
    return t < 0.0f ? 1.0f : std::exp(-t / seconds);
}

float Bump(float t, float centre, float width) {
    const float d = (t - centre) / width;
    return std::exp(-d * d);
}

// Smooth random wobble in about [-1, 1] that comes back to where it started
// after one turn of phase (0 to 1): noise read round a circle.
float LoopWobble(float phase, float radius, uint32_t seed) {
    const float a = kTwoPi * phase;
    return ValueNoise3(radius * std::cos(a), radius * std::sin(a), 0.37f, seed);
}

// Smooth random wobble along time, for one-shots.
float Wobble(float t, float rate, uint32_t seed) {
    return ValueNoise(t * rate, 0.5f, seed);
}

// Equal-power pan: 0 left, 0.5 centre, 1 right.
void Pan(float pan, float& l, float& r) {
    const float a = std::clamp(pan, 0.0f, 1.0f) * 1.5707963f;
    l = std::cos(a) * 1.41421356f, r = std::sin(a) * 1.41421356f;
}

// A damped resonance: a drop's tick, a bubble's bloop, a spark's snap.
struct Ping {
    float start;  // seconds
    float freq;   // Hz at the start
    float chirp;  // relative rise of the frequency per second
    float decay;  // seconds
    float attack; // seconds
    float amp;
    float pan;
};

void AddPing(StereoSound& sound, const Ping& p, bool wrap) {
    float gl, gr;
    Pan(p.pan, gl, gr);
    const long first = long(std::lround(p.start * kSoundRate));
    const long length = long(p.decay * 7.0f * kSoundRate) + 1;
    double phase = 0.0;
    for (long j = 0; j < length; ++j) {
        const float t = float(j) / kSoundRate;
        const float freq = std::min(p.freq * (1.0f + p.chirp * t), 0.45f * kSoundRate);
        phase += kTwoPi * double(freq) / kSoundRate;
        const float v = p.amp * float(std::sin(phase)) * (1.0f - std::exp(-t / p.attack)) *
                        std::exp(-t / p.decay);
        if (wrap) {
            sound.AddWrapped(first + j, v * gl, v * gr);
        } else {
            sound.Add(first + j, v * gl, v * gr);
        }
    }
}

// A crack and a long rumble: the crack is a cluster of bright bursts torn by
// fast flicker; the rumble is deep noise rolling in swells for seconds,
// darker as it goes, each ear hearing its own echoes.
StereoSound Thunder() {
    const float length = 8.0f;
    StereoSound s(length);
    NoiseSource noise(11);
    struct Burst {
        float start, decay, amp;
    };
    Burst bursts[12];
    bursts[0] = {0.02f, 0.05f, 1.0f};
    for (int k = 1; k < 12; ++k) {
        const float start = 0.02f + 0.35f * noise.Uniform() * noise.Uniform();
        bursts[k] = {start, noise.Range(0.008f, 0.04f), noise.Range(0.3f, 0.9f) * (1.0f - start)};
    }
    Biquad crackHigh[2], crackLow[2];
    SteepLowPass rumbleLow[2], deepLow[2];
    for (int c = 0; c < 2; ++c) crackHigh[c].SetHighPass(300.0f, 0.7f);
    NoiseSource white[2] = {NoiseSource(12), NoiseSource(13)};
    NoiseSource deepWhite[2] = {NoiseSource(14), NoiseSource(15)};
    for (size_t i = 0; i < s.Frames(); ++i) {
        const float t = SecondsOf(i);
        float crackEnv = 0.0f;
        for (const Burst& b : bursts) {
            const float d = t - b.start;
            if (d >= 0.0f) crackEnv += b.amp * Clamp01(d / 0.0015f) * Decay(d, b.decay);
        }
        // The tearing: the crack's level flickers tens of times a second.
        crackEnv *= 0.55f + 0.45f * Wobble(t, 90.0f, 16);
        const float rumbleCut = 90.0f + 420.0f * Decay(t, 0.9f);
        // Rolling: the echoes arrive in swells, the later ones from further off.
        const float rolls = 0.45f + 0.35f * Wobble(t, 2.6f, 17) + 0.9f * Bump(t, 1.1f, 0.35f) +
                            1.0f * Bump(t, 2.6f, 0.45f) + 0.9f * Bump(t, 4.3f, 0.6f);
        const float rumbleEnv = SmoothStep(0.04f, 0.45f, t) * Decay(t - 0.45f, 3.0f) *
                                std::max(rolls, 0.1f) * (1.0f - SmoothStep(6.0f, length, t));
        float out[2];
        for (int c = 0; c < 2; ++c) {
            crackLow[c].SetLowPass(1800.0f + 7000.0f * Decay(t, 0.12f), 0.7f);
            const float crack = crackLow[c].Process(crackHigh[c].Process(white[c].Bipolar()));
            rumbleLow[c].Set(rumbleCut, 0.7f);
            const float rumble = rumbleLow[c].Process(white[c].Bipolar());
            deepLow[c].Set(55.0f, 0.8f);
            const float deep = deepLow[c].Process(deepWhite[c].Bipolar());
            out[c] = 1.4f * crack * crackEnv + rumbleEnv * (4.0f * rumble + 9.0f * deep);
        }
        s.left[i] = out[0], s.right[i] = out[1];
    }
    FinishLevels(s, -13.0f, kCeilingDb);
    FadeEnds(s, 0.002f, 0.3f);
    return s;
}

// A surge of waves: a swell that rises and breaks, its foam hissing away as
// it drains, and a smaller wave after it.
StereoSound Ocean() {
    const float length = 5.2f;
    StereoSound s(length);
    struct Wave {
        float breaks, rise, size;
    };
    const Wave waves[] = {{1.2f, 1.1f, 1.0f}, {3.3f, 0.9f, 0.55f}};
    // Each layer has its own noise: layers sharing one would cancel where their bands cross.
    NoiseSource roarNoise[2] = {NoiseSource(21), NoiseSource(22)};
    NoiseSource crashNoise[2] = {NoiseSource(24), NoiseSource(25)};
    NoiseSource foamNoise[2] = {NoiseSource(26), NoiseSource(27)};
    NoiseSource bodyNoise[2] = {NoiseSource(28), NoiseSource(29)};
    PinkFilter pink[2];
    Biquad roarLow[2], roarHigh[2], crashBand[2], foamHigh[2], foamLow[2];
    SteepLowPass bodyLow[2];
    for (int c = 0; c < 2; ++c) {
        roarHigh[c].SetHighPass(70.0f, 0.7f);
        crashBand[c].SetBandPass(1300.0f, 0.45f);
        foamHigh[c].SetHighPass(2200.0f, 0.7f);
        bodyLow[c].Set(140.0f, 0.7f);
    }
    for (size_t i = 0; i < s.Frames(); ++i) {
        const float t = SecondsOf(i);
        float swell = 0.0f, crash = 0.0f, foam = 0.0f;
        for (const Wave& w : waves) {
            const float d = t - w.breaks;
            const float rising = d < 0.0f ? std::pow(SmoothStep(-w.rise, 0.0f, d), 1.5f) : 1.0f;
            swell += w.size * rising * Decay(d, 1.1f);
            crash += w.size * SmoothStep(-0.25f, 0.05f, d) * Decay(d - 0.05f, 0.45f);
            foam += w.size * SmoothStep(-0.1f, 0.35f, d) * Decay(d - 0.35f, 1.0f);
        }
        // Foam fizzes: its level sputters quickly.
        const float fizz = 0.65f + 0.35f * Wobble(t, 45.0f, 23);
        float out[2];
        for (int c = 0; c < 2; ++c) {
            roarLow[c].SetLowPass(250.0f + 1900.0f * std::min(swell, 1.0f), 0.7f);
            const float roar =
                roarLow[c].Process(roarHigh[c].Process(pink[c].Process(roarNoise[c].Bipolar())));
            const float crashing = crashBand[c].Process(crashNoise[c].Bipolar());
            foamLow[c].SetLowPass(3000.0f + 4500.0f * std::min(foam, 1.0f), 0.7f);
            const float foaming = foamLow[c].Process(foamHigh[c].Process(foamNoise[c].Bipolar()));
            const float body = bodyLow[c].Process(bodyNoise[c].Bipolar());
            out[c] = 2.2f * roar * swell + 1.3f * crashing * crash + 1.1f * foaming * foam * fizz +
                     5.0f * body * swell;
        }
        s.left[i] = out[0], s.right[i] = out[1];
    }
    FinishLevels(s, -14.0f, kCeilingDb);
    FadeEnds(s, 0.05f, 0.4f);
    return s;
}

// Steady rain: a broad hiss of distant rain under hundreds of small ticks a
// second and a few closer, heavier drops.
StereoSound RainLoop() {
    const float length = 4.0f;
    const size_t frames = size_t(length * kSoundRate);
    LoopNoise excite[2] = {LoopNoise(frames, 31), LoopNoise(frames, 32)};
    PinkFilter pink[2];
    Biquad high[2], low[2];
    for (int c = 0; c < 2; ++c) {
        high[c].SetHighPass(450.0f, 0.7f);
        low[c].SetLowPass(7500.0f, 0.7f);
    }
    StereoSound s = RenderLoop(length, [&](size_t i, float& l, float& r) {
        float out[2];
        for (int c = 0; c < 2; ++c)
            out[c] = low[c].Process(high[c].Process(pink[c].Process(excite[c].At(i))));
        l = out[0], r = out[1];
    });
    NoiseSource drops(33);
    for (int k = 0; k < int(length * 500); ++k) {
        const float u = drops.Uniform();
        AddPing(s,
                {drops.Range(0.0f, length), drops.Range(2200.0f, 7500.0f), 0.0f,
                 drops.Range(0.0008f, 0.003f), 0.0001f, 0.05f + 0.5f * u * u * u, drops.Uniform()},
                true);
    }
    for (int k = 0; k < int(length * 9); ++k) {
        AddPing(s,
                {drops.Range(0.0f, length), drops.Range(900.0f, 2200.0f), -2.0f,
                 drops.Range(0.004f, 0.009f), 0.0002f, drops.Range(0.2f, 0.45f),
                 drops.Range(0.1f, 0.9f)},
                true);
    }
    FinishLevels(s, -19.0f, kCeilingDb);
    StartAtGentlestStep(s);
    return s;
}

// Howling wind: noise through narrow resonances whose pitch rises with each
// gust, over a broad rush; the two ears hear the gusts a little apart.
StereoSound WindLoop() {
    const float length = 6.0f;
    const size_t frames = size_t(length * kSoundRate);
    LoopNoise excite[2] = {LoopNoise(frames, 41), LoopNoise(frames, 42)};
    PinkFilter pink[2];
    Biquad howl[2], howlFifth[2], whistle[2], rush[2], rushHigh[2];
    for (int c = 0; c < 2; ++c) rushHigh[c].SetHighPass(60.0f, 0.7f);
    StereoSound s = RenderLoop(length, [&](size_t i, float& l, float& r) {
        const float phase = float(i % frames) / float(frames);
        float out[2];
        for (int c = 0; c < 2; ++c) {
            const float p = phase + 0.06f * float(c);
            const float gust = std::clamp(0.55f + 0.25f * std::sin(kTwoPi * p + 0.4f) +
                                              0.12f * std::sin(2.0f * kTwoPi * p + 1.9f) +
                                              0.08f * std::sin(3.0f * kTwoPi * p + 0.2f) +
                                              0.15f * LoopWobble(p, 3.0f, 43),
                                          0.12f, 1.0f);
            const float pitch = 230.0f + 420.0f * gust + 35.0f * LoopWobble(p, 6.0f, 44);
            const float w = excite[c].At(i);
            howl[c].SetBandPass(pitch, 14.0f);
            howlFifth[c].SetBandPass(pitch * 1.49f, 18.0f);
            whistle[c].SetBandPass(1300.0f + 700.0f * gust, 35.0f);
            rush[c].SetLowPass(350.0f + 1500.0f * gust, 0.7f);
            const float broad = rush[c].Process(rushHigh[c].Process(pink[c].Process(w)));
            out[c] = gust * (7.0f * howl[c].Process(w) + 3.0f * howlFifth[c].Process(w)) +
                     gust * gust * 3.0f * whistle[c].Process(w) + 1.4f * gust * broad;
        }
        l = out[0], r = out[1];
    });
    FinishLevels(s, -17.0f, kCeilingDb);
    StartAtGentlestStep(s);
    return s;
}

// A fireball leaving the hands: a roaring rush whose band sweeps up as it is
// flung and falls away as it flies off, with sparks crackling in it.
StereoSound Whoosh() {
    const float length = 1.3f;
    StereoSound s(length);
    NoiseSource white[2] = {NoiseSource(51), NoiseSource(52)};
    Biquad bandA[2], bandB[2];
    SteepLowPass roarLow[2];
    for (size_t i = 0; i < s.Frames(); ++i) {
        const float t = SecondsOf(i);
        const float env = SmoothStep(0.0f, 0.16f, t) * Decay(t - 0.16f, 0.3f);
        const float centre = 380.0f + 1700.0f * Bump(t, 0.2f, 0.14f) + 250.0f * Decay(t, 0.5f);
        const float flicker = 0.7f + 0.3f * Wobble(t, 28.0f, 53);
        float pl, pr;
        Pan(0.45f + 0.15f * SmoothStep(0.1f, 0.8f, t), pl, pr);
        float out[2];
        for (int c = 0; c < 2; ++c) {
            const float w = white[c].Bipolar();
            bandA[c].SetBandPass(centre, 1.1f);
            bandB[c].SetBandPass(centre * 1.1f, 1.1f);
            roarLow[c].Set(220.0f, 0.7f);
            const float band = bandB[c].Process(bandA[c].Process(w));
            const float roar = roarLow[c].Process(w);
            out[c] = env * (2.4f * band + 4.5f * roar * flicker);
        }
        s.left[i] = out[0] * pl, s.right[i] = out[1] * pr;
    }
    NoiseSource sparks(54);
    for (int k = 0; k < 16; ++k) {
        const float start = sparks.Range(0.08f, 0.75f);
        AddPing(s,
                {start, sparks.Range(2500.0f, 6000.0f), 0.0f, sparks.Range(0.0005f, 0.0015f),
                 0.0001f, sparks.Range(0.05f, 0.15f) * Decay(start, 0.5f), sparks.Uniform()},
                false);
    }
    FinishLevels(s, -15.0f, kCeilingDb);
    FadeEnds(s, 0.003f, 0.15f);
    return s;
}

// An explosion: a sharp blast, a deep falling boom, a roaring body that
// darkens, a long rumble and debris pattering down.
StereoSound Explosion() {
    const float length = 3.0f;
    StereoSound s(length);
    NoiseSource white[2] = {NoiseSource(61), NoiseSource(62)};
    Biquad blastHigh[2];
    SteepLowPass bodyLow[2], rumbleLow[2];
    for (int c = 0; c < 2; ++c) {
        blastHigh[c].SetHighPass(250.0f, 0.7f);
        rumbleLow[c].Set(110.0f, 0.7f);
    }
    double boomPhase = 0.0;
    for (size_t i = 0; i < s.Frames(); ++i) {
        const float t = SecondsOf(i);
        const float boomFreq = 36.0f + 75.0f * Decay(t, 0.12f);
        boomPhase += kTwoPi * double(boomFreq) / kSoundRate;
        const float boom =
            std::tanh(1.8f * float(std::sin(boomPhase))) * Clamp01(t / 0.003f) * Decay(t, 0.45f);
        const float blast = Decay(t, 0.012f);
        const float bodyEnv = Clamp01(t / 0.004f) * Decay(t, 0.5f);
        const float bodyCut = 220.0f + 3800.0f * Decay(t, 0.25f);
        const float rumbleEnv = SmoothStep(0.0f, 0.05f, t) * Decay(t, 0.9f);
        float out[2];
        for (int c = 0; c < 2; ++c) {
            const float w = white[c].Bipolar();
            bodyLow[c].Set(bodyCut, 0.7f);
            const float body = bodyLow[c].Process(w);
            const float rumble = rumbleLow[c].Process(w);
            out[c] = 0.9f * blastHigh[c].Process(w) * blast + 0.8f * boom +
                     2.2f * body * bodyEnv * (0.75f + 0.25f * Wobble(t, 20.0f, 63 + c)) +
                     9.0f * rumble * rumbleEnv;
        }
        s.left[i] = out[0], s.right[i] = out[1];
    }
    NoiseSource debris(64);
    for (int k = 0; k < 60; ++k) {
        // Most of the debris falls early.
        const float start = 0.1f + 1.9f * debris.Uniform() * debris.Uniform();
        AddPing(s,
                {start, debris.Range(1200.0f, 5000.0f), 0.0f, debris.Range(0.001f, 0.004f), 0.0002f,
                 debris.Range(0.04f, 0.16f) * Decay(start, 0.9f), debris.Uniform()},
                false);
    }
    FinishLevels(s, -12.0f, kCeilingDb);
    FadeEnds(s, 0.001f, 0.4f);
    return s;
}

// Bubbling, for sinking: large, slow bubbles rising through wet sand, each a
// low "bloop" whose pitch climbs as it bursts, in little clusters, over a
// faint gurgle. Played once as well as looped, so no bubble straddles the
// loop point and the gurgle is at its quietest there.
StereoSound WaterBubblesLoop() {
    const float length = 4.0f;
    const size_t frames = size_t(length * kSoundRate);
    LoopNoise excite[2] = {LoopNoise(frames, 71), LoopNoise(frames, 72)};
    SteepLowPass gurgle[2];
    for (SteepLowPass& g : gurgle) g.Set(200.0f, 0.9f);
    StereoSound s = RenderLoop(length, [&](size_t i, float& l, float& r) {
        const float phase = float(i % frames) / float(frames);
        const float swell = 0.35f + 0.65f * (0.5f - 0.5f * std::cos(kTwoPi * phase)) *
                                        (0.75f + 0.25f * LoopWobble(phase, 4.0f, 73));
        float out[2];
        for (int c = 0; c < 2; ++c) out[c] = 1.5f * swell * gurgle[c].Process(excite[c].At(i));
        l = out[0], r = out[1];
    });
    NoiseSource bubbles(74);
    // A bubble rings for seven of its decay times; the largest ring longest.
    const float longest = 0.05f * 7.0f;
    float clusterStart = 0.04f;
    while (clusterStart < length - longest) {
        const int count = 2 + int(bubbles.Uniform() * 5.0f);
        float t = clusterStart;
        for (int k = 0; k < count && t < length - longest; ++k) {
            const float size = bubbles.Uniform(); // 0 small, 1 large
            const float freq = 480.0f - 330.0f * size;
            const float decay = 0.018f + 0.032f * size;
            // The pitch climbs by about half over the bubble's first three decay times.
            AddPing(s,
                    {t, freq, bubbles.Range(0.12f, 0.25f) / decay, decay, 0.002f,
                     bubbles.Range(0.5f, 1.0f), bubbles.Range(0.2f, 0.8f)},
                    false);
            t += bubbles.Range(0.04f, 0.12f);
        }
        clusterStart = t + bubbles.Range(0.06f, 0.22f);
    }
    FinishLevels(s, -17.0f, kCeilingDb);
    return s;
}

// The options menu's test sound: a short bright tone that slides up a fifth
// and rings away, a little apart in each ear.
StereoSound Slide() {
    const float length = 0.5f;
    StereoSound s(length);
    double phase[2] = {0.0, 0.0};
    for (size_t i = 0; i < s.Frames(); ++i) {
        const float t = SecondsOf(i);
        const float glide = SmoothStep(0.0f, 0.11f, t);
        const float env = Clamp01(t / 0.006f) * Decay(t, 0.11f);
        float out[2];
        for (int c = 0; c < 2; ++c) {
            const float freq = (587.33f + (880.0f - 587.33f) * glide) * (c ? 1.003f : 0.997f);
            phase[c] += kTwoPi * double(freq) / kSoundRate;
            const float x = float(phase[c]);
            out[c] = env * (std::sin(x) + 0.3f * std::sin(2.0f * x) * Decay(t, 0.05f) +
                            0.12f * std::sin(3.0f * x) * Decay(t, 0.03f));
        }
        s.left[i] = out[0], s.right[i] = out[1];
    }
    FinishLevels(s, -16.0f, kCeilingDb);
    FadeEnds(s, 0.0f, 0.05f);
    return s;
}

// A wizard taking a hit: a dull body blow (a low thump that drops in pitch)
// under a short crunch of bright noise, the two ears a little apart.
StereoSound Hit() {
    const float length = 0.45f;
    StereoSound s(length);
    NoiseSource white[2] = {NoiseSource(81), NoiseSource(82)};
    Biquad crunchBand[2];
    for (int c = 0; c < 2; ++c) crunchBand[c].SetBandPass(c ? 1900.0f : 1600.0f, 0.9f);
    double phase[2] = {0.0, 0.0};
    for (size_t i = 0; i < s.Frames(); ++i) {
        const float t = SecondsOf(i);
        const float thumpEnv = Clamp01(t / 0.003f) * Decay(t, 0.07f);
        const float crunchEnv = Clamp01(t / 0.001f) * Decay(t, 0.025f);
        float out[2];
        for (int c = 0; c < 2; ++c) {
            const float freq = (55.0f + 120.0f * Decay(t, 0.04f)) * (c ? 1.02f : 0.98f);
            phase[c] += kTwoPi * double(freq) / kSoundRate;
            const float thump = float(std::sin(phase[c])) + 0.35f * float(std::sin(2.0 * phase[c]));
            const float crunch = crunchBand[c].Process(white[c].Bipolar());
            out[c] = thumpEnv * thump + 2.2f * crunchEnv * crunch;
        }
        s.left[i] = out[0], s.right[i] = out[1];
    }
    FinishLevels(s, -13.0f, kCeilingDb);
    FadeEnds(s, 0.0f, 0.1f);
    return s;
}

// A wizard's death: a soft low boom, then a hollow, slightly detuned chord
// that slides down an octave and fades, with a breath of air over it.
StereoSound Death() {
    const float length = 2.4f;
    StereoSound s(length);
    NoiseSource white[2] = {NoiseSource(91), NoiseSource(92)};
    Biquad airBand[2];
    SteepLowPass boomLow[2];
    for (int c = 0; c < 2; ++c) {
        airBand[c].SetBandPass(c ? 900.0f : 760.0f, 1.2f);
        boomLow[c].Set(120.0f, 0.8f);
    }
    // A minor chord: root, minor third, fifth, each voice its own slight detune.
    const float voices[3] = {1.0f, 1.1892f, 1.4983f};
    double phase[2][3] = {};
    for (size_t i = 0; i < s.Frames(); ++i) {
        const float t = SecondsOf(i);
        const float fall = std::pow(2.0f, -SmoothStep(0.1f, 1.9f, t)); // down an octave
        const float chordEnv = SmoothStep(0.0f, 0.08f, t) * (1.0f - SmoothStep(0.9f, 2.3f, t));
        const float boomEnv = Clamp01(t / 0.005f) * Decay(t, 0.35f);
        float out[2];
        for (int c = 0; c < 2; ++c) {
            float chord = 0.0f;
            for (int v = 0; v < 3; ++v) {
                const float freq =
                    330.0f * voices[v] * fall * (1.0f + (c ? 0.004f : -0.004f) * float(v + 1));
                phase[c][v] += kTwoPi * double(freq) / kSoundRate;
                const float x = float(phase[c][v]);
                chord += std::sin(x) + 0.25f * std::sin(3.0f * x);
            }
            const float boom = boomLow[c].Process(white[c].Bipolar());
            const float air = airBand[c].Process(white[c].Bipolar());
            out[c] = chordEnv * (0.5f * chord + 0.6f * air) + 14.0f * boomEnv * boom;
        }
        s.left[i] = out[0], s.right[i] = out[1];
    }
    FinishLevels(s, -13.0f, kCeilingDb);
    FadeEnds(s, 0.002f, 0.3f);
    return s;
}

// The menus' selection moving: a short soft wooden tick, a fifth higher in
// one ear's overtone than the other's, gone in a tenth of a second.
StereoSound MenuMove() {
    const float length = 0.14f;
    StereoSound s(length);
    double phase[2] = {0.0, 0.0};
    for (size_t i = 0; i < s.Frames(); ++i) {
        const float t = SecondsOf(i);
        const float env = Clamp01(t / 0.002f) * Decay(t, 0.03f);
        float out[2];
        for (int c = 0; c < 2; ++c) {
            const float freq = c ? 1175.0f : 1165.0f;
            phase[c] += kTwoPi * double(freq) / kSoundRate;
            const float x = float(phase[c]);
            out[c] = env * (std::sin(x) + 0.4f * std::sin(1.5f * x) * Decay(t, 0.012f));
        }
        s.left[i] = out[0], s.right[i] = out[1];
    }
    FinishLevels(s, -15.0f, kCeilingDb);
    FadeEnds(s, 0.0f, 0.03f);
    return s;
}

} // namespace

bool WriteSoundEffects(const std::string& dataDir) {
    return WriteWav(dataDir, "sounds\\thunder.wav", Thunder()) &&
           WriteWav(dataDir, "sounds\\oceano.wav", Ocean()) &&
           WriteWav(dataDir, "sounds\\rainLoop.wav", RainLoop()) &&
           WriteWav(dataDir, "sounds\\windLoop.wav", WindLoop()) &&
           WriteWav(dataDir, "sounds\\whoosh.wav", Whoosh()) &&
           WriteWav(dataDir, "sounds\\explosion.wav", Explosion()) &&
           WriteWav(dataDir, "sounds\\waterbubs.wav", WaterBubblesLoop()) &&
           WriteWav(dataDir, "sounds\\slide.wav", Slide()) &&
           WriteWav(dataDir, "sounds\\hit.wav", Hit()) &&
           WriteWav(dataDir, "sounds\\death.wav", Death()) &&
           WriteWav(dataDir, "sounds\\menuMove.wav", MenuMove());
}
