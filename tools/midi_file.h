// Standard MIDI files for the generator's music: each track collects notes,
// controller and meta events at tick times, and the file is written as
// format 1 (a conductor track and one track per instrument).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class MidiTrack {
public:
    // channel 0 to 15; the conductor track's channel is never used.
    MidiTrack(const std::string& name, int channel);

    void Program(uint32_t tick, int program);
    void Control(uint32_t tick, int controller, int value);
    void Note(uint32_t tick, uint32_t length, int pitch, int velocity);
    void Tempo(uint32_t tick, double beatsPerMinute);
    void TimeSignature(uint32_t tick, int numerator, int denominatorPower);
    void KeySignature(uint32_t tick, int sharps, bool minor);

    // The track chunk, every event in time order and all of it inside
    // [0, endTick]: a note struck again on its key ends where the new one
    // starts, notes are let go by endTick at the latest, and the end of the
    // track stands at endTick, so a player looping the file restarts cleanly.
    std::vector<uint8_t> Encode(uint32_t endTick) const;

private:
    struct Event {
        uint32_t tick;
        int order; // at one tick: name, releases, settings, then new notes
        std::vector<uint8_t> bytes;
    };
    struct NoteSpan {
        uint32_t start, end;
        int pitch, velocity;
    };
    void Meta(uint32_t tick, int type, const std::vector<uint8_t>& data);

    std::string name;
    int channel;
    std::vector<Event> events;
    std::vector<NoteSpan> notes;
};

std::vector<uint8_t> EncodeMidiFile(const std::vector<MidiTrack>& tracks, int ticksPerQuarter,
                                    uint32_t endTick);
