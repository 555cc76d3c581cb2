// The mouse: buttons and wheel as the window's events left them for this
// frame, the cursor in overlay pixels (origin at the bottom left), and the
// textured cursor drawn over the picture.
#pragma once

#include <cstdint>

struct Texture;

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
    // Visibility of whichever cursor is in use; the system pointer is only
    // touched while the textured cursor is off.
    void Show();
    void Hide();
    // Switches between the system pointer and the textured cursor.
    void SetCustomCursor(int flag);
    // Loads the cursor picture (a BMP) and switches to the textured cursor.
    bool SetCursorTexture(const char* fileName);
    // A 32 x 32 cursor centred on (x, y), while visible.
    void Draw();

    int32_t x = 0;
    int32_t y = 0;
    ButtonState buttons[3] = {}; // MouseButton order: left, right, middle
    int32_t wheel = 0;
    int32_t customCursor = 0;
    uint8_t visible = 0;
    Texture* cursorTexture = nullptr;
};

extern CMouse Mouse;
