// The game font: loading the glyph grid and drawing glyphs as textured quads.
#include "frontend/font.h"

#include "media/draw_2d.h"
#include "media/texture.h"
#include "media/texture_targets.h"
#include "platform/error_box.h"
#include "platform/files.h"
#include "platform/gl.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// Holds the shared game font, a 16 by 16 grid of glyphs in one texture, and draws text from it.
// LoadFont turns the width table into texture coordinates, which GlyphAdvance and DrawGlyph then
// look up through GlyphFor. DrawGlyph only sends vertices, so its calls belong between BeginText
// and EndText, which set up the GL state and open and close the batch of quads. PrintAt runs that
// whole sequence for a formatted string.
Font gameFont;

namespace {

constexpr int kGlyphCount = 256;
constexpr int kCellPixels = 32;
constexpr float kTextureSize = 512.0f;

// Entry 0 is the space, code 32. With an offset of 128, 'A' (65) gives 161; the mask keeps codes
// below 32 inside the table, so 10 with no offset gives 234.
int GlyphIndex(unsigned char c, const Font& font) {
    return (c + font.glyphOffset - 32) & 0xFF;
}

void BindFontTexture(const Font& font) {
    if (font.texture) font.texture->Bind();
}

} // namespace

bool Font::LoadFont(const char* textureName, const char* sizeName) {
    FILE* file = OpenFile(sizeName, "rb");
    if (!file) {
        ErrorBox("FontSize file %s not found", sizeName);
        return false;
    }
    // The table comes from a file: a short one leaves the missing glyphs
    // zero wide (drawn as nothing) rather than with stale widths, and a
    // width beyond the cell would reach into the neighbouring glyphs.
    unsigned char widths[kGlyphCount] = {};
    const size_t held = std::fread(widths, 1, sizeof widths, file);
    const bool longer = std::fgetc(file) != EOF;
    std::fclose(file);
    int tooWide = 0;
    for (int g = 0; g < kGlyphCount; ++g) {
        if (widths[g] > kCellPixels) ++tooWide;
        glyphs[g].width = widths[g] > kCellPixels ? kCellPixels : widths[g];
    }
    // The text still draws, but what it looks like is the player's to know.
    if (held < sizeof widths)
        ErrorBox("FontSize file %s is damaged: %d of its %d widths are there, the rest are drawn "
                 "as nothing",
                 sizeName, int(held), kGlyphCount);
    else if (longer)
        ErrorBox("FontSize file %s is damaged: it is longer than its %d widths", sizeName,
                 kGlyphCount);
    else if (tooWide > 0)
        ErrorBox("FontSize file %s is damaged: %d widths are wider than a %d-pixel cell", sizeName,
                 tooWide, kCellPixels);

    SetGrid(16, 16);
    texture = LoadTexture(textureName, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR,
                          kImageDetect, true);
    cellWidth = cellHeight = float(kCellPixels);
    cellTexSize = 0.0625f;
    for (int r = 0; r < 16; ++r) {
        for (int c = 0; c < 16; ++c) {
            FontGlyph& glyph = glyphs[r * 16 + c];
            int offset = (kCellPixels - glyph.width) / 2; // centred in its cell
            glyph.left = float(offset) / kTextureSize + float(c) / 16.0f;
            glyph.texWidth = float(glyph.width) / kTextureSize;
            glyph.right = glyph.left + glyph.texWidth;
            glyph.bottom = float(15 - r) / 16.0f;
            glyph.top = glyph.bottom + 0.0625f;
        }
    }
    return true;
}

void Font::SetGrid(int columnCount, int rowCount) {
    columns = columnCount;
    rows = rowCount;
}

// Changes only the size on screen; the texture coordinates stay as loaded.
void Font::SetCellSize(int width, int height) {
    cellWidth = float(width);
    cellHeight = float(height);
}

void Font::SetColour(float r, float g, float b) {
    red = r;
    green = g;
    blue = b;
}

void Font::SetGlyphOffset(bool second) {
    glyphOffset = second ? 128 : 0;
}

const FontGlyph& Font::GlyphFor(unsigned char c) const {
    return glyphs[GlyphIndex(c, *this)];
}

void InitFont() {
    // Without a textures folder, stepping back up would leave the data folder.
    bool entered = ChangeDirectory("textures");
    gameFont.LoadFont("text\\impactVerdana16.bmp", "text\\impactVerdana16.dat");
    gameFont.SetGlyphOffset(true);
    if (entered) ChangeDirectory("..");
}

void BeginText(const Font& font) {
    // Bound before the attributes are pushed, so that the target it enables
    // outlives the pops.
    BindFontTexture(font);
    Begin2D();
    PushAttribs(GL_ENABLE_BIT);
    glEnable(GL_BLEND);
    // GL_ENABLE_BIT does not cover the depth function, so EndText sets it back by hand.
    glDepthFunc(GL_ALWAYS);
    glDisable(GL_LIGHTING);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPushMatrix();
    glLoadIdentity();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_QUADS);
}

void EndText() {
    glEnd();
    End2D();
    glDepthFunc(GL_LEQUAL);
    glPopMatrix();
    PopAttribs();
}

// texWidth * 16 is the glyph's share of its cell: 20 / 512 * 16 = 0.625, or 20 pixels in a
// 32-pixel cell.
float GlyphAdvance(unsigned char c, float cellW, const Font& font) {
    return cellW * font.GlyphFor(c).texWidth * 16.0f;
}

float DrawGlyph(float x, float y, unsigned char c, float cellW, float cellH, const Font& font) {
    const FontGlyph& glyph = font.GlyphFor(c);
    float advance = GlyphAdvance(c, cellW, font);
    glTexCoord2f(glyph.left, glyph.bottom);
    glVertex2f(x, y);
    glTexCoord2f(glyph.left, glyph.top);
    glVertex2f(x, y + cellH);
    glTexCoord2f(glyph.right, glyph.top);
    glVertex2f(x + advance, y + cellH);
    glTexCoord2f(glyph.right, glyph.bottom);
    glVertex2f(x + advance, y);
    return advance;
}

void PrintAt(int x, int y, const char* format, ...) {
    BindFontTexture(gameFont); // before the push, as in BeginText
    PushAttribs(GL_TEXTURE_BIT);
    char text[1000];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);

    BeginText(gameFont);
    // Has to follow BeginText, which sets white.
    glColor4f(gameFont.red, gameFont.green, gameFont.blue, 1.0f);
    int lx = 0, ly = 0;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') {
            ly -= int(gameFont.cellHeight);
            lx = 0;
            continue;
        }
        float advance = DrawGlyph(float(x + lx), float(y + ly), static_cast<unsigned char>(*p),
                                  gameFont.cellWidth, gameFont.cellHeight, gameFont);
        // The pen drops to whole pixels after each glyph: advances of 12.5 put it at 12, then 24.
        lx = int(float(lx) + advance);
    }
    EndText();
    PopAttribs();
}
