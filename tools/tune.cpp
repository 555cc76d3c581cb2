// The game's theme, "music\wizard3.mid": an air in D minor for flute, oboe,
// horn, harp, strings, cello, timpani and celesta, 36 bars of 4/4 at 96
// beats a minute (about a minute and a half), played over and over.
//
// Form: a quiet introduction (harp and strings, the celesta hinting at the
// tune), the melody on the flute ending open on the dominant, again with
// the oboe below it ending home, a middle strain in F major for horn and
// violins that swells and turns back on A, and the melody once more with
// everyone, easing off into the final bar. The last bar ends on D minor
// with everything let go on the bar line, so the repeat flows into the
// introduction again.
#include "tools/asset_files.h"
#include "tools/asset_steps.h"
#include "tools/midi_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kQuarter = 480;
constexpr int kEighth = kQuarter / 2;
constexpr int kSixteenth = kQuarter / 4;
constexpr int kBar = 4 * kQuarter;
constexpr double kTempo = 96.0;

// General MIDI programs, counted from 0; chosen among the soundfont's
// fuller instruments.
enum Program {
    kCelesta = 8,
    kCello = 42,
    kHarp = 46,
    kTimpani = 47,
    kStringEnsemble = 48,
    kSlowStrings = 49,
    kFrenchHorn = 60,
    kOboe = 68,
    kFlute = 73,
};

// General MIDI controllers.
enum Controller {
    kVolume = 7,
    kPan = 10,
    kExpression = 11,
    kSustain = 64,
    kReverb = 91,
    kChorus = 93,
};

// One bar of the score. Lines are notes with lengths in eighths ("A4/3 D5/1",
// "r/2" a rest; each line fills the bar); chords are one or two names
// sharing the bar ("Dm", "Bb C", "Asus4 A").
struct ScoreBar {
    const char* chords;
    const char* melody;  // the tune, at the flute's and violins' pitch
    const char* counter; // the line below it, at the oboe's and horn's pitch
    const char* bell;    // the celesta
};

// The tune's two endings and its middle strain share their first six bars.
// clang-format off
const ScoreBar kScore[] = {
    // Introduction
    {"Dm",      nullptr, nullptr, nullptr},
    {"Bb",      nullptr, nullptr, "A5/3 D6/1 F6/4"},
    {"Gm",      nullptr, nullptr, nullptr},
    {"Asus4 A", nullptr, nullptr, "E6/3 C#6/1 A5/4"},
    // The tune on the flute, ending open
    {"Dm",   "A4/3 D5/1 F5/2 E5/1 D5/1",      nullptr, nullptr},
    {"C",    "E5/3 C5/1 G4/4",                nullptr, nullptr},
    {"Bb",   "F4/2 G4/1 A4/1 Bb4/2 A4/1 G4/1", nullptr, nullptr},
    {"A",    "C#5/3 B4/1 A4/4",               nullptr, nullptr},
    {"Dm",   "A4/3 D5/1 F5/2 G5/1 A5/1",      nullptr, nullptr},
    {"Gm",   "Bb5/3 A5/1 G5/2 D5/2",          nullptr, nullptr},
    {"Bb C", "F5/2 E5/1 D5/1 C5/2 Bb4/2",     nullptr, nullptr},
    {"A",    "A4/6 r/2",                      nullptr, nullptr},
    // Again with the oboe, ending home
    {"Dm",   "A4/3 D5/1 F5/2 E5/1 D5/1",      "D4/4 F4/4",      nullptr},
    {"C",    "E5/3 C5/1 G4/4",                "E4/4 C4/4",      nullptr},
    {"Bb",   "F4/2 G4/1 A4/1 Bb4/2 A4/1 G4/1", "D4/8",           nullptr},
    {"A",    "C#5/3 B4/1 A4/4",               "E4/4 C#4/4",     nullptr},
    {"Dm",   "A4/3 D5/1 F5/2 G5/1 A5/1",      "F4/4 A4/4",      nullptr},
    {"Gm",   "Bb5/3 A5/1 G5/2 D5/2",          "G4/4 Bb4/4",     nullptr},
    {"Bb A", "F5/2 E5/1 D5/1 E5/2 C#5/2",     "Bb4/4 A4/4",     nullptr},
    {"Dm",   "D5/6 r/2",                      "A4/4 F4/2 r/2",  nullptr},
    // The middle strain in F major
    {"F",       "C5/2 F5/2 A5/3 G5/1",           nullptr, nullptr},
    {"C",       "G5/3 F5/1 E5/2 C5/2",           nullptr, nullptr},
    {"Dm",      "D5/2 F5/1 G5/1 A5/4",           nullptr, nullptr},
    {"Bb",      "Bb5/2 A5/1 G5/1 F5/2 D5/2",     nullptr, nullptr},
    {"F",       "C5/3 F5/1 A5/2 C6/2",           nullptr, nullptr},
    {"C7",      "Bb5/2 A5/1 G5/1 E5/4",          nullptr, nullptr},
    {"Bb Gm",   "F5/2 D5/2 G5/2 Bb5/2",          nullptr, nullptr},
    {"Asus4 A", "A5/4 G5/1 F5/1 E5/2",           nullptr, nullptr},
    // The tune with everyone
    {"Dm",   "A4/3 D5/1 F5/2 E5/1 D5/1",      "D4/4 F4/4",  "A5/3 D6/1 F6/2 E6/1 D6/1"},
    {"C",    "E5/3 C5/1 G4/4",                "E4/4 C4/4",  "E6/3 C6/1 G5/4"},
    {"Bb",   "F4/2 G4/1 A4/1 Bb4/2 A4/1 G4/1", "D4/8",       nullptr},
    {"A",    "C#5/3 B4/1 A4/4",               "E4/4 C#4/4", nullptr},
    {"Dm",   "A4/3 D5/1 F5/2 G5/1 A5/1",      "F4/4 A4/4",  "A5/3 D6/1 F6/2 G6/1 A6/1"},
    {"Gm",   "Bb5/3 A5/1 G5/2 D5/2",          "G4/4 Bb4/4", "Bb6/3 A6/1 G6/2 D6/2"},
    {"Bb A", "F5/2 E5/1 D5/1 E5/2 C#5/2",     "Bb4/4 A4/4", nullptr},
    {"Dm",   "D5/8",                          "A4/4 F4/4",  nullptr},
};
// clang-format on
constexpr int kBars = int(sizeof(kScore) / sizeof(kScore[0]));

