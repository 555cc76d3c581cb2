// The game's bitmap font: a 512 x 512 texture holding a 16 x 16 grid of
// 32-pixel cells, and a 256-byte table of glyph widths. The texture holds two
// sets of 128 glyphs; the glyph offset chooses which set a character uses.
#pragma once

#include <cstdint>

struct Texture;

struct FontGlyph {
    int32_t width; // pixels, 0 to 32
    float left;    // texture coordinates of the glyph's box
    float right;
    float bottom;
    float top;
    float texWidth; // width / 512
};

class Font {
public:
    virtual ~Font() = default;

    // False when the width table cannot be opened (the error box says so).
    bool LoadFont(const char* textureName, const char* sizeName);
    void SetGrid(int columnCount, int rowCount);
    void SetCellSize(int width, int height);
    void SetColour(float r, float g, float b);
    // The second glyph set for the printable characters when true.
    void SetGlyphOffset(bool second);
    // The glyph a character is drawn with.
    const FontGlyph& GlyphFor(unsigned char c) const;

    int32_t columns = 0;
    int32_t rows = 0;
    float cellWidth = 0.0f;
    float cellHeight = 0.0f;
    Texture* texture = nullptr;
    FontGlyph glyphs[256] = {};
    float red = 1.0f;
    float green = 1.0f;
    float blue = 1.0f;
    float cellTexSize = 0.0f;
    int32_t glyphOffset = 0;
};

extern Font gameFont;

// Loads the game font from the textures folder; once, after the rendering
// context exists.
void InitFont();

// Text drawing in screen pixels (origin at the bottom left). DrawGlyph adds
// one quad to the batch that BeginText opens and EndText closes, and returns
// how far the pen moves.
void BeginText(const Font& font = gameFont);
void EndText();
float DrawGlyph(float x, float y, unsigned char c, float cellW, float cellH, const Font& font);
// How far DrawGlyph moves the pen for a character in cells `cellW` wide.
float GlyphAdvance(unsigned char c, float cellW, const Font& font);

// Formatted text at a position in the game font's colour; at most 999
// characters. Only '\n' means anything: the next line starts below, at x.
void PrintAt(int x, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));
