// The mouse: buttons and wheel as the window's events left them for this
// frame, the cursor in the 2D layout's units (origin at the bottom left of
// its 640 x 480 box) and on the picture's own pixels, and the textured cursor
// drawn over the picture.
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
    // Puts the pointer on layout unit (x, 479 - yFromTop), as `x` and `y`
    // count them. While the camera turns it is put back every frame: the
    // next Update counts the units moved from there, keeping the fraction
    // of a unit a small move makes on a large picture for the next frame.
    void Warp(int x, int yFromTop);
    // The picture pixel under the pointer, y from the bottom row, for
    // picking: the pixel read with `x` and `y`, or the middle of the layout
    // unit they name once the game has set them itself.
    void PickPixel(int& px, int& py) const;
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

private:
    int32_t readX = 0, readY = 0;    // `x` and `y` as Update left them
    int32_t pixelX = 0, pixelY = 0;  // the picture pixel read with them
    bool warped = false;             // put back since the last Update
    double warpX = 0.0, warpY = 0.0; // where, in layout units
    double carryX = 0.0, carryY = 0.0;
};

extern CMouse Mouse;
