// Reads the harness's PNG screenshots back for checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba; // rows from the top

    // (x, y) with y from the bottom, as the game counts.
    const uint8_t* At(int x, int y) const {
        return &rgba[(size_t(height - 1 - y) * width + x) * 4];
    }
};

bool ReadPng(const std::string& path, RgbaPicture& picture);
