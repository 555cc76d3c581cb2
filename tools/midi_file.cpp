// Writing MIDI tracks and files.
#include "tools/midi_file.h"

#include <algorithm>
#include <cmath>

namespace {

uint8_t Clamp7(int v) {
    return uint8_t(std::clamp(v, 0, 127));
}

// Seven-bit groups come off low end first and are written in reverse, with the top bit set on all
// but the last byte, so 200 becomes 0x81 0x48. The do-while gives zero its one byte, and five
// groups hold any 32-bit value.
void PutVarLength(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t bytes[5];
    int n = 0;
    do {
        bytes[n++] = uint8_t(v & 0x7f);
        v >>= 7;
    } while (v != 0);
    while (n > 0) {
        --n;
        out.push_back(uint8_t(bytes[n] | (n > 0 ? 0x80 : 0)));
    }
}

void PutBig32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

} // namespace

MidiTrack::MidiTrack(const std::string& trackName, int trackChannel)
    : name(trackName), channel(trackChannel & 15) {}

void MidiTrack::Meta(uint32_t tick, int type, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> bytes = {0xff, uint8_t(type)};
    PutVarLength(bytes, uint32_t(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    events.push_back({tick, 1, bytes});
}

void MidiTrack::Program(uint32_t tick, int program) {
    events.push_back({tick, 1, {uint8_t(0xc0 | channel), Clamp7(program)}});
}

void MidiTrack::Control(uint32_t tick, int controller, int value) {
    events.push_back({tick, 1, {uint8_t(0xb0 | channel), Clamp7(controller), Clamp7(value)}});
}

// Notes stay as spans until Encode, because a later strike on the same key can shorten them.
// Velocity starts at 1, since MIDI reads a note-on with velocity 0 as a release.
void MidiTrack::Note(uint32_t tick, uint32_t length, int pitch, int velocity) {
    if (length == 0 || pitch < 0 || pitch > 127) return;
    notes.push_back({tick, tick + length, pitch, std::clamp(velocity, 1, 127)});
}

// MIDI stores tempo as microseconds per quarter note in three bytes: 120 beats per minute gives
// 500000, or 07 A1 20. Rates below about 3.6 do not fit.
void MidiTrack::Tempo(uint32_t tick, double beatsPerMinute) {
    const uint32_t micros = uint32_t(std::lround(60000000.0 / beatsPerMinute));
    Meta(tick, 0x51, {uint8_t(micros >> 16), uint8_t(micros >> 8), uint8_t(micros)});
}

// The denominator is a power of two, so 6/8 is passed as 6 and 3.
void MidiTrack::TimeSignature(uint32_t tick, int numerator, int denominatorPower) {
    Meta(tick, 0x58, {uint8_t(numerator), uint8_t(denominatorPower), 24, 8});
}

// Flats are negative and stored in two's complement: three flats become 0xFD.
void MidiTrack::KeySignature(uint32_t tick, int sharps, bool minor) {
    Meta(tick, 0x59, {uint8_t(int8_t(sharps)), uint8_t(minor ? 1 : 0)});
}

std::vector<uint8_t> MidiTrack::Encode(uint32_t endTick) const {
    std::vector<Event> all;
    std::vector<uint8_t> title = {0xff, 0x03};
    PutVarLength(title, uint32_t(name.size()));
    title.insert(title.end(), name.begin(), name.end());
    all.push_back({0, -1, title});
    for (const Event& e : events)
        if (e.tick <= endTick) all.push_back(e);

    std::vector<NoteSpan> spans = notes;
    // Sorting by key, then start, puts the next strike of the same key right behind each note, so
    // one look ahead finds where to cut.
    std::stable_sort(spans.begin(), spans.end(), [](const NoteSpan& a, const NoteSpan& b) {
        return a.pitch != b.pitch ? a.pitch < b.pitch : a.start < b.start;
    });
    for (size_t i = 0; i < spans.size(); ++i) {
        NoteSpan s = spans[i];
        if (i + 1 < spans.size() && spans[i + 1].pitch == s.pitch)
            s.end = std::min(s.end, spans[i + 1].start);
        s.end = std::min(s.end, endTick);
        // Of two notes with the same key and start, the earlier added is cut to nothing and
        // dropped here; the later one sounds.
        if (s.start >= s.end) continue;
        all.push_back(
            {s.start, 2, {uint8_t(0x90 | channel), uint8_t(s.pitch), uint8_t(s.velocity)}});
        // Order 0 puts this release ahead of a note-on at the same tick; the other way round it
        // would silence the new note.
        all.push_back({s.end, 0, {uint8_t(0x80 | channel), uint8_t(s.pitch), 64}});
    }
    // A stable sort keeps events of equal tick and order as they were added.
    std::stable_sort(all.begin(), all.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });

    std::vector<uint8_t> body;
    uint32_t now = 0;
    for (const Event& e : all) {
        // Times are stored as gaps. Sorted ticks, none beyond endTick, keep these unsigned
        // subtractions from wrapping.
        PutVarLength(body, e.tick - now);
        now = e.tick;
        body.insert(body.end(), e.bytes.begin(), e.bytes.end());
    }
    PutVarLength(body, endTick - now);
    body.insert(body.end(), {0xff, 0x2f, 0x00});

    std::vector<uint8_t> chunk;
    PutTag(chunk, "MTrk");
    // The length counts only the body, which is therefore built first.
    PutBig32(chunk, uint32_t(body.size()));
    chunk.insert(chunk.end(), body.begin(), body.end());
    return chunk;
}

std::vector<uint8_t> EncodeMidiFile(const std::vector<MidiTrack>& tracks, int ticksPerQuarter,
                                    uint32_t endTick) {
    std::vector<uint8_t> out;
    PutTag(out, "MThd");
    PutBig32(out, 6);
    const uint16_t header[3] = {1, uint16_t(tracks.size()), uint16_t(ticksPerQuarter)};
    for (uint16_t v : header) {
        out.push_back(uint8_t(v >> 8));
        out.push_back(uint8_t(v));
    }
    for (const MidiTrack& track : tracks) {
        std::vector<uint8_t> chunk = track.Encode(endTick);
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}