enum class HarpStyle { kRolling, kFlowing };
enum class BassStyle { kWhole, kHalves, kDotted, kWalking };
enum Players : unsigned {
    kFluteTune = 1,
    kViolinTune = 2,
    kHornTune = 4, // an octave below the written tune
    kOboeCounter = 8,
    kHornCounter = 16,
};

struct Section {
    int bars;
    int dynamic; // the section's base velocity
    HarpStyle harp;
    BassStyle bass;
    unsigned players;
};

const Section kSections[] = {
    {4, 58, HarpStyle::kRolling, BassStyle::kWhole, 0},
    {8, 66, HarpStyle::kRolling, BassStyle::kHalves, kFluteTune},
    {8, 72, HarpStyle::kRolling, BassStyle::kDotted, kFluteTune | kOboeCounter},
    {8, 80, HarpStyle::kFlowing, BassStyle::kWalking, kViolinTune | kHornTune},
    {8, 78, HarpStyle::kFlowing, BassStyle::kDotted, kFluteTune | kViolinTune | kHornCounter},
};

struct Chord {
    int tones[4]; // pitch classes: root, third (or fourth), fifth, seventh
    int count;
};

struct Span {
    uint32_t start, length;
    Chord chord;
};

struct LineNote {
    int pitch; // -1 for a rest
    int eighth, eighths;
};

bool ParsePitchClass(const char*& s, int& pc) {
    static const int kLetters[7] = {9, 11, 0, 2, 4, 5, 7}; // A to G
    if (*s < 'A' || *s > 'G') return false;
    pc = kLetters[*s++ - 'A'];
    if (*s == '#') pc += 1, ++s;
    if (*s == 'b') pc += 11, ++s;
    pc %= 12;
    return true;
}

bool ParseLine(const char* text, std::vector<LineNote>& notes) {
    notes.clear();
    int at = 0;
    const char* s = text;
    while (*s) {
        if (*s == ' ') {
            ++s;
            continue;
        }
        int pitch = -1, pc = 0;
        if (*s == 'r') {
            ++s;
        } else {
            if (!ParsePitchClass(s, pc) || *s < '0' || *s > '9') return false;
            pitch = 12 * (*s++ - '0' + 1) + pc;
        }
        if (*s++ != '/' || *s < '1' || *s > '8') return false;
        const int length = *s++ - '0';
        notes.push_back({pitch, at, length});
        at += length;
    }
    return at == 8;
}

