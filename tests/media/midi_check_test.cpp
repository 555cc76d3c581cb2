// The MIDI check the tune passes before the synthesiser sees it: the game's
// own tune passes whole and is refused cut anywhere, and each kind of damage
// is named. (A duel with its tune cut: tests/programs/bad_data_test.cpp.)
#include "media/midi_check.h"
#include "support/sound_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const std::string kTunePath = std::string(VESK_DATA_DIR) + "/music/wizard3.mid";

// A file that can't be opened gives an empty vector, not an error.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

// An empty string means the file passes. An empty vector may hand over a null pointer with a size
// of 0.
std::string Check(const std::vector<uint8_t>& bytes) {
    return CheckMidiFile(bytes.data(), bytes.size());
}

// A file of format 1 with the given tracks' events (each without its chunk
// header), 480 ticks a beat.
std::vector<uint8_t> MidiFile(const std::vector<std::vector<uint8_t>>& tracks, int format = 1,
                              int declared = -1, uint16_t division = 480) {
    // Left at -1, declared becomes the real number of tracks; another value lets the header
    // disagree with the chunks that follow.
    const int count = declared < 0 ? int(tracks.size()) : declared;
    // Fourteen bytes, numbers high byte first: the length is at 4, the format at 8, the track
    // count at 10 and the division at 12. The damaged files below are patched by these offsets. A
    // division of 480 is 0x01E0, stored as 1 and 0xE0.
    std::vector<uint8_t> bytes = {'M',
                                  'T',
                                  'h',
                                  'd',
                                  0,
                                  0,
                                  0,
                                  6,
                                  0,
                                  uint8_t(format),
                                  uint8_t(count >> 8),
                                  uint8_t(count),
                                  uint8_t(division >> 8),
                                  uint8_t(division)};
    for (const std::vector<uint8_t>& events : tracks) {
        const uint32_t length = uint32_t(events.size());
        bytes.insert(bytes.end(), {'M', 'T', 'r', 'k', uint8_t(length >> 24), uint8_t(length >> 16),
                                   uint8_t(length >> 8), uint8_t(length)});
        bytes.insert(bytes.end(), events.begin(), events.end());
    }
    return bytes;
}

// A note a beat long, then the end of the track.
const std::vector<uint8_t> kNote = {0x00, 0x90, 60,   100,  0x83, 0x60, 0x80,
                                    60,   0,    0x00, 0xFF, 0x2F, 0};

// The same note without the end of its track, so the caller adds the ending, good or bad. The
// bytes 0x83 0x60 are a time of 3 * 128 + 96 = 480 ticks, one beat. The last status is 0x80, which
// a following event without a status takes over.
std::vector<uint8_t> WithNote(const std::vector<uint8_t>& events) {
    std::vector<uint8_t> track = {0x00, 0x90, 60, 100, 0x83, 0x60, 0x80, 60, 0};
    for (uint8_t byte : events) track.push_back(byte);
    return track;
}

} // namespace

TEST(MidiCheck, TheGamesTunePassesWholeAndIsRefusedCutAnywhere) {
    const std::vector<uint8_t> tune = ReadFile(kTunePath);
    // A tune that couldn't be read would be empty, and the loop below would then check nothing.
    ASSERT_GT(tune.size(), 1000u);
    EXPECT_EQ(Check(tune), "");
    EXPECT_EQ(Check(EncodeMidiNotes({60, 64}, 0.5)), "");
    // The last cut is one byte short of the whole, so losing just the final byte must be noticed
    // as well.
    for (size_t length = 0; length < tune.size(); ++length)
        ASSERT_NE(CheckMidiFile(tune.data(), length), "") << "cut to " << length << " bytes";
    // Which track the middle falls in depends on this tune; another one may need another number
    // here.
    EXPECT_EQ(CheckMidiFile(tune.data(), tune.size() / 2), "track 7 runs past the end of the file");
}

