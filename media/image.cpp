// Image loading and conversion. Image files are outside input: every size,
// depth and offset is checked against the data that is really there before
// anything is allocated or read.
#include "media/image.h"

#include "media/jpeg_decoder.h"
#include "platform/error_box.h"
#include "platform/files.h"
#include "platform/gl.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Far above any picture the game uses, far below what overflows an int32
// size or exhausts memory.
constexpr long long kMaxImageBytes = 1LL << 28;
constexpr int kMaxImageSide = 32768;

// A 14-byte file header followed by the 40-byte info header.
constexpr int kBmpHeaderBytes = 54;

// The fields of the 54-byte BMP header the loader uses; the rest are skipped.
struct BmpHeader {
    char magic[2];
    uint32_t pixelOffset;
    int32_t width;
    int32_t height;
    uint16_t bitsPerPixel;
};

// Built byte by byte, so neither the machine's byte order nor the alignment of bytes matters. Each
// byte is made unsigned before the shift, which keeps the top one out of a sign bit.
uint32_t ReadLe32(const uint8_t* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

uint16_t ReadLe16(const uint8_t* bytes) {
    return uint16_t(bytes[0] | bytes[1] << 8);
}

// Leaves the stream just behind the header. Width and height are read as signed because a negative
// height marks a top-down picture, which the loader has to recognise.
bool ReadBmpHeader(FILE* stream, BmpHeader& header) {
    uint8_t bytes[kBmpHeaderBytes];
    if (std::fread(bytes, 1, kBmpHeaderBytes, stream) != size_t(kBmpHeaderBytes)) return false;
    header.magic[0] = char(bytes[0]);
    header.magic[1] = char(bytes[1]);
    header.pixelOffset = ReadLe32(bytes + 10);
    header.width = int32_t(ReadLe32(bytes + 18));
    header.height = int32_t(ReadLe32(bytes + 22));
    header.bitsPerPixel = ReadLe16(bytes + 28);
    return true;
}

// The sides are bounded before they are multiplied: 32768 * 32768 * 4 is 2^32, which a long long
// holds with ease. An 8192 by 8192 image of 4 channels is exactly 2^28 bytes and still passes.
bool FitsInMemory(long long width, long long height, long long channels) {
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height * channels <= kMaxImageBytes;
}

// Clamps before converting, since a float outside the byte's range has no defined conversion. The
// fraction is cut: 3 * 0.5 gives 1, and 200 * 1.5 gives 255.
uint8_t ScaledByte(uint8_t value, float factor) {
    float scaled = float(value) * factor;
    if (!(scaled > 0.0f)) return 0; // also NaN
    if (scaled >= 255.0f) return 255;
    return uint8_t(scaled);
}

// Per byte 2 * min(127, d / 2 + s / 2), done as the word arithmetic it was
// tuned for: the source word is halved whole, so a set bit 0 leaks into the
// byte below (ClearLowBits prevents that).
uint32_t AddSaturatedWord(uint32_t destination, uint32_t source) {
    // The mask removes the bits that the shift carries in from the neighbouring byte of the
    // destination. With even source bytes each byte's sum is at most 127 + 127 = 254, so nothing
    // carries into the next byte.
    uint32_t sum = ((destination >> 1) & 0x7F7F7F7Fu) + (source >> 1);
    // over holds a 1 in each byte whose sum reached 128. Times 0xFF it blanks that byte, times
    // 0x7F it puts 127 there: bytes 200 and 100 give 100 + 50 = 150, cut to 127, and 254 after the
    // doubling.
    uint32_t over = (sum & 0x80808080u) >> 7;
    sum = (sum & ~(over * 0xFFu)) | (over * 0x7Fu);
    return sum << 1;
}

// The same rule for a single byte, used for the end of a row. Halving first drops bit 0, so
// results are even: 1 and 1 give 0, 41 and 60 give 100.
uint8_t AddSaturatedByte(uint8_t destination, uint8_t source) {
    int sum = destination / 2 + source / 2;
    return uint8_t(2 * (sum > 127 ? 127 : sum));
}

// The rectangle of w by h pixels at (x, y) lies inside a width by height image.
bool RectInside(int x, int y, int w, int h, int width, int height) {
    // The sums are taken in long long so that a large x or y cannot overflow int and pass as
    // inside.
    return x >= 0 && y >= 0 && w >= 0 && h >= 0 && (long long)x + w <= width &&
           (long long)y + h <= height;
}

} // namespace

