// Read as strictly as the file format allows: running status ends at a
// system-exclusive or meta event, as the format says, since a reader that
// kept it there would take the next data byte for another event.
#include "media/midi_check.h"

#include <cstring>

namespace {

// Widened before the shift, since a first byte of 0x80 or more shifted by 24 would not fit a
// signed int.
uint32_t Big32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

uint16_t Big16(const uint8_t* p) {
    return uint16_t(p[0] << 8 | p[1]);
}

// A variable-length number: at most four bytes, all before `end`.
bool ReadNumber(const uint8_t* bytes, size_t& at, size_t end, uint32_t& value) {
    // Seven bits a byte, highest first, with the top bit set on all but the last: 0x81 0x48 gives
    // 1 * 128 + 72 = 200. Four bytes hold at most 0x0FFFFFFF.
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (at >= end) return false;
        const uint8_t byte = bytes[at++];
        value = value << 7 | (byte & 0x7F);
        if ((byte & 0x80) == 0) return true;
    }
    return false;
}

std::string Track(int number, const char* what) {
    return "track " + std::to_string(number) + " " + what;
}

// The track's events from `at` to `end`; `ticks` is how long it lasts.
std::string CheckTrack(const uint8_t* bytes, size_t at, size_t end, int number, uint64_t& ticks) {
    ticks = 0;
    // 0 means no running status; a real one has its top bit set.
    uint8_t running = 0;
    while (at < end) {
        uint32_t delta = 0;
        if (!ReadNumber(bytes, at, end, delta))
            return Track(number, "has an event time that is cut or too long");
        // Summed in 64 bits, as seventeen of the longest delta times would overflow 32.
        ticks += delta;
        if (at >= end) return Track(number, "ends before its last event");
        uint8_t status = bytes[at];
        if (status & 0x80) {
            ++at;
        } else if (running) {
            // `at` stays put, because this byte is already the event's first data byte. After 90
            // 3C 40, the bytes 00 3E 40 are a time of 0 and another 0x90 event.
            status = running;
        } else {
            return Track(number, "has an event without a status");
        }
        if (status < 0xF0) {
            running = status;
            // Program change (0xC0) and channel pressure (0xD0) carry one data byte, the other
            // channel events two.
            const size_t count = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
            if (end - at < count) return Track(number, "is cut inside a channel event");
            for (size_t i = 0; i < count; ++i)
                if (bytes[at + i] & 0x80) return Track(number, "has a channel event out of range");
            at += count;
            continue;
        }
        running = 0;
        if (status == 0xF0 || status == 0xF7) {
            uint32_t length = 0;
            // ReadNumber moves `at` past the length first, so `end - at` is what remains for the
            // data.
            if (!ReadNumber(bytes, at, end, length) || length > end - at)
                return Track(number, "is cut inside a system-exclusive event");
            at += length;
            continue;
        }
        if (status != 0xFF) return Track(number, "holds a real-time event, which a file may not");
        if (at >= end) return Track(number, "is cut inside a meta event");
        const uint8_t type = bytes[at++];
        uint32_t length = 0;
        if ((type & 0x80) || !ReadNumber(bytes, at, end, length) || length > end - at)
            return Track(number, "is cut inside a meta event");
        // The only way to succeed: the end-of-track event must be empty and finish exactly at the
        // chunk's end.
        if (type == 0x2F) {
            if (length != 0) return Track(number, "has an end-of-track event with data");
            if (at != end) return Track(number, "goes on after its end-of-track event");
            return "";
        }
        // The length is tested first, so the three tempo bytes are known to lie within the track
        // when they are read.
        if (type == 0x51 && (length != 3 || (bytes[at] | bytes[at + 1] | bytes[at + 2]) == 0))
            return Track(number, "sets a tempo of no length");
        at += length;
    }
    return Track(number, "has no end-of-track event");
}

} // namespace

// Returns an empty string for a file that passes, otherwise a phrase naming the first problem met.
std::string CheckMidiFile(const uint8_t* bytes, size_t size) {
    if (!bytes || size < 14 || std::memcmp(bytes, "MThd", 4) != 0) return "it is not a MIDI file";
    // With this length fixed, the first chunk must start at byte 14.
    if (Big32(bytes + 4) != 6) return "its header is not the standard 6 bytes";
    const uint16_t format = Big16(bytes + 8);
    const uint16_t tracks = Big16(bytes + 10);
    const uint16_t division = Big16(bytes + 12);
    if (format > 2) return "its format " + std::to_string(format) + " is none of 0, 1 and 2";
    if (tracks == 0) return "it has no tracks";
    if (format == 0 && tracks != 1)
        return "a file of format 0 has one track, not " + std::to_string(tracks);
    if (division & 0x8000) return "it counts time in frames a second, not ticks a beat";
    if (division == 0) return "it counts no ticks a beat";
    size_t at = 14;
    int found = 0;
    uint64_t longest = 0;
    // Ends at the announced number of tracks; bytes after the last one are not looked at.
    while (found < tracks) {
        if (size - at < 8) {
            return "it is cut short: " + std::to_string(found) + " of its " +
                   std::to_string(tracks) + " tracks are there";
        }
        const bool isTrack = std::memcmp(bytes + at, "MTrk", 4) == 0;
        const uint32_t length = Big32(bytes + at + 4);
        at += 8;
        // Compared with what is left rather than by adding to `at`, a sum that could wrap where
        // size_t has 32 bits. It also keeps `at` within `size` for the subtraction above.
        if (length > size - at) {
            if (!isTrack) return "a chunk runs past the end of the file";
            return Track(found + 1, "runs past the end of the file");
        }
        if (isTrack) {
            ++found;
            uint64_t ticks = 0;
            const std::string problem = CheckTrack(bytes, at, at + length, found, ticks);
            if (!problem.empty()) return problem;
            if (ticks > longest) longest = ticks;
        }
        // Chunks of other kinds are skipped, as players do.
        at += length;
    }
    // One track with a length is enough; a file is refused only if the times in each of its tracks
    // add up to 0.
    if (longest == 0) return "it lasts no time at all";
    return "";
}
