// The effects' file format: a standard RIFF WAVE file with its "fmt " and
// "data" chunks, 16-bit PCM, two channels at the game's mixing rate.
#pragma once

#include "tools/stereo_sound.h"

#include <cstdint>
#include <string>
#include <vector>

// Samples are rounded to 16 bits; anything past full scale is held at it.
std::vector<uint8_t> EncodeWav(const StereoSound& sound);
bool WriteWav(const std::string& dataDir, const std::string& gameName, const StereoSound& sound);
