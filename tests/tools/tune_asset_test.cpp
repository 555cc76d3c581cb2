// The generated tune read back as a standard MIDI file: its tracks and
// instruments, its length, a melody over an accompaniment throughout, and an
// end that loops cleanly (nothing left sounding, everything on the last bar
// line, every repeat starting from the same settings).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tools/data_file.h"

namespace {

// Decodes a MIDI file's bytes into tracks of events stamped with absolute ticks, then tests the
// tune on those events. Reader is the byte cursor; ParseSmf drives it through the header and each
// track and fills an Smf. The fixture parses the file afresh before each test, so tests share no
// state. Track 0 is the conductor: its time signature, tempi and end tick are the yardstick for
// the other tracks, so tests that divide by the bar length first assert that it is not zero.
struct MidiEvent {
    uint32_t tick;
    uint8_t status; // 0xff for meta events
    uint8_t a, b;   // data bytes, or for meta events the type in a
    std::vector<uint8_t> data;
};

// Ticks count from the start of the track, not from the previous event. endTick is the tick of the
// end-of-track event, so it can lie after the last note.
struct Track {
    std::string name;
    std::vector<MidiEvent> events;
    uint32_t endTick = 0;
    bool ended = false;
};

struct Smf {
    int format = -1, division = 0;
    std::vector<Track> tracks;
};

// Only VarLength checks bounds for itself. Before U8 or Big the caller must have asked Has for
// enough bytes. The bytes are held by reference, so the vector must outlive the reader.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& b) : bytes(b) {}
    bool Has(size_t n) const { return at + n <= bytes.size(); }
    uint8_t U8() { return bytes[at++]; }
    // Most significant byte first: 00 00 01 E0 gives 480.
    uint32_t Big(int n) {
        uint32_t v = 0;
        while (n-- > 0) v = v << 8 | bytes[at++];
        return v;
    }
    // Seven bits a byte, high group first, with the top bit set on all but the last: 81 48 gives 1
    // * 128 + 72 = 200. Fails if the bytes run out or a fourth byte still asks for more.
    bool VarLength(uint32_t& v) {
        v = 0;
        for (int i = 0; i < 4; ++i) {
            if (!Has(1)) return false;
            const uint8_t c = U8();
            v = v << 7 | (c & 0x7f);
            if (!(c & 0x80)) return true;
        }
        return false;
    }
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
};

// Any malformed byte fails the whole read with a reason.
::testing::AssertionResult ParseSmf(const std::vector<uint8_t>& bytes, Smf& smf) {
    Reader r(bytes);
    // 14 bytes are the tag, the length and three 16-bit fields, so this one check covers the Big
    // calls below.
    if (!r.Has(14) || std::memcmp(bytes.data(), "MThd", 4) != 0)
        return ::testing::AssertionFailure() << "no MThd";
    r.at = 4;
    if (r.Big(4) != 6) return ::testing::AssertionFailure() << "header length";
    smf.format = int(r.Big(2));
    const uint32_t count = r.Big(2);
    smf.division = int(r.Big(2));
    // A set top bit would mean SMPTE time, where a tick is not a fraction of a quarter note and
    // the bar and tempo sums here would not hold.
    if (smf.division <= 0 || smf.division >= 0x8000)
        return ::testing::AssertionFailure() << "not ticks per quarter";
    for (uint32_t t = 0; t < count; ++t) {
        if (!r.Has(8) || std::memcmp(&bytes[r.at], "MTrk", 4) != 0)
            return ::testing::AssertionFailure() << "track " << t << " missing";
        r.at += 4;
        const uint32_t length = r.Big(4);
        if (!r.Has(length)) return ::testing::AssertionFailure() << "track " << t << " cut";
        const size_t end = r.at + length;
        Track track;
        uint32_t tick = 0;
        // The last channel status, which later events may leave out. It starts at 0 in each track,
        // so a track's first channel event must carry its own.
        uint8_t running = 0;
        while (r.at < end) {
            uint32_t delta;
            // Once the end event has been seen, any further byte inside the track's length is an
            // error.
            if (!r.VarLength(delta) || track.ended)
                return ::testing::AssertionFailure() << "events after the end of track " << t;
            tick += delta;
            MidiEvent e{tick, 0, 0, 0, {}};
            if (r.at >= end) return ::testing::AssertionFailure() << "cut event";
            uint8_t status = bytes[r.at];
            if (status == 0xff) {
                r.at++;
                uint32_t n;
                if (!r.Has(1)) return ::testing::AssertionFailure() << "cut meta";
                e.status = 0xff, e.a = r.U8();
                if (!r.VarLength(n) || r.at + n > end)
                    return ::testing::AssertionFailure() << "cut meta";
                e.data.assign(bytes.begin() + long(r.at), bytes.begin() + long(r.at + n));
                r.at += n;
                if (e.a == 0x03) track.name.assign(e.data.begin(), e.data.end());
                if (e.a == 0x2f) track.ended = true, track.endTick = tick;
            } else if (status == 0xf0 || status == 0xf7) {
                r.at++;
                uint32_t n;
                if (!r.VarLength(n) || r.at + n > end)
                    return ::testing::AssertionFailure() << "cut sysex";
                r.at += n;
                // A sysex is not stored, but its delta is already added to tick, so later events
                // keep their time.
                continue;
            } else {
                // Without a status byte the cursor stays put, and the byte is read below as data.
                // After 90 3C 40, an event of just 3C 00 is again status 90, with key 3C and
                // velocity 0.
                if (status & 0x80) {
                    running = status, r.at++;
                } else if (!running) {
                    return ::testing::AssertionFailure() << "data byte without a status";
                }
                e.status = running;
                const int kind = running & 0xf0;
                // Program change and channel pressure carry one data byte; b then stays 0.
                const int n = (kind == 0xc0 || kind == 0xd0) ? 1 : 2;
                if (r.at + size_t(n) > end) return ::testing::AssertionFailure() << "cut event";
                e.a = r.U8();
                if (n == 2) e.b = r.U8();
                if ((e.a | e.b) & 0x80) return ::testing::AssertionFailure() << "bad data byte";
            }
            track.events.push_back(e);
        }
        if (!track.ended) return ::testing::AssertionFailure() << "track " << t << " has no end";
        smf.tracks.push_back(track);
    }
    if (r.at != bytes.size()) return ::testing::AssertionFailure() << "bytes after the last track";
    return ::testing::AssertionSuccess();
}

