// JPEG decoding kept apart from the image class: libjpeg reports fatal errors
// by a long jump, which must not cross any C++ object with a destructor.
#pragma once

#include <cstdint>
#include <cstdio>

// What a decode delivers: top row first, 1 or 3 channels, pixels from
// std::malloc (the caller frees them) or null after a failure.
struct JpegPicture {
    uint8_t* pixels;
    int width;
    int height;
    int channels;
    // Why the decode failed, for the error box.
    char problem[200];
};

// Fails on any error or warning of the library (a stream that ends early is
// padded by the library and counts as corrupt), on other than 1 or 3
// components, and on pictures of more than maxBytes samples.
bool DecodeJpegStream(FILE* stream, long long maxBytes, JpegPicture* picture);
