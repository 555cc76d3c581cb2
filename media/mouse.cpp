// The mouse object: one-frame flags, the cursor position and its drawing.
#include "media/mouse.h"

#include "media/draw_2d.h"
#include "media/texture.h"
#include "platform/gl.h"
#include "platform/window.h"

CMouse Mouse;

namespace {
void BindCursor(Texture* texture) {
    if (texture) texture->Bind();
}
} // namespace

// Leaves held alone, since a button can stay down over many frames; pressed and released last for
// one frame only.
void CMouse::Update() {
    for (ButtonState& button : buttons) {
        button.pressed = 0;
        button.released = 0;
    }
    wheel = 0;
    int cx, cy;
    GetCursorPosition(cx, cy);
    x = cx;
    // The overlay counts rows from the bottom: row 0 at the top becomes 479, and row 479 becomes
    // 0.
    y = 479 - cy;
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
    // Each channel becomes source + picture x (1 - source), so black texels leave the picture
    // unchanged and white ones cover it; the BMP needs no alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
    BindCursor(cursorTexture);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    Begin2D();
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2i(x - 16, y - 16);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2i(x + 16, y - 16);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2i(x + 16, y + 16);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2i(x - 16, y + 16);
    glEnd();
    End2D();
    glDisable(GL_BLEND);
}
