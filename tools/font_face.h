// Text drawn with FreeType from the Debian font packages, for the font atlas
// and the intro pictures.
#pragma once

#include "tools/asset_files.h"

#include <string>

// The fonts the generator draws with.
extern const char* const kDisplayFontPath; // bold condensed, for titles and the menus
extern const char* const kSansFontPath;    // plain sans, for the console and body text
extern const char* const kSansBoldFontPath;

class FontFace {
public:
    FontFace() = default;
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace();

    // False, with a message on stderr, when the font cannot be read.
    bool Open(const char* path, int pixelSize);
    // Renders one character's coverage; width and height 0 for a blank.
    struct Glyph {
        int advance = 0;       // pixels, rounded
        int left = 0, top = 0; // bitmap offset from the pen, top above the baseline
        int width = 0, height = 0;
        const unsigned char* coverage = nullptr; // rows from the top, valid until the next call
        int pitch = 0;
    };
    bool Render(unsigned long character, Glyph& out);
    int TextWidth(const std::string& text);
    // Adds text (coverage times the level, saturating) into a 1- or 3-channel
    // picture drawn top-down, pen starting at x with the baseline at y.
    void Draw(Picture& topDown, int x, int baselineY, const std::string& text, const float rgb[3]);
    // Centred on cx.
    void DrawCentred(Picture& topDown, int cx, int baselineY, const std::string& text,
                     const float rgb[3]);

private:
    void* library = nullptr;
    void* face = nullptr;
};
