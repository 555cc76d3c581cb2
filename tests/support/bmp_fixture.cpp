/*
 * Builds an uncompressed BMP in memory, headers first, then an optional grey palette, then the
 * rows, and writes it out as a file; both picture writers end in WriteBytes.
 */
#include "support/bmp_fixture.h"

#include <cstdio>

std::vector<uint8_t> EncodeBmp(int width, int height, int channels, const BmpPixel& pixel) {
    const int rowBytes = width * channels;
    // The outer % 4 turns a padding of 4 into 0: a row of 5 bytes gets 3, a row of 8 none.
    const int padding = (4 - rowBytes % 4) % 4;
    const uint32_t palette = channels == 1 ? 1024 : 0;
    const uint32_t offset = 54 + palette;
    const uint32_t fileSize = offset + uint32_t((rowBytes + padding) * height);
    std::vector<uint8_t> out;
    auto u16 = [&out](uint32_t v) {
        out.push_back(uint8_t(v & 0xFF));
        out.push_back(uint8_t((v >> 8) & 0xFF));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    out.push_back('B');
    out.push_back('M');
    u32(fileSize);
    u32(0);
    u32(offset);
    u32(40);
    u32(uint32_t(width));
    u32(uint32_t(height));
    u16(1);
    u16(uint32_t(channels * 8));
    for (int i = 0; i < 6; ++i) u32(0);
    // Entry i holds i in blue, green and red, so a one-channel byte stands for that grey.
    for (uint32_t i = 0; i < palette / 4; ++i) u32(i * 0x010101u);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column)
            for (int c = channels - 1; c >= 0; --c) out.push_back(pixel(column, row, c));
        for (int i = 0; i < padding; ++i) out.push_back(0);
    }
    return out;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    // An empty vector may have a null data pointer, so fwrite is skipped for it.
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first in the test so that the file is closed even after a failed write, and a
    // failed flush counts too.
    return std::fclose(file) == 0 && ok;
}

bool WriteBmp(const std::string& path, int width, int height, int channels, const BmpPixel& pixel) {
    return WriteBytes(path, EncodeBmp(width, height, channels, pixel));
}

bool WriteUniformBmp(const std::string& path, int width, int height, int channels, uint8_t r,
                     uint8_t g, uint8_t b) {
    return WriteBmp(path, width, height, channels, [&](int, int, int c) {
        return c == 0 ? r : c == 1 ? g : b;
    });
}
