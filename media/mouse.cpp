#include "media/mouse.h"

#include "platform/window.h"

CMouse Mouse;

void CMouse::Update() {
    for (ButtonState& button : buttons) {
        button.pressed = 0;
        button.released = 0;
    }
    wheel = 0;
    int cx, cy;
    GetCursorPosition(cx, cy);
    x = cx;
    y = 479 - cy;
}
