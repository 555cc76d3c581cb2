// The mouse: buttons and wheel as the window's events left them for this
// frame, and the cursor in overlay pixels (origin at the bottom left).
#pragma once

#include <cstdint>

struct ButtonState {
    uint8_t held;
    uint8_t pressed;  // went down since the last Update
    uint8_t released; // went up since the last Update
};

class CMouse {
public:
    virtual ~CMouse() = default;

    // Once per frame after the buffer swap: clears the one-frame flags and the
    // wheel, then reads the cursor.
    void Update();

    int32_t x = 0;
    int32_t y = 0;
    ButtonState buttons[3] = {}; // MouseButton order: left, right, middle
    int32_t wheel = 0;
    int32_t customCursor = 0;
    uint8_t visible = 0;
};

extern CMouse Mouse;
