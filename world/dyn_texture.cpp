// Marks are composited on the CPU and sent up as sub-images straight from the
// working picture (the unpack row length does the striding), so a frame's
// marks cost only their own rectangles, each sent once before drawing.
#include "world/dyn_texture.h"

#include "media/texture.h"
#include "platform/error_box.h"
#include "platform/gl.h"

namespace {

// Position snapping: a remainder of 1 goes down, 2 and 3 go up.
int SnapToFour(int v) {
    const int r = v % 4;
    return r <= 1 ? v - r : v + (4 - r);
}

// The restore copies whole groups of four pixels per row, so a stamp whose
// width is not a multiple of 4 could never be fully removed again.
bool UsableStamp(const CImage& stamp, int channels) {
    return stamp.GetData() && stamp.GetChannels() == channels && stamp.GetWidth() > 0 &&
           stamp.GetHeight() > 0 && stamp.GetWidth() % 4 == 0;
}

} // namespace

void DynTexture::Load(const char* path) {
    CImage loaded;
    if (!loaded.LoadBMP(path)) return;
    if (loaded.GetChannels() != 3 || loaded.GetWidth() % 4 != 0 ||
        loaded.GetWidth() != loaded.GetHeight()) {
        ErrorBox("%s: a marked texture must be a square 24-bit picture whose width is a "
                 "multiple of 4, not %d x %d with %d channels",
                 path, loaded.GetWidth(), loaded.GetHeight(), loaded.GetChannels());
        return;
    }
    RestoreAll();
    baseImage.copyfrom(loaded);
    texture = CreateTexture(baseImage, GL_LINEAR, GL_LINEAR);
    workImage.copyfrom(baseImage);
    changedCount = 0;
    allChanged = false;
}

bool DynTexture::LoadBrightnessStamps(const char* path) {
    CImage source;
    if (!source.LoadBMP(path)) return false;
    if (!UsableStamp(source, 3)) {
        ErrorBox("%s: light stamps must be 24-bit with a width that is a multiple of 4", path);
        return false;
    }
    RestoreAll(); // pending marks point into the stamp list
    // Halving a byte must never carry into its neighbour in the packed add.
    source.ClearLowBits();
    stamps.push_back(source);
    for (int k = 1; k <= 4; ++k) {
        CImage faded(source);
        faded.ScaleBytes(1.0f - 0.2f * k);
        faded.ClearLowBits();
        stamps.push_back(faded);
    }
    return true;
}

bool DynTexture::MakeAlphaStamps(const CImage& argb) {
    if (!UsableStamp(argb, 4)) {
        ErrorBox("Blended stamps need a four-channel picture whose width is a multiple of 4");
        return false;
    }
    RestoreAll(); // pending marks point into the stamp list
    CImage source(argb);
    source.ClearLowBits();
    stamps.push_back(source);
    for (int k = 1; k <= 9; ++k) {
        CImage faded(source);
        faded.ScaleChannels(1, 1.0f - 0.1f * k); // alpha only: it comes first
        stamps.push_back(faded);
    }
    return true;
}

int DynTexture::AddStamp(int x, int y, int stampIndex, bool blend) {
    x = SnapToFour(x);
    y = SnapToFour(y);
    if (pendingCount >= kMaxPending) return -1;
    if (stampIndex < 0 || stampIndex >= int(stamps.size())) return -1;
    const CImage& stamp = stamps[stampIndex];
    if (!HasPicture() || stamp.GetChannels() != (blend ? 4 : 3)) return -1;
    const int w = stamp.GetWidth();
    const int h = stamp.GetHeight();
    const int left = x - w / 2;
    const int top = y - h / 2;
    if (left < 0 || top < 0 || left + w > workImage.GetWidth() || top + h > workImage.GetHeight())
        return -1;
    const bool drawn =
        blend ? workImage.BlendArgb(left, top, stamp) : workImage.AddSaturated(left, top, stamp);
    if (!drawn) return -1;
    const int slot = pendingCount++;
    ArtLight& entry = pending[slot];
    entry.x = left;
    entry.y = top;
    entry.stamp = &stamp;
    entry.placed = true;
    Changed(left, top, w, h);
    return slot;
}

void DynTexture::Changed(int x, int y, int w, int h) {
    if (!texture || allChanged) return;
    const Rect rect = {x, y, w, h};
    // A mark put back where one was restored is the same rectangle.
    int kept = 0;
    for (int i = 0; i < changedCount; ++i) {
        if (changed[i].Holds(rect)) return;
        if (!rect.Holds(changed[i])) changed[kept++] = changed[i];
    }
    changedCount = kept;
    if (changedCount == kMaxChanged) {
        allChanged = true;
        return;
    }
    changed[changedCount++] = rect;
}

void DynTexture::Upload(const Rect& r) {
    const uint8_t* corner = workImage.GetData() + (size_t(r.y) * workImage.GetWidth() + r.x) * 3;
    glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.w, r.h, GL_RGB, GL_UNSIGNED_BYTE, corner);
}

void DynTexture::UploadChanges() {
    if (!texture || !texture->inUse || (changedCount == 0 && !allChanged)) return;
    glBindTexture(GL_TEXTURE_2D, texture->name);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, workImage.GetWidth());
    if (allChanged) {
        Upload({0, 0, workImage.GetWidth(), workImage.GetHeight()});
    } else {
        for (int i = 0; i < changedCount; ++i) Upload(changed[i]);
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    changedCount = 0;
    allChanged = false;
}

void DynTexture::RestoreAll() {
    if (pendingCount == 0) return;
    for (int i = 0; i < pendingCount; ++i) {
        ArtLight& entry = pending[i];
        entry.placed = false;
        const int w = entry.stamp->GetWidth();
        const int h = entry.stamp->GetHeight();
        workImage.CopyRect(baseImage, entry.x, entry.y, w, h);
        Changed(entry.x, entry.y, w, h);
    }
    pendingCount = 0;
}
