/*
 * Decodes a PNG file into RGBA bytes with libpng's simplified API.
 */
#include "support/png_reader.h"

#include <png.h>

bool ReadPng(const std::string& path, RgbaPicture& picture) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // Set before the size is computed, since PNG_IMAGE_SIZE depends on the format; libpng converts
    // other pixel layouts to it.
    image.format = PNG_FORMAT_RGBA;
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    bool ok = png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}
