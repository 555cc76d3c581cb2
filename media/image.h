// An 8-bit image in memory: the game's BMP, RAW and JPEG files, the channel
// conversions textures need and the byte-level compositing of the HUD and the
// terrain's dynamic texture.
#pragma once

#include <cstdint>
#include <cstdio>

// Final: nothing derives from an image, so its destructor need not be
// virtual and destroying one (in a vector, say) always destroys all of it.
class CImage final {
public:
    CImage() = default;
    CImage(const CImage& other);
    CImage& operator=(const CImage& other);
    ~CImage();

    // Becomes a copy of the other image's samples, size and format.
    virtual bool copyfrom(const CImage& other);
    // Frees the old samples and makes room for new ones (contents undefined).
    // False, leaving the image empty, for sizes that cannot be held.
    bool Allocate(int width, int height, int channels);
    // GL_ALPHA, GL_RGB or GL_RGBA from the channel count; other counts keep
    // the format.
    void UpdateFormat();
    bool SetFormat(int glFormat);

    uint8_t* GetData() { return pixels; }
    const uint8_t* GetData() const { return pixels; }
    int GetFormat() const { return format; }
    int GetChannels() const { return channels; }
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    int GetSize() const { return size; }

    // 2 to the powers 1 to 16.
    static bool IsPowerOfTwo(unsigned number);

    // Each loader shows its problem in the error box and returns false; the
    // image then stays as it was before the call.
    bool LoadRAW(const char* fileName);
    bool LoadBMP(const char* fileName);
    bool LoadJPG(const char* fileName);
    // RAW reads the whole stream from its start, or, given the size of a RAW
    // picture stored inside another file, that many bytes from the stream's
    // current position; BMP starts at the stream's current position and stops
    // after its last row, so a BMP stored inside another file can be read.
    bool loadRAWEmbedded(FILE* stream, long long size = -1);
    bool loadBMPEmbedded(FILE* stream);
    bool loadJPGStream(FILE* stream);

    // A grey image becomes 3 or 4 channels with every channel the grey level.
    bool ExpandChannels(int count);
    // R, G, B from this 3-channel image and A from a 1-channel image of the
    // same pixel count.
    bool MergeAlpha(const CImage& alpha);
    // (b0, b1, b2, b3) becomes (b3, b0, b1, b2) in every pixel.
    bool RgbaToArgb();
    // Every sample times the factor, truncated and limited to 0..255.
    void ScaleBytes(float factor);
    // The same for the channels whose bit is set in the mask (bit 0: first).
    void ScaleChannels(unsigned mask, float factor);
    // AddSaturated halves whole words, so its sources need bit 0 clear.
    void ClearLowBits();

    // Compositing into this 3-channel image. Each refuses, with an error box,
    // a partner or rectangle that does not fit inside both images.
    //
    // 2 * min(127, this / 2 + source / 2) per byte over the source's
    // rectangle placed at (x, y).
    bool AddSaturated(int x, int y, const CImage& source);
    // Copies the rectangle from the same place in a source of the same width;
    // only whole groups of four pixels of each row are copied.
    bool CopyRect(const CImage& source, int x, int y, int w, int h);
    // Blends a 4-channel A, R, G, B source placed at (x, y) by its alpha.
    bool BlendArgb(int x, int y, const CImage& source);

private:
    void Free();
    // Takes the other image's samples and fields, leaving it empty.
    void Adopt(CImage& other);
    bool DecodeJpeg(FILE* stream, const char* fileName);

    uint8_t* pixels = nullptr;
    int32_t channels = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t size = 0;
    int32_t format = 0;
};
