// A texture that carries temporary marks: a pristine picture, a working copy
// with the marks composited in, and the list of marked rectangles, so that
// only those rectangles are uploaded and later restored.
#pragma once

#include "media/image.h"

#include <cstdint>
#include <vector>

struct Texture;

// One mark placed since the last restore.
class ArtLight {
public:
    virtual ~ArtLight() = default;

    int32_t x = 0; // corner with the smallest coordinates, stored row order
    int32_t y = 0;
    const CImage* stamp = nullptr;
    bool placed = false; // cleared when the mark is restored
};

class DynTexture {
public:
    static constexpr int kMaxPending = 32;

    virtual ~DynTexture() = default;

    // A square three-channel BMP whose width is a multiple of 4; another
    // picture is refused with a message and leaves the texture as it was.
    void Load(const char* path);
    // Five additive stamps at 100 % down to 20 % of one three-channel BMP's
    // brightness, index 0 the brightest. False when none could be made.
    bool LoadBrightnessStamps(const char* path);
    // Ten blended stamps at 100 % down to 10 % opacity of a four-channel
    // A, R, G, B image, index 0 the most opaque.
    bool MakeAlphaStamps(const CImage& argb);
    // Marks the picture with a stamp centred near texel (x, y), snapped to
    // multiples of 4. Returns the pending entry used, or -1 when the mark is
    // refused: 32 already pending, no such stamp, or reaching over an edge.
    int AddStamp(int x, int y, int stampIndex, bool blend);
    // Copies the pristine picture back over every marked rectangle.
    void RestoreAll();
    // Sends the texture every rectangle that changed since the last send,
    // each once: a frame's restore and its new marks mostly cover the same
    // places, and each was sent by itself, up to four times a frame. Called
    // before the texture is drawn with.
    void UploadChanges();

    int StampCount() const { return int(stamps.size()); }

    CImage baseImage;
    Texture* texture = nullptr;
    std::vector<CImage> stamps;
    CImage workImage;
    ArtLight pending[kMaxPending];
    int32_t pendingCount = 0;

private:
    struct Rect {
        int x, y, w, h;
        bool Holds(const Rect& r) const {
            return r.x >= x && r.y >= y && r.x + r.w <= x + w && r.y + r.h <= y + h;
        }
    };
    // A restore's and a frame's marks; past that the whole picture is sent.
    static constexpr int kMaxChanged = 2 * kMaxPending;

    bool HasPicture() const { return workImage.GetData() != nullptr; }
    void Changed(int x, int y, int w, int h);
    void Upload(const Rect& r);

    Rect changed[kMaxChanged];
    int changedCount = 0;
    bool allChanged = false;
};
