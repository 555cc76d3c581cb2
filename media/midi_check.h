// A standard MIDI file checked whole before the synthesiser is given it: the
// synthesiser reads a damaged file inside the audio thread, and a cut one
// made it spin there for good. Every chunk must lie inside the file and every
// event of every track inside its chunk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Empty when the file is a sound MIDI file of format 0, 1 or 2 with ticks a
// beat, whose declared tracks are all there, each a whole list of events
// ending in its end-of-track, and which lasts at least a tick. Otherwise a
// few words saying what is wrong ("track 2 runs past the end of the file").
std::string CheckMidiFile(const uint8_t* bytes, size_t size);
