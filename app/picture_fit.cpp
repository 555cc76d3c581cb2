#include "app/picture_fit.h"

#include "media/picture_sizing.h"
#include "media/screen.h"
#include "platform/clock.h"
#include "platform/window.h"

namespace {
double lastPresent = 0.0;
bool smoothFixed = false;
} // namespace

void SmoothFixedScaling(bool smooth) {
    smoothFixed = smooth;
}

void FitPictureToWindow() {
    pictureSizing.refit = false;
    int dw, dh;
    GetWindowDrawableSize(dw, dh);
    int w, h;
    pictureSizing.SizeFor(dw, dh, w, h);
    // Scaling by the nearest pixel costs Mesa's software renderer about
    // half what smoothing does (1 ms less a frame into 1920 x 1080), and 640 x
    // 480 is chosen for speed; Auto's steps lie close to the window's size,
    // where the nearest pixel shows as uneven rows.
    SetScaleFilter(pictureSizing.Choice() != ResolutionChoice::Fixed640 || smoothFixed);
    // A size the picture cannot take (no offscreen picture) leaves the one
    // it has, the window's own.
    if (!SetPictureSize(w, h)) GetPictureSize(w, h);
    // The projection of the start-up state stands while the size does.
    if (w != screen.width || h != screen.height) screen.Resize(w, h);
}

void CountFrameForPictureSize() {
    const double now = WallSeconds();
    if (pictureSizing.Choice() == ResolutionChoice::Auto && lastPresent > 0.0 &&
        pictureSizing.autoSteps.AddFrame(now - lastPresent))
        pictureSizing.refit = true;
    lastPresent = now;
    if (pictureSizing.refit) FitPictureToWindow();
}

void ResetPictureFit() {
    lastPresent = 0.0;
    smoothFixed = false;
    pictureSizing = PictureSizing();
}