bool ParseChord(const std::string& name, Chord& chord) {
    const char* s = name.c_str();
    int root = 0;
    if (!ParsePitchClass(s, root)) return false;
    struct Quality {
        const char* suffix;
        int intervals[4];
        int count;
    };
    static const Quality kQualities[] = {
        {"", {0, 4, 7, 0}, 3},    {"m", {0, 3, 7, 0}, 3},    {"7", {0, 4, 7, 10}, 4},
        {"m7", {0, 3, 7, 10}, 4}, {"sus4", {0, 5, 7, 0}, 3},
    };
    for (const Quality& q : kQualities) {
        if (std::strcmp(s, q.suffix) != 0) continue;
        chord.count = q.count;
        for (int i = 0; i < q.count; ++i) chord.tones[i] = (root + q.intervals[i]) % 12;
        return true;
    }
    return false;
}

// The lowest pitch of class pc at or above low.
int Place(int pc, int low) {
    return low + ((pc - low) % 12 + 12) % 12;
}

int SectionOf(int bar) {
    int first = 0;
    for (int s = 0; s < int(sizeof(kSections) / sizeof(kSections[0])); ++s) {
        if (bar < first + kSections[s].bars) return s;
        first += kSections[s].bars;
    }
    return -1;
}

int FirstBarOf(int section) {
    int first = 0;
    for (int s = 0; s < section; ++s) first += kSections[s].bars;
    return first;
}

// The section's loudness, easing off over the last two bars of the tune.
int Dynamic(int bar) {
    const int base = kSections[SectionOf(bar)].dynamic;
    return bar >= kBars - 2 ? base - 6 * (bar - (kBars - 3)) : base;
}

// A line's velocities: louder as it climbs, accents on the beats, and an
// arch over each four-bar phrase.
int LineVelocity(int bar, int eighth, int pitch) {
    const int inPhrase = (bar - FirstBarOf(SectionOf(bar))) % 4;
    const float arch = std::sin(3.14159265f * (inPhrase * 8 + eighth + 0.5f) / 32.0f);
    const int accent = eighth == 0 ? 8 : (eighth % 2 == 0 ? 3 : 0);
    return Dynamic(bar) + int(std::lround(0.8f * (pitch - 72) + 6.0f * arch)) + accent;
}

void PlayLine(MidiTrack& track, const std::vector<LineNote>& notes, int bar, int transpose,
              int velocityShift, uint32_t gap) {
    for (const LineNote& n : notes) {
        if (n.pitch < 0) continue;
        const uint32_t start = uint32_t(bar * kBar + n.eighth * kEighth);
        const uint32_t length = uint32_t(n.eighths * kEighth);
        track.Note(start, length > gap ? length - gap : length, n.pitch + transpose,
                   LineVelocity(bar, n.eighth, n.pitch) + velocityShift);
    }
}

// The strings' chord nearest the last one, kept under the tune.
std::vector<int> Voice(const Chord& chord, const std::vector<int>& previous) {
    std::vector<int> best;
    int bestCost = 1 << 30;
    for (int inversion = 0; inversion < chord.count; ++inversion) {
        for (int low = 52; low <= 62; ++low) {
            std::vector<int> notes;
            int at = low;
            for (int k = 0; k < chord.count; ++k) {
                at = Place(chord.tones[(inversion + k) % chord.count], k == 0 ? low : at + 1);
                notes.push_back(at);
            }
            if (notes[0] != low || notes.back() > 72) continue;
            int cost = 0;
            for (int a : notes) {
                int nearest = 1 << 30;
                for (int b : previous) nearest = std::min(nearest, std::abs(a - b));
                cost += nearest;
            }
            for (int b : previous) {
                int nearest = 1 << 30;
                for (int a : notes) nearest = std::min(nearest, std::abs(a - b));
                cost += nearest;
            }
            if (cost < bestCost) bestCost = cost, best = notes;
        }
    }
    return best;
}

struct HarpStep {
    int tone, octave;
};