// copyfrom frees the buffer pixels points to, so the members must already hold their empty
// defaults here. If the allocation fails the copy comes out empty, as no result is returned.
CImage::CImage(const CImage& other) {
    copyfrom(other);
}

CImage& CImage::operator=(const CImage& other) {
    copyfrom(other);
    return *this;
}

CImage::~CImage() {
    std::free(pixels);
}

// format is left as it was; only the buffer and the dimensions go.
void CImage::Free() {
    std::free(pixels);
    pixels = nullptr;
    channels = width = height = size = 0;
}

// Takes over the buffer without copying and leaves other empty, so that its destructor frees
// nothing. The loaders and converters build their result in a local image and call this last,
// which keeps the old picture when a step before it fails. other must be a different image, since
// this one's buffer is freed first.
void CImage::Adopt(CImage& other) {
    std::free(pixels);
    pixels = other.pixels;
    channels = other.channels;
    width = other.width;
    height = other.height;
    size = other.size;
    format = other.format;
    other.pixels = nullptr;
    other.channels = other.width = other.height = other.size = 0;
}

bool CImage::copyfrom(const CImage& other) {
    // Without this test Allocate would free the very pixels about to be copied.
    if (&other == this) return true;
    if (!other.pixels) {
        Free();
        format = other.format;
        return true;
    }
    // On failure this image is already empty, because Allocate frees the old buffer before it
    // tries for a new one.
    if (!Allocate(other.width, other.height, other.channels)) return false;
    std::memcpy(pixels, other.pixels, size_t(size));
    format = other.format;
    return true;
}

// The new bytes are not initialised and format is not set, so callers fill the whole buffer and
// then call UpdateFormat or copy a format. The old picture is gone even when the result is false.
bool CImage::Allocate(int newWidth, int newHeight, int newChannels) {
    Free();
    if (newChannels < 1 || newChannels > 4 || !FitsInMemory(newWidth, newHeight, newChannels))
        return false;
    long long bytes = (long long)newWidth * newHeight * newChannels;
    pixels = static_cast<uint8_t*>(std::malloc(size_t(bytes)));
    if (!pixels) return false;
    width = newWidth;
    height = newHeight;
    channels = newChannels;
    // Fits, because FitsInMemory has capped the byte count at 2^28.
    size = int32_t(bytes);
    return true;
}

// A channel count without a case here, such as 2 or the 0 of an empty image, keeps the previous
// format.
void CImage::UpdateFormat() {
    switch (channels) {
    case 1:
        format = GL_ALPHA;
        break;
    case 3:
        format = GL_RGB;
        break;
    case 4:
        format = GL_RGBA;
        break;
    default:
        break;
    }
}

// The value is not compared with the channel count, and the next UpdateFormat may replace it.
bool CImage::SetFormat(int glFormat) {
    format = glFormat;
    return true;
}

// A power of two has a single bit set, so subtracting 1 leaves no bit in common: 64 & 63 is 0,
// while 96 & 95 is 64. 0 and 1 are refused by the lower bound.
bool CImage::IsPowerOfTwo(unsigned number) {
    return number >= 2 && number <= 65536 && (number & (number - 1)) == 0;
}

bool CImage::LoadRAW(const char* fileName) {
    FILE* file = OpenFile(fileName, "rb");
    if (!file) {
        ErrorBox("Image::LoadRAW() Error \n%s not found\n", fileName);
        return false;
    }
    bool loaded = loadRAWEmbedded(file);
    std::fclose(file);
    return loaded;
}

bool CImage::LoadBMP(const char* fileName) {
    FILE* file = OpenFile(fileName, "rb");
    if (!file) {
        ErrorBox("Image::LoadBMP() Error \n%s not found\n", fileName);
        return false;
    }
    bool loaded = loadBMPEmbedded(file);
    std::fclose(file);
    return loaded;
}

bool CImage::LoadJPG(const char* fileName) {
    FILE* file = OpenFile(fileName, "rb");
    if (!file) {
        ErrorBox("Jpg file not found : %s", fileName);
        return false;
    }
    bool loaded = DecodeJpeg(file, fileName);
    std::fclose(file);
    return loaded;
}

