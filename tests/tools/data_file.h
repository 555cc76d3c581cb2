// Reading the generator's files whole, for the tests that check them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

inline bool ReadBytes(const std::string& path, std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    bytes.clear();
    int c;
    while ((c = std::fgetc(file)) != EOF) bytes.push_back(uint8_t(c));
    std::fclose(file);
    return true;
}