void PlayHarp(MidiTrack& harp, const Span& span, int bar, HarpStyle style, bool last) {
    const int root = Place(span.chord.tones[0], 43);
    auto pitchOf = [&](const HarpStep& step) {
        const int base = step.tone == 0 ? root : Place(span.chord.tones[step.tone], root + 1);
        return base + 12 * step.octave;
    };
    const int dynamic = Dynamic(bar) - 12;
    if (last) {
        // The final chord rolled upwards and held to the bar line.
        const HarpStep roll[] = {{0, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}, {0, 2}};
        for (int k = 0; k < 6; ++k) {
            const uint32_t start = span.start + uint32_t(k * kSixteenth);
            harp.Note(start, span.start + span.length - start, pitchOf(roll[k]), dynamic + 4);
        }
        return;
    }
    static const HarpStep kRollingBar[8] = {{0, 0}, {2, 0}, {0, 1}, {1, 1},
                                            {2, 1}, {1, 1}, {0, 1}, {2, 0}};
    static const HarpStep kRollingHalf[4] = {{0, 0}, {2, 0}, {0, 1}, {1, 1}};
    static const HarpStep kFlowingBar[8] = {{0, 0}, {2, 0}, {0, 1}, {1, 1},
                                            {2, 1}, {0, 2}, {2, 1}, {1, 1}};
    static const HarpStep kFlowingHalf[4] = {{0, 0}, {2, 0}, {1, 1}, {2, 1}};
    const bool half = span.length < uint32_t(kBar);
    const HarpStep* steps = style == HarpStyle::kRolling ? (half ? kRollingHalf : kRollingBar)
                                                         : (half ? kFlowingHalf : kFlowingBar);
    const int count = half ? 4 : 8;
    for (int k = 0; k < count; ++k) {
        const int accent = k == 0 ? (span.start % kBar == 0 ? 10 : 6) : 0;
        harp.Note(span.start + uint32_t(k * kEighth), 4 * kEighth, pitchOf(steps[k]),
                  dynamic + accent + 2 * steps[k].octave);
    }
}

// The pitch of class pc within [lo, hi] nearest to `to`.
int Nearest(int pc, int to, int lo, int hi) {
    int best = Place(pc, lo);
    for (int p = best; p <= hi; p += 12)
        if (std::abs(p - to) < std::abs(best - to)) best = p;
    return best;
}

// The cello keeps to the register it is in, so the line moves by steps and
// small leaps; `last` carries its previous note from span to span.
void PlayBass(MidiTrack& cello, const Span& span, const Span& next, int bar, BassStyle style,
              bool final, int& last) {
    const int root = Nearest(span.chord.tones[0], last, 36, 50);
    const int third = Place(span.chord.tones[1], root + 1);
    const int fifth = root + 7 <= 55 ? root + 7 : root - 5;
    const int velocity = Dynamic(bar) - 4;
    struct Step {
        int pitch, eighths;
    };
    std::vector<Step> steps;
    const bool half = span.length < uint32_t(kBar);
    if (final || style == BassStyle::kWhole) {
        steps = {{root, half ? 4 : 8}};
    } else if (style == BassStyle::kHalves) {
        steps = half ? std::vector<Step>{{root, 4}} : std::vector<Step>{{root, 4}, {fifth, 4}};
    } else if (style == BassStyle::kDotted) {
        steps = half ? std::vector<Step>{{root, 3}, {root, 1}}
                     : std::vector<Step>{{root, 3}, {root, 1}, {fifth, 2}, {root + 12, 2}};
    } else {
        // Walking: up through the chord, then a step of the scale next to
        // the next root, from the side the line comes from, leads into it.
        static const bool kInKey[12] = {1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 1, 0}; // D minor, F major
        const int nextRoot = Nearest(next.chord.tones[0], fifth, 36, 50);
        auto leadFrom = [&](int step) {
            int lead = nextRoot + step;
            while (!kInKey[lead % 12]) lead += step;
            return lead;
        };
        int lead = leadFrom(fifth > nextRoot ? 1 : -1);
        // Never the fifth again: then the line turns round the next root.
        if (lead == fifth) lead = leadFrom(fifth > nextRoot ? -1 : 1);
        steps = half ? std::vector<Step>{{root, 2}, {fifth, 2}}
                     : std::vector<Step>{{root, 2}, {third, 2}, {fifth, 2}, {lead, 2}};
    }
    uint32_t at = span.start;
    for (const Step& s : steps) {
        const uint32_t length = uint32_t(s.eighths * kEighth);
        const bool held = final || style == BassStyle::kWhole;
        cello.Note(at, held ? length : length - 40, s.pitch, velocity + (at % kBar == 0 ? 8 : 0));
        at += length;
        last = s.pitch;
    }
}