// A size of 0 or more is the number of bytes to take from the stream's current position, and they
// must all be there. A negative size measures from offset 0 instead, so the stream should then
// stand at its beginning, where reading starts.
bool CImage::loadRAWEmbedded(FILE* stream, long long size) {
    long long length = -1;
    if (size < 0) {
        length = BytesLeft(stream, 0);
    } else {
        long start = std::ftell(stream);
        long long available = start < 0 ? -1 : BytesLeft(stream, start);
        if (available >= size) length = size;
    }
    if (length < 0) {
        ErrorBox("Error: RAW image cannot be read");
        return false;
    }
    // The data has no header, so the length alone tells the channels. The square of a power of two
    // is never divisible by 3, so a one-channel picture is not mistaken for RGB: 65536 bytes are
    // 256 by 256 with one channel, 196608 bytes the same size with three.
    int newChannels = length % 3 == 0 ? 3 : 1;
    long long pixelCount = length / newChannels;
    long long side = (long long)std::sqrt(double(pixelCount));
    // The root of a huge count is not exact in double; step to the true one.
    while (side > 0 && side * side > pixelCount) --side;
    while ((side + 1) * (side + 1) <= pixelCount) ++side;
    // The count is tested first, which limits side to 46340 and keeps the cast exact. Empty data
    // gives side 0 and is refused here too.
    if (pixelCount > 0x7FFFFFFF || !IsPowerOfTwo(unsigned(side))) {
        ErrorBox("Error: RAW image size is incorrect %lld", pixelCount);
        return false;
    }
    CImage loaded;
    if (!loaded.Allocate(int(side), int(side), newChannels)) {
        ErrorBox("Error: RAW image size is too large %lld", pixelCount);
        return false;
    }
    // The file holds the top row first; row 0 of the image is the bottom.
    size_t rowBytes = size_t(side) * size_t(newChannels);
    // row is signed so that the loop can end below 0.
    for (long long row = side - 1; row >= 0; --row) {
        if (std::fread(loaded.pixels + size_t(row) * rowBytes, 1, rowBytes, stream) != rowBytes) {
            ErrorBox("Error: RAW image ends early");
            return false;
        }
    }
    loaded.UpdateFormat();
    Adopt(loaded);
    return true;
}

bool CImage::loadBMPEmbedded(FILE* stream) {
    // The picture may begin in the middle of a stream; the pixel offset in its header counts from
    // this position.
    long start = std::ftell(stream);
    long long available = start < 0 ? -1 : BytesLeft(stream, start);
    BmpHeader header;
    if (available < 0 || !ReadBmpHeader(stream, header)) {
        ErrorBox("CImage::loadBMPEmbedded error: \nFile ends early");
        return false;
    }
    if (header.magic[0] != 'B' || header.magic[1] != 'M') {
        ErrorBox("CImage::loadBMPEmbedded error: \nFile is not BMP format");
        return false;
    }
    if (header.bitsPerPixel != 8 && header.bitsPerPixel != 24 && header.bitsPerPixel != 32) {
        ErrorBox("CImage::loadBMPEmbedded error: \n%d bits per pixel not supported",
                 header.bitsPerPixel);
        return false;
    }
    if (header.height < 0) {
        ErrorBox("CImage::loadBMPEmbedded error: \nTop-down BMP not supported");
        return false;
    }
    // An 8-bit file becomes one channel holding its pixel bytes as they are; a palette is skipped
    // by the seek to the pixel data.
    int newChannels = header.bitsPerPixel / 8;
    if (!FitsInMemory(header.width, header.height, newChannels)) {
        ErrorBox("CImage::loadBMPEmbedded error: \nImage size %d x %d not supported", header.width,
                 header.height);
        return false;
    }
    size_t pixelBytes = size_t(header.width) * size_t(newChannels);
    // Rows in the file are filled up to a multiple of 4 bytes. A 24-bit row of 5 pixels has 15
    // bytes and 1 of padding; the outer % 4 turns the 4 that a 16-byte row would get into 0.
    size_t padding = (4 - pixelBytes % 4) % 4;
    long long needed = (long long)(pixelBytes + padding) * header.height;
    // The offset is tested first, so the subtraction in the second test cannot go below zero.
    if (header.pixelOffset > available || needed > available - header.pixelOffset) {
        ErrorBox("CImage::loadBMPEmbedded error: \nPixel data lies outside the file");
        return false;
    }
    CImage loaded;
    if (!loaded.Allocate(header.width, header.height, newChannels) ||
        std::fseek(stream, start + long(header.pixelOffset), SEEK_SET) != 0) {
        ErrorBox("CImage::loadBMPEmbedded error: \nImage size %d x %d not supported", header.width,
                 header.height);
        return false;
    }
    // The file's rows run bottom-up like the image's; each pixel's bytes are
    // reversed (B, G, R becomes R, G, B; B, G, R, A becomes A, R, G, B).
    std::vector<uint8_t> row(pixelBytes + padding);
    for (int y = 0; y < header.height; ++y) {
        if (std::fread(row.data(), 1, row.size(), stream) != row.size()) {
            ErrorBox("CImage::loadBMPEmbedded error: \nFile ends early");
            return false;
        }
        uint8_t* out = loaded.pixels + size_t(y) * pixelBytes;
        for (size_t i = 0; i < pixelBytes; i += size_t(newChannels))
            for (int c = 0; c < newChannels; ++c)
                out[i + size_t(c)] = row[i + size_t(newChannels - 1 - c)];
    }
    loaded.UpdateFormat();
    Adopt(loaded);
    return true;
}