class TuneAsset : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ReadBytes(std::string(VESK_DATA_DIR) + "/music/wizard3.mid", bytes));
        // A fatal failure here keeps the test body from running on a half-filled smf.
        ASSERT_TRUE(ParseSmf(bytes, smf));
    }
    // Ticks a bar, from the conductor's time signature.
    uint32_t BarTicks() const {
        // The second data byte is the beat unit as a power of two. 4/4 is stored as 4, 2, giving
        // division * 16 >> 2, four quarters; 6/8 is 6, 3, giving division * 24 >> 3, three
        // quarters.
        for (const MidiEvent& e : smf.tracks[0].events)
            if (e.status == 0xff && e.a == 0x58 && e.data.size() >= 2)
                return uint32_t(smf.division) * 4 * e.data[0] >> e.data[1];
        return 0;
    }
    Smf smf;
};

struct Instrument {
    const char* name;
    int channel, program;
    int minNotes;
};

// In track order after the conductor, since the test pairs track t with entry t - 1. Programs
// count from 0, as the file stores them.
const Instrument kInstruments[] = {
    {"Flute", 0, 73, 80},   {"Oboe", 1, 68, 10},     {"Horn", 2, 60, 40},
    {"Violins", 3, 48, 60}, {"Strings", 4, 49, 100}, {"Harp", 5, 46, 200},
    {"Cello", 6, 42, 60},   {"Timpani", 7, 47, 20},  {"Celesta", 8, 8, 10},
};

TEST_F(TuneAsset, ConductorAndOneTrackPerInstrument) {
    EXPECT_EQ(smf.format, 1);
    ASSERT_EQ(smf.tracks.size(), 1 + sizeof(kInstruments) / sizeof(kInstruments[0]));
    EXPECT_EQ(BarTicks(), uint32_t(smf.division) * 4) << "not 4/4";
    for (const MidiEvent& e : smf.tracks[0].events)
        EXPECT_EQ(e.status, 0xff) << "the conductor plays nothing";
    for (size_t t = 1; t < smf.tracks.size(); ++t) {
        const Instrument& want = kInstruments[t - 1];
        const Track& track = smf.tracks[t];
        EXPECT_EQ(track.name, want.name);
        int notes = 0, program = -1;
        bool oneChannel = true;
        for (const MidiEvent& e : track.events) {
            if (e.status == 0xff) continue;
            oneChannel = oneChannel && (e.status & 15) == want.channel;
            if ((e.status & 0xf0) == 0xc0 && e.tick == 0) program = e.a;
            // A note-on with velocity 0 is a release, so it is not counted.
            if ((e.status & 0xf0) == 0x90 && e.b > 0) ++notes;
        }
        EXPECT_TRUE(oneChannel) << want.name;
        EXPECT_EQ(program, want.program) << want.name;
        EXPECT_GE(notes, want.minNotes) << want.name;
    }
}