void Roll(MidiTrack& timpani, uint32_t start, int strokes, int pitch, int from, int to) {
    for (int k = 0; k < strokes; ++k) {
        timpani.Note(start + uint32_t(k * kSixteenth), kSixteenth, pitch,
                     from + (to - from) * k / std::max(1, strokes - 1));
    }
}

void PlayTimpani(MidiTrack& timpani) {
    const int kD = 50, kA = 45, kC = 48, kF = 41;
    auto at = [](int bar, int eighth) { return uint32_t((bar - 1) * kBar + eighth * kEighth); };
    // Rolls into the sections and strokes on their downbeats.
    Roll(timpani, at(4, 4), 8, kA, 30, 70);
    timpani.Note(at(5, 0), kQuarter, kD, 78);
    Roll(timpani, at(12, 4), 8, kA, 35, 80);
    timpani.Note(at(13, 0), kQuarter, kD, 84);
    timpani.Note(at(20, 4), kEighth, kC, 64);
    timpani.Note(at(20, 5), kEighth, kC, 72);
    timpani.Note(at(20, 6), kQuarter, kC, 84);
    timpani.Note(at(21, 0), kQuarter * 2, kF, 96);
    timpani.Note(at(25, 0), kQuarter * 2, kF, 82);
    Roll(timpani, at(28, 0), 16, kA, 40, 106);
    timpani.Note(at(29, 0), kQuarter * 2, kD, 112);
    timpani.Note(at(33, 0), kQuarter * 2, kD, 90);
    timpani.Note(at(35, 4), kQuarter, kA, 80);
    timpani.Note(at(36, 0), kBar, kD, 86);
}

struct TrackSetup {
    const char* name;
    int channel, program, volume, pan, reverb, chorus;
};

// clang-format off
const TrackSetup kTracks[] = {
    {"Flute",    0, kFlute,          124, 52, 72, 0},
    {"Oboe",     1, kOboe,           110, 76, 64, 0},
    {"Horn",     2, kFrenchHorn,      96, 44, 70, 0},
    {"Violins",  3, kStringEnsemble,  64, 40, 80, 10},
    {"Strings",  4, kSlowStrings,     84, 68, 90, 30},
    {"Harp",     5, kHarp,           100, 84, 80, 0},
    {"Cello",    6, kCello,          100, 58, 56, 0},
    {"Timpani",  7, kTimpani,        110, 64, 64, 0},
    {"Celesta",  8, kCelesta,        120, 90, 90, 0},
};
// clang-format on
enum TrackIndex {
    kFluteTrack,
    kOboeTrack,
    kHornTrack,
    kViolinTrack,
    kStringTrack,
    kHarpTrack,
    kCelloTrack,
    kTimpaniTrack,
    kCelestaTrack
};

} // namespace