bool CImage::loadJPGStream(FILE* stream) {
    // A null name selects the error text for streams.
    return DecodeJpeg(stream, nullptr);
}

bool CImage::DecodeJpeg(FILE* stream, const char* fileName) {
    JpegPicture picture;
    if (!DecodeJpegStream(stream, kMaxImageBytes, &picture)) {
        if (fileName)
            ErrorBox("Jpg file cannot be read : %s\n%s", fileName, picture.problem);
        else
            ErrorBox("Jpg stream cannot be read : %s", picture.problem);
        return false;
    }
    // The old buffer is freed only after decoding has succeeded, so a failure keeps the previous
    // picture. The decoder's buffer now belongs to this image, which releases it with std::free.
    std::free(pixels);
    pixels = picture.pixels;
    width = picture.width;
    height = picture.height;
    channels = picture.channels;
    // The product relies on the kMaxImageBytes limit handed to the decoder to stay within an int.
    size = width * height * channels;
    UpdateFormat();
    return true;
}

// Repeats each byte count times, so a grey 200 becomes 200, 200, 200 and, with count 4, an alpha
// of 200 as well. An empty image has 0 channels and is refused.
bool CImage::ExpandChannels(int count) {
    if (channels != 1) {
        ErrorBox("Can't duplicate a multi-channel image");
        return false;
    }
    if (count != 3 && count != 4) {
        ErrorBox("Number of destination channels must be 3 or 4");
        return false;
    }
    CImage expanded;
    if (!expanded.Allocate(width, height, count)) return false;
    // With one channel size is also the number of pixels.
    for (int i = 0; i < size; ++i)
        std::memset(expanded.pixels + size_t(i) * size_t(count), pixels[i], size_t(count));
    expanded.UpdateFormat();
    Adopt(expanded);
    return true;
}

// Pixels are paired by their index in the buffer, so alpha must have the same width and height for
// them to line up; the test below compares the pixel counts.
bool CImage::MergeAlpha(const CImage& alpha) {
    if (channels != 3) {
        ErrorBox("Error: Number of channels in original image should be 3. \nCurrently %d",
                 channels);
        return false;
    }
    if (alpha.channels != 1) {
        ErrorBox("Error: Number of channels in alpha image should be 1. Currently %d",
                 alpha.channels);
        return false;
    }
    if (alpha.size != width * height) {
        ErrorBox("Error: Alpha image has %d pixels, original image %d", alpha.size, width * height);
        return false;
    }
    CImage merged;
    if (!merged.Allocate(width, height, 4)) return false;
    for (int i = 0; i < alpha.size; ++i) {
        std::memcpy(merged.pixels + size_t(i) * 4, pixels + size_t(i) * 3, 3);
        merged.pixels[size_t(i) * 4 + 3] = alpha.pixels[i];
    }
    merged.UpdateFormat();
    Adopt(merged);
    return true;
}

// Rotates each pixel's bytes by one place, 10, 20, 30, 40 becoming 40, 10, 20, 30, the order
// BlendArgb reads. format is not changed, and a second call would rotate the bytes again.
bool CImage::RgbaToArgb() {
    if (channels != 4) return false;
    for (int i = 0; i < size; i += 4) {
        uint8_t* p = pixels + i;
        uint8_t last = p[3];
        p[3] = p[2];
        p[2] = p[1];
        p[1] = p[0];
        p[0] = last;
    }
    return true;
}

void CImage::ScaleBytes(float factor) {
    for (int i = 0; i < size; ++i) pixels[i] = ScaledByte(pixels[i], factor);
}

