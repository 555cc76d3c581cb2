// FreeType behind a small interface, so the rest of the generator never sees
// its types.
#include "tools/font_face.h"

#include <algorithm>
#include <cstdio>
#include <ft2build.h>
#include FT_FREETYPE_H

// Turns characters into coverage bitmaps and adds strings of them into pictures. Open has to
// succeed first, since it sets the handles the rest works from. TextWidth and Draw both go through
// Render one byte at a time, and DrawCentred measures with the first before drawing with the
// second. The face has a single glyph slot, so each Render replaces the coverage of the one
// before.
const char* const kDisplayFontPath =
    "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf";
const char* const kSansFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kSansBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The face goes first: closing the library also frees its faces, so the other order would release
// the face twice.
FontFace::~FontFace() {
    if (face) FT_Done_Face(static_cast<FT_Face>(face));
    if (library) FT_Done_FreeType(static_cast<FT_Library>(library));
}

bool FontFace::Open(const char* path, int pixelSize) {
    FT_Library lib;
    if (FT_Init_FreeType(&lib) != 0) {
        std::fprintf(stderr, "cannot start FreeType\n");
        return false;
    }
    // Stored before the font is opened, so the destructor frees the library even when a later step
    // fails.
    library = lib;
    FT_Face f;
    if (FT_New_Face(lib, path, 0, &f) != 0) {
        std::fprintf(stderr, "cannot read the font %s (is its package installed?)\n", path);
        return false;
    }
    face = f;
    if (FT_Set_Pixel_Sizes(f, 0, FT_UInt(pixelSize)) != 0) {
        std::fprintf(stderr, "cannot size the font %s\n", path);
        return false;
    }
    return true;
}

bool FontFace::Render(unsigned long character, Glyph& out) {
    out = Glyph();
    FT_Face f = static_cast<FT_Face>(face);
    if (!f) return false;
    const FT_UInt index = FT_Get_Char_Index(f, character);
    // Index 0 is the font's missing-glyph box; refusing it makes callers skip the character.
    if (index == 0) return false;
    if (FT_Load_Glyph(f, index, FT_LOAD_DEFAULT) != 0 ||
        FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return false;
    const FT_GlyphSlot g = f->glyph;
    // The advance is in 64ths of a pixel, so adding 32 rounds to nearest: 672 (10.5 pixels) gives
    // 704 >> 6 = 11.
    out.advance = int((g->advance.x + 32) >> 6);
    out.left = g->bitmap_left;
    out.top = g->bitmap_top;
    out.width = int(g->bitmap.width);
    out.height = int(g->bitmap.rows);
    out.coverage = g->bitmap.buffer;
    out.pitch = g->bitmap.pitch;
    return true;
}

int FontFace::TextWidth(const std::string& text) {
    int width = 0;
    Glyph g;
    for (unsigned char c : text)
        if (Render(c, g)) width += g.advance;
    return width;
}

void FontFace::Draw(Picture& p, int x, int baselineY, const std::string& text, const float rgb[3]) {
    Glyph g;
    for (unsigned char c : text) {
        if (!Render(c, g)) continue;
        for (int row = 0; row < g.height; ++row) {
            const int y = baselineY - g.top + row;
            if (y < 0 || y >= p.height) continue;
            for (int col = 0; col < g.width; ++col) {
                const int px = x + g.left + col;
                if (px < 0 || px >= p.width) continue;
                // Rows are pitch bytes apart, which may differ from the width.
                const float a = g.coverage[row * g.pitch + col] / 255.0f;
                uint8_t* t = p.At(px, y);
                for (int i = 0; i < p.channels && i < 3; ++i)
                    t[i] = uint8_t(std::min(255.0f, t[i] + a * rgb[i]));
            }
        }
        x += g.advance;
    }
}

void FontFace::DrawCentred(Picture& p, int cx, int baselineY, const std::string& text,
                           const float rgb[3]) {
    Draw(p, cx - TextWidth(text) / 2, baselineY, text, rgb);
}