bool WriteTune(const std::string& dataDir) {
    int sectionBars = 0;
    for (const Section& s : kSections) sectionBars += s.bars;
    if (sectionBars != kBars) {
        std::fprintf(stderr, "tune: the sections cover %d bars of %d\n", sectionBars, kBars);
        return false;
    }
    std::vector<Span> spans;
    std::vector<int> barFirstSpan;
    for (int bar = 0; bar < kBars; ++bar) {
        std::vector<std::string> names;
        std::string word;
        for (const char* c = kScore[bar].chords;; ++c) {
            if (*c == ' ' || *c == 0) {
                if (!word.empty()) names.push_back(word);
                word.clear();
                if (*c == 0) break;
            } else {
                word.push_back(*c);
            }
        }
        barFirstSpan.push_back(int(spans.size()));
        for (size_t k = 0; k < names.size(); ++k) {
            Span span;
            span.length = uint32_t(kBar / int(names.size()));
            span.start = uint32_t(bar * kBar) + uint32_t(k) * span.length;
            if (names.size() > 2 || !ParseChord(names[k], span.chord)) {
                std::fprintf(stderr, "tune: bad chords \"%s\" in bar %d\n", kScore[bar].chords,
                             bar + 1);
                return false;
            }
            spans.push_back(span);
        }
    }

    std::vector<MidiTrack> tracks;
    tracks.emplace_back("Vesk: the duel's theme", 0);
    MidiTrack& conductor = tracks.back();
    conductor.TimeSignature(0, 4, 2);
    conductor.KeySignature(0, -1, true);
    conductor.Tempo(0, kTempo);
    // A breath before the repeat: the last bar slows a little.
    const uint32_t lastBar = uint32_t((kBars - 1) * kBar);
    conductor.Tempo(lastBar + kQuarter, kTempo - 4.0);
    conductor.Tempo(lastBar + 2 * kQuarter, kTempo - 10.0);
    conductor.Tempo(lastBar + 3 * kQuarter, kTempo - 16.0);
    for (const TrackSetup& t : kTracks) {
        tracks.emplace_back(t.name, t.channel);
        MidiTrack& track = tracks.back();
        track.Program(0, t.program);
        track.Control(0, kVolume, t.volume);
        track.Control(0, kPan, t.pan);
        track.Control(0, kExpression, 100);
        track.Control(0, kSustain, 0);
        track.Control(0, kReverb, t.reverb);
        track.Control(0, kChorus, t.chorus);
    }
    MidiTrack* part[9];
    for (int k = 0; k < 9; ++k) part[k] = &tracks[size_t(k) + 1];

    std::vector<int> voicing = {57, 62, 65};
    int bassNote = 38;
    std::vector<LineNote> notes;
    for (int bar = 0; bar < kBars; ++bar) {
        const Section& section = kSections[SectionOf(bar)];
        const ScoreBar& score = kScore[bar];
        const bool last = bar == kBars - 1;
        if (score.melody) {
            if (!ParseLine(score.melody, notes)) {
                std::fprintf(stderr, "tune: bad melody in bar %d\n", bar + 1);
                return false;
            }
            if (section.players & kFluteTune) PlayLine(*part[kFluteTrack], notes, bar, 0, 0, 12);
            if (section.players & kViolinTune) PlayLine(*part[kViolinTrack], notes, bar, 0, -6, 0);
            if (section.players & kHornTune) PlayLine(*part[kHornTrack], notes, bar, -12, 0, 24);
        }
        if (score.counter) {
            if (!ParseLine(score.counter, notes)) {
                std::fprintf(stderr, "tune: bad counter-line in bar %d\n", bar + 1);
                return false;
            }
            if (section.players & kOboeCounter) PlayLine(*part[kOboeTrack], notes, bar, 0, -2, 16);
            if (section.players & kHornCounter) PlayLine(*part[kHornTrack], notes, bar, 0, -10, 16);
        }
        if (score.bell) {
            if (!ParseLine(score.bell, notes)) {
                std::fprintf(stderr, "tune: bad celesta line in bar %d\n", bar + 1);
                return false;
            }
            PlayLine(*part[kCelestaTrack], notes, bar, 0, -8, 0);
        }
        const int firstSpan = barFirstSpan[size_t(bar)];
        const int endSpan = bar + 1 < kBars ? barFirstSpan[size_t(bar) + 1] : int(spans.size());
        for (int k = firstSpan; k < endSpan; ++k) {
            const Span& span = spans[size_t(k)];
            const Span& next = spans[(size_t(k) + 1) % spans.size()];
            PlayHarp(*part[kHarpTrack], span, bar, section.harp, last);
            PlayBass(*part[kCelloTrack], span, next, bar, section.bass, last, bassNote);
            voicing = Voice(span.chord, voicing);
            for (int pitch : voicing)
                part[kStringTrack]->Note(span.start, span.length, pitch, Dynamic(bar) - 6);
        }
        // The strings swell and settle over every two bars.
        for (int beat = 0; beat < 4; ++beat) {
            const float swell = std::sin(3.14159265f * ((bar % 2) * 4 + beat) / 8.0f);
            part[kStringTrack]->Control(uint32_t(bar * kBar + beat * kQuarter), kExpression,
                                        100 + int(std::lround(22.0f * swell)));
        }
    }
    PlayTimpani(*part[kTimpaniTrack]);

    const uint32_t endTick = uint32_t(kBars * kBar);
    return WriteBytes(dataDir, "music\\wizard3.mid", EncodeMidiFile(tracks, kQuarter, endTick));
}
