// Files for the sound tests: WAV files with a RIFF header, a "fmt " chunk
// for 16-bit PCM at 22050 Hz and a "data" chunk whose declared size may
// differ from the bytes that follow it; MIDI files of a few plain notes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// `samples` interleaved; a negative `declaredBytes` declares what is there.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int channels,
                               int64_t declaredBytes = -1);
// A square wave of `frames` frames, `period` frames long, at `amplitude` on
// the first channel and -amplitude / 2 on the second: never a zero sample.
std::vector<int16_t> SquareTone(int frames, int channels, int period, int16_t amplitude);
// A standard MIDI file of one track: each note in turn on a flute, held for
// `secondsEach`, then the end of the track.
std::vector<uint8_t> EncodeMidiNotes(const std::vector<int>& notes, double secondsEach);