TEST_F(TuneAsset, LastsOverAMinuteAtItsTempi) {
    // MIDI's default of 500000 microseconds a quarter (120 a minute) holds until the first tempo
    // event; one at tick 0 replaces it.
    std::map<uint32_t, uint32_t> tempo = {{0, 500000}};
    for (const MidiEvent& e : smf.tracks[0].events)
        if (e.status == 0xff && e.a == 0x51 && e.data.size() == 3)
            tempo[e.tick] = uint32_t(e.data[0]) << 16 | e.data[1] << 8 | e.data[2];
    const uint32_t end = smf.tracks[0].endTick;
    double seconds = 0.0;
    for (auto it = tempo.begin(); it != tempo.end() && it->first < end; ++it) {
        const auto next = std::next(it);
        const uint32_t until = next == tempo.end() ? end : std::min(next->first, end);
        // Ticks over division are quarters: at 480 a quarter, 960 ticks at 500000 last 1 second.
        seconds += double(until - it->first) / smf.division * it->second / 1e6;
    }
    EXPECT_GE(seconds, 60.0);
    EXPECT_LE(seconds, 180.0);
}

TEST_F(TuneAsset, EveryTrackEndsOnTheLastBarLineWithNothingSounding) {
    const uint32_t end = smf.tracks[0].endTick;
    ASSERT_GT(BarTicks(), 0u);
    EXPECT_EQ(end % BarTicks(), 0u);
    for (const Track& track : smf.tracks) {
        EXPECT_EQ(track.endTick, end) << track.name;
        std::set<int> sounding; // channel * 128 + key
        // Taken in file order, so when a key is repeated on one tick its release must come before
        // the new strike.
        for (const MidiEvent& e : track.events) {
            const int kind = e.status & 0xf0, key = (e.status & 15) * 128 + e.a;
            if (e.status == 0xff) continue;
            if (kind == 0x90 && e.b > 0) {
                EXPECT_FALSE(sounding.count(key)) << track.name << ": key " << int(e.a)
                                                  << " struck again while sounding at " << e.tick;
                sounding.insert(key);
            } else if (kind == 0x80 || kind == 0x90) {
                EXPECT_TRUE(sounding.erase(key)) << track.name << ": release without a note";
            }
        }
        EXPECT_TRUE(sounding.empty()) << track.name << " leaves notes on at the end";
    }
}

// A looping player starts each repeat at tick 0 with whatever controller
// values the last pass left: every controller a track moves is set again at
// its start, and no pitch bend is left bent.
TEST_F(TuneAsset, EveryRepeatStartsFromTheSameSettings) {
    for (const Track& track : smf.tracks) {
        std::set<int> atStart, used;
        for (const MidiEvent& e : track.events) {
            // Controllers set only at tick 0 need no partner; those moved later must also appear
            // there.
            if ((e.status & 0xf0) == 0xb0) (e.tick == 0 ? atStart : used).insert(e.a);
            EXPECT_NE(e.status & 0xf0, 0xe0) << track.name << " bends pitch";
        }
        for (int controller : used)
            EXPECT_TRUE(atStart.count(controller)) << track.name << ": controller " << controller;
    }
}

// In every bar after the introduction a tune instrument (flute, violins or
// horn) sings over the harp and cello, and the drum channel stays unused.
TEST_F(TuneAsset, MelodyOverAccompanimentInEveryBar) {
    const uint32_t bar = BarTicks();
    ASSERT_GT(bar, 0u);
    const uint32_t bars = smf.tracks[0].endTick / bar;
    std::map<std::string, std::vector<bool>> sounds;
    for (const Track& track : smf.tracks) {
        std::vector<bool>& inBar = sounds[track.name];
        inBar.assign(bars, false);
        for (const MidiEvent& e : track.events) {
            // Only a bar in which a note is struck counts, not one it is merely held into. The
            // bound keeps a strike on the end tick from indexing past the last bar.
            if ((e.status & 0xf0) == 0x90 && e.b > 0 && e.tick / bar < bars)
                inBar[e.tick / bar] = true;
            EXPECT_NE(e.status & 15, 9) << track.name << " plays drums";
        }
    }
    // The first four bars are the introduction; b counts from 0, the messages from 1.
    for (uint32_t b = 4; b < bars; ++b) {
        EXPECT_TRUE(sounds["Flute"][b] || sounds["Violins"][b] || sounds["Horn"][b])
            << "no tune in bar " << b + 1;
        EXPECT_TRUE(sounds["Harp"][b] && sounds["Cello"][b]) << "bar " << b + 1 << " is bare";
    }
}

} // namespace