// Bit c of mask selects channel c: mask 5 on an RGB image scales red and blue and leaves green.
// Rows have no padding in memory, so i % channels is the channel for the whole buffer.
void CImage::ScaleChannels(unsigned mask, float factor) {
    for (int i = 0; i < size; ++i)
        if (mask & (1u << (i % channels))) pixels[i] = ScaledByte(pixels[i], factor);
}

// Meant for a source of AddSaturated: halving a whole word moves bit 0 of one byte into bit 7 of
// the byte below, as 0x0100 becomes 0x0080. Clearing it costs each byte at most 1.
void CImage::ClearLowBits() {
    for (int i = 0; i < size; ++i) pixels[i] &= 0xFE;
}

bool CImage::AddSaturated(int x, int y, const CImage& source) {
    if (channels != 3 || source.channels != 3 ||
        !RectInside(x, y, source.width, source.height, width, height)) {
        ErrorBox("CImage::AddSaturated error: \n%d x %d image at (%d, %d) does not fit %d x %d",
                 source.width, source.height, x, y, width, height);
        return false;
    }
    size_t rowBytes = size_t(source.width) * 3;
    // Words cover whole groups of 4 pixels, 12 bytes each, and single bytes do the rest: a row of
    // 10 pixels has 30 bytes, 24 done as words and 6 singly.
    size_t wordBytes = rowBytes / 12 * 12;
    for (int row = 0; row < source.height; ++row) {
        uint8_t* out = pixels + (size_t(y + row) * size_t(width) + size_t(x)) * 3;
        const uint8_t* in = source.pixels + size_t(row) * rowBytes;
        for (size_t i = 0; i < wordBytes; i += 4) {
            uint32_t d, s;
            // Copied through memcpy because a row that starts at an arbitrary x need not be
            // aligned for a 32-bit access.
            std::memcpy(&d, out + i, 4);
            std::memcpy(&s, in + i, 4);
            d = AddSaturatedWord(d, s);
            std::memcpy(out + i, &d, 4);
        }
        for (size_t i = wordBytes; i < rowBytes; ++i) out[i] = AddSaturatedByte(out[i], in[i]);
    }
    return true;
}

// The rectangle keeps its position, and the widths must be equal because one offset serves both
// images. The heights may differ, so the rectangle is tested against each.
bool CImage::CopyRect(const CImage& source, int x, int y, int w, int h) {
    if (channels != 3 || source.channels != 3 || source.width != width ||
        !RectInside(x, y, w, h, width, height) || !RectInside(x, y, w, h, width, source.height)) {
        ErrorBox("CImage::CopyRect error: \n%d x %d rectangle at (%d, %d) does not fit", w, h, x,
                 y);
        return false;
    }
    // Copies whole groups of 4 pixels: w = 8 gives 24 bytes, and w = 10 gives the same 24, leaving
    // the last two columns as they were.
    size_t rowBytes = size_t(w / 4) * 12;
    for (int row = y; row < y + h; ++row) {
        size_t offset = (size_t(row) * size_t(width) + size_t(x)) * 3;
        std::memcpy(pixels + offset, source.pixels + offset, rowBytes);
    }
    return true;
}

// The source's first byte is alpha, the order RgbaToArgb produces. The whole source must lie
// inside this image, as nothing is clipped.
bool CImage::BlendArgb(int x, int y, const CImage& source) {
    if (channels != 3 || source.channels != 4 ||
        !RectInside(x, y, source.width, source.height, width, height)) {
        ErrorBox("CImage::BlendArgb error: \n%d x %d image at (%d, %d) does not fit %d x %d",
                 source.width, source.height, x, y, width, height);
        return false;
    }
    for (int row = 0; row < source.height; ++row) {
        uint8_t* out = pixels + (size_t(y + row) * size_t(width) + size_t(x)) * 3;
        const uint8_t* in = source.pixels + size_t(row) * size_t(source.width) * 4;
        for (int column = 0; column < source.width; ++column, out += 3, in += 4) {
            unsigned a = in[0];
            // The weights add up to 255 and the shift divides by 256, so the result is at most 254
            // and fits the byte. With a = 128, 100 over 200 gives (12800 + 25400) >> 8 = 149.
            for (int c = 0; c < 3; ++c) out[c] = uint8_t((in[c + 1] * a + out[c] * (255 - a)) >> 8);
        }
    }
    return true;
}
