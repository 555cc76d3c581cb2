// Small BMP files written by tests, in the layout the image loader reads:
// bottom row first, B, G, R order, rows padded to 4 bytes, 8-bit pictures
// with a grey palette.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// pixel(column, storedRow, channel) gives each byte; channel 0 is R for
// colour pictures (the file holds B, G, R).
using BmpPixel = std::function<uint8_t(int, int, int)>;

std::vector<uint8_t> EncodeBmp(int width, int height, int channels, const BmpPixel& pixel);
bool WriteBmp(const std::string& path, int width, int height, int channels, const BmpPixel& pixel);
bool WriteUniformBmp(const std::string& path, int width, int height, int channels, uint8_t r,
                     uint8_t g = 0, uint8_t b = 0);
// Writes bytes as a file; false when it cannot.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
