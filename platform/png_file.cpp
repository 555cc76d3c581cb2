/*
 * Writes 8-bit RGBA pixels to a PNG file through libpng. The picture comes with its bottom row
 * first, as OpenGL reads it, and PNG wants the top row first.
 */
#include "platform/png_file.h"

#include <png.h>

#include <cstdio>
#include <vector>

bool WritePng(const char* path, int width, int height, const unsigned char* rgbaBottomUp) {
    if (width <= 0 || height <= 0) return false;
    FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    // Only the row pointers are reversed: at height 480, row 0 points at source row 479.
    for (int y = 0; y < height; ++y)
        rows[size_t(y)] = const_cast<png_bytep>(rgbaBottomUp + size_t(height - 1 - y) * width * 4);
    bool ok = false;
    // A libpng error jumps back here with a nonzero value, skipping to the clean-up with ok still
    // false.
    if (png && info && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        png_write_image(png, rows.data());
        png_write_end(png, nullptr);
        ok = true;
    }
    png_destroy_write_struct(&png, &info);
    // Closing writes out buffered data, so its failure counts too.
    return std::fclose(file) == 0 && ok;
}
