// Small BMP files written for the world tests, in the layout the image
// loader reads: bottom row first, B, G, R order, rows padded to 4 bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

// pixel(column, storedRow, channel) gives each byte; channel 0 is R for
// colour pictures (the file holds B, G, R).
inline bool WriteBmp(const std::string& path, int width, int height, int channels,
                     const std::function<uint8_t(int, int, int)>& pixel) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const int rowBytes = width * channels;
    const int padding = (4 - rowBytes % 4) % 4;
    const uint32_t palette = channels == 1 ? 1024 : 0;
    const uint32_t offset = 54 + palette;
    const uint32_t fileSize = offset + uint32_t((rowBytes + padding) * height);
    auto u16 = [f](uint32_t v) {
        std::fputc(int(v & 0xFF), f);
        std::fputc(int((v >> 8) & 0xFF), f);
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    std::fputc('B', f);
    std::fputc('M', f);
    u32(fileSize);
    u32(0);
    u32(offset);
    u32(40);
    u32(uint32_t(width));
    u32(uint32_t(height));
    u16(1);
    u16(uint32_t(channels * 8));
    for (int i = 0; i < 6; ++i) u32(0);
    for (uint32_t i = 0; i < palette / 4; ++i) u32(i * 0x010101u);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column)
            for (int c = channels - 1; c >= 0; --c) std::fputc(pixel(column, row, c), f);
        for (int i = 0; i < padding; ++i) std::fputc(0, f);
    }
    return std::fclose(f) == 0;
}

inline bool WriteUniformBmp(const std::string& path, int width, int height, int channels, uint8_t r,
                            uint8_t g = 0, uint8_t b = 0) {
    return WriteBmp(path, width, height, channels, [&](int, int, int c) {
        return c == 0 ? r : c == 1 ? g : b;
    });
}