// Problems are compared word for word, so a changed message in CheckMidiFile fails here. Tracks
// are counted from 1.
TEST(MidiCheck, EachKindOfDamageIsNamed) {
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        const char* problem; // empty: played
    };
    std::vector<uint8_t> longHeader = MidiFile({kNote});
    // The low byte of the header's length: it now claims 7 bytes while 6 are there.
    longHeader[7] = 7;
    std::vector<uint8_t> unknownChunk = MidiFile({kNote});
    // Goes in right after the header. Its length of 2 matches its two bytes, so a reader that
    // skips by length finds the track behind it, and the header's count of one track still holds.
    unknownChunk.insert(unknownChunk.begin() + 14, {'X', 'x', 'x', 'x', 0, 0, 0, 2, 1, 2});
    // One track is declared and none is there, but the chunk that claims 9 bytes and holds 1 is
    // the problem named.
    std::vector<uint8_t> chunkPastEnd = MidiFile({}, 1, 1);
    chunkPastEnd.insert(chunkPastEnd.end(), {'X', 'x', 'x', 'x', 0, 0, 0, 9, 1});
    // Where a file has two problems the table fixes which is named: the one with a zero tempo also
    // lasts no time, yet the tempo is reported. A set top bit means that a time goes on, so a lone
    // 0x81 is cut, and four such bytes in a row make the time too long. In the division that bit
    // means frames a second. A meta event ends running status, so the 62 after one has no status
    // to use.
    const Case cases[] = {
        {"a sound file", MidiFile({kNote}), ""},
        {"running status", MidiFile({WithNote({0x00, 62, 100, 0x60, 62, 0, 0x00, 0xFF, 0x2F, 0})}),
         ""},
        {"a chunk of another kind skipped", unknownChunk, ""},
        {"empty", {}, "it is not a MIDI file"},
        {"another kind of file",
         {'R', 'I', 'F', 'F', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         "it is not a MIDI file"},
        {"a longer header", longHeader, "its header is not the standard 6 bytes"},
        {"format 3", MidiFile({kNote}, 3), "its format 3 is none of 0, 1 and 2"},
        {"no tracks", MidiFile({}), "it has no tracks"},
        {"format 0 with two tracks", MidiFile({kNote, kNote}, 0),
         "a file of format 0 has one track, not 2"},
        {"frames a second", MidiFile({kNote}, 1, -1, 0xE728),
         "it counts time in frames a second, not ticks a beat"},
        {"no ticks a beat", MidiFile({kNote}, 1, -1, 0), "it counts no ticks a beat"},
        {"a track declared but missing", MidiFile({kNote}, 1, 2),
         "it is cut short: 1 of its 2 tracks are there"},
        {"a chunk past the end", chunkPastEnd, "a chunk runs past the end of the file"},
        {"no end of track", MidiFile({WithNote({})}), "track 1 has no end-of-track event"},
        {"events after the end", MidiFile({WithNote({0x00, 0xFF, 0x2F, 0, 0x00, 0x90, 1, 1})}),
         "track 1 goes on after its end-of-track event"},
        {"an end with data", MidiFile({WithNote({0x00, 0xFF, 0x2F, 1, 0})}),
         "track 1 has an end-of-track event with data"},
        {"data with no status", MidiFile({{0x00, 60, 100, 0x00, 0xFF, 0x2F, 0}}),
         "track 1 has an event without a status"},
        {"running status after a meta event",
         MidiFile({WithNote({0x00, 0xFF, 0x01, 1, 'a', 0x00, 62, 100, 0x00, 0xFF, 0x2F, 0})}),
         "track 1 has an event without a status"},
        {"a data byte out of range", MidiFile({{0x00, 0x90, 0x80, 100, 0x00, 0xFF, 0x2F, 0}}),
         "track 1 has a channel event out of range"},
        {"a channel event cut", MidiFile({{0x00, 0x90, 60}}),
         "track 1 is cut inside a channel event"},
        {"a time of five bytes", MidiFile({{0x81, 0x81, 0x81, 0x81, 0x01, 0xFF, 0x2F, 0}}),
         "track 1 has an event time that is cut or too long"},
        {"a time at the end", MidiFile({WithNote({0x81})}),
         "track 1 has an event time that is cut or too long"},
        {"nothing after a time", MidiFile({WithNote({0x00})}),
         "track 1 ends before its last event"},
        {"a meta event past the track", MidiFile({WithNote({0x00, 0xFF, 0x01, 9, 'a'})}),
         "track 1 is cut inside a meta event"},
        {"a system-exclusive event past the track", MidiFile({WithNote({0x00, 0xF0, 5, 1})}),
         "track 1 is cut inside a system-exclusive event"},
        {"a real-time event", MidiFile({WithNote({0x00, 0xF8, 0x00, 0xFF, 0x2F, 0})}),
         "track 1 holds a real-time event, which a file may not"},
        {"a tempo of zero", MidiFile({{0x00, 0xFF, 0x51, 3, 0, 0, 0, 0x00, 0xFF, 0x2F, 0}}),
         "track 1 sets a tempo of no length"},
        {"the second track damaged", MidiFile({kNote, {0x00, 0x90, 60}}),
         "track 2 is cut inside a channel event"},
        {"no time at all", MidiFile({{0x00, 0x90, 60, 100, 0x00, 0xFF, 0x2F, 0}}),
         "it lasts no time at all"},
    };
    // A failed case doesn't stop the rest, so its name is printed to tell which one it was.
    for (const Case& c : cases) EXPECT_EQ(Check(c.file), c.problem) << c.name;
}
