// The mouse object: one-frame flags, the cursor position and its drawing.
#include "media/mouse.h"

#include "media/draw_2d.h"
#include "media/screen.h"
#include "media/texture.h"
#include "platform/gl.h"
#include "platform/window.h"

#include <cmath>

CMouse Mouse;

namespace {
// The layout of the picture as the window shows it. The harness's drawing in
// a corner (screen.Resize alone) leaves the pointer as it was.
Layout2D PointerLayout(int& pictureWidth, int& pictureHeight) {
    GetPictureSize(pictureWidth, pictureHeight);
    return LayoutFor(pictureWidth, pictureHeight);
}

void BindCursor(Texture* texture) {
    if (texture) texture->Bind();
}
} // namespace

void CMouse::Update() {
    for (ButtonState& button : buttons) {
        button.pressed = 0;
        button.released = 0;
    }
    wheel = 0;
    double cx, cy;
    GetCursorPosition(cx, cy);
    int pictureWidth, pictureHeight;
    const Layout2D layout = PointerLayout(pictureWidth, pictureHeight);
    const double py = pictureHeight - cy; // from the bottom row
    pixelX = int32_t(std::floor(cx));
    pixelY = int32_t(std::floor(py));
    const double fineX = layout.ToLayoutX(cx), fineY = layout.ToLayoutY(py);
    if (warped) {
        // Whole units moved from where the pointer was put, the rest kept.
        const double dx = fineX - warpX + carryX, dy = fineY - warpY + carryY;
        const double nx = std::round(dx), ny = std::round(dy);
        carryX = dx - nx;
        carryY = dy - ny;
        x = int32_t(std::floor(warpX) + nx);
        y = int32_t(std::floor(warpY) + ny);
        warped = false;
    } else {
        carryX = carryY = 0.0;
        x = int32_t(std::floor(fineX));
        y = int32_t(std::floor(fineY));
    }
    readX = x;
    readY = y;
}

void CMouse::Warp(int wx, int yFromTop) {
    int pictureWidth, pictureHeight;
    const Layout2D layout = PointerLayout(pictureWidth, pictureHeight);
    // The middle of the unit, on the picture from its top.
    double px = layout.ToPixelX(wx + 0.5);
    double py = pictureHeight - layout.ToPixelY((kLayoutHeight - 1 - yFromTop) + 0.5);
    // Where the pointer landed (a whole window point), as Update will read it.
    WarpCursor(px, py);
    warpX = layout.ToLayoutX(px);
    warpY = layout.ToLayoutY(pictureHeight - py);
    warped = true;
}

void CMouse::PickPixel(int& px, int& py) const {
    if (x == readX && y == readY) {
        px = pixelX;
        py = pixelY;
        return;
    }
    int pictureWidth, pictureHeight;
    const Layout2D layout = PointerLayout(pictureWidth, pictureHeight);
    px = int(std::floor(layout.ToPixelX(x + 0.5)));
    py = int(std::floor(layout.ToPixelY(y + 0.5)));
}

void CMouse::Show() {
    if (customCursor == 0) ShowSystemCursor(true);
    visible = 1;
}

void CMouse::Hide() {
    if (customCursor == 0) ShowSystemCursor(false);
    visible = 0;
}

void CMouse::SetCustomCursor(int flag) {
    // Reads the old flag, so it must run before the assignment: going from 0 to 1 hides the system
    // pointer, and from 1 to 0 shows it.
    ShowSystemCursor(customCursor != 0);
    customCursor = flag;
}

bool CMouse::SetCursorTexture(const char* fileName) {
    cursorTexture = LoadTexture(fileName, GL_NEAREST, GL_NEAREST, kImageBmp, false);
    SetCustomCursor(1);
    return true;
}

void CMouse::Draw() {
    if (!visible) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
    BindCursor(cursorTexture);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    Begin2D();
    // On a picture larger than the layout the cursor follows the pointer
    // to its pixel, not to the unit.
    const bool read = x == readX && y == readY;
    int pictureWidth, pictureHeight;
    const Layout2D layout = PointerLayout(pictureWidth, pictureHeight);
    const double cx = read ? layout.ToLayoutX(pixelX) : x;
    const double cy = read ? layout.ToLayoutY(pixelY) : y;
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2d(cx - 16, cy - 16);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2d(cx + 16, cy - 16);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2d(cx + 16, cy + 16);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2d(cx - 16, cy + 16);
    glEnd();
    End2D();
    glDisable(GL_BLEND);
}
