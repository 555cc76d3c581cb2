// The font's glyph grid from its width table, glyph lookup, and glyphs and
// text drawn as quads (without a texture they draw as plain white boxes).
#include "frontend/font.h"

#include "media/image.h"
#include "media/texture.h"
#include "media/texture_targets.h"
#include "platform/gl.h"
#include "support/gl_context.h"
#include "support/harness_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string WriteWidths(const std::string& name, const std::vector<unsigned char>& widths) {
    std::string path = ScratchPath(name);
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(widths.data(), 1, widths.size(), file);
    std::fclose(file);
    return path;
}

CImage Solid(int side, int channels, uint8_t value) {
    CImage image;
    image.Allocate(side, side, channels);
    std::memset(image.GetData(), value, size_t(image.GetSize()));
    image.UpdateFormat();
    return image;
}

} // namespace

class FontTest : public GLTest {};

TEST_F(FontTest, GlyphsAreCentredInTheirCells) {
    std::vector<unsigned char> widths(256, 16);
    widths[33] = 20; // 'A' in the first set: row 2, column 1
    widths[161] = 21;
    widths[255] = 32;
    Font font;
    ASSERT_TRUE(font.LoadFont("no-such-texture.bmp", WriteWidths("w.dat", widths).c_str()));
    EXPECT_EQ(font.columns, 16);
    EXPECT_EQ(font.rows, 16);
    EXPECT_FLOAT_EQ(font.cellWidth, 32.0f);
    struct Case {
        int glyph, column, row, startsAt;
    } cases[] = {{33, 1, 2, 6}, {161, 1, 10, 5}, {255, 15, 15, 0}, {0, 0, 0, 8}};
    for (const Case& c : cases) {
        const FontGlyph& glyph = font.glyphs[c.glyph];
        EXPECT_FLOAT_EQ(glyph.left * 512.0f, float(c.column * 32 + c.startsAt)) << c.glyph;
        EXPECT_FLOAT_EQ((glyph.right - glyph.left) * 512.0f, float(glyph.width)) << c.glyph;
        EXPECT_FLOAT_EQ(glyph.bottom, float(15 - c.row) / 16.0f) << c.glyph;
        EXPECT_FLOAT_EQ(glyph.top - glyph.bottom, 0.0625f) << c.glyph;
    }
}

TEST_F(FontTest, LookupUsesTheGlyphOffset) {
    Font font;
    struct Case {
        bool second;
        unsigned char c;
        int glyph;
    } cases[] = {{true, 'A', 161},     {false, 'A', 33}, {false, 2 + 128, 98},
                 {true, 2 + 128, 226}, {false, ' ', 0},  {true, 0, 96}};
    for (const Case& c : cases) {
        font.SetGlyphOffset(c.second);
        EXPECT_EQ(&font.GlyphFor(c.c), &font.glyphs[c.glyph]) << int(c.c);
    }
}

TEST_F(FontTest, WidthTableFromAFileIsChecked) {
    Font font;
    EXPECT_FALSE(font.LoadFont("t.bmp", ScratchPath("missing.dat").c_str()));

    // A short table: the glyphs it does not reach are empty, not stale.
    font.glyphs[200].width = 7;
    ASSERT_TRUE(font.LoadFont("t.bmp", WriteWidths("short.dat", {10, 11, 12}).c_str()));
    EXPECT_EQ(font.glyphs[2].width, 12);
    EXPECT_EQ(font.glyphs[3].width, 0);
    EXPECT_EQ(font.glyphs[200].width, 0);
    EXPECT_FLOAT_EQ(font.glyphs[200].texWidth, 0.0f);

    // No glyph is wider than its cell.
    ASSERT_TRUE(font.LoadFont(
        "t.bmp", WriteWidths("wide.dat", std::vector<unsigned char>(256, 200)).c_str()));
    EXPECT_EQ(font.glyphs[40].width, 32);
}

TEST_F(FontTest, SmallerCellsScaleTheGlyph) {
    Font font;
    std::vector<unsigned char> widths(256, 16);
    ASSERT_TRUE(font.LoadFont("t.bmp", WriteWidths("w.dat", widths).c_str()));
    BeginText(font);
    float advance = DrawGlyph(100.0f, 100.0f, 'A', 20.0f, 20.0f, font);
    EndText();
    EXPECT_FLOAT_EQ(advance, 10.0f);
    EXPECT_EQ(Pixel(105, 119)[0], 255);
    EXPECT_EQ(Pixel(105, 121)[0], 0);
    EXPECT_EQ(Pixel(109, 110)[0], 255);
    EXPECT_EQ(Pixel(111, 110)[0], 0);
}

TEST_F(FontTest, PrintAtStartsEachLineBelowAtTheSameX) {
    std::vector<unsigned char> widths(256, 16);
    ASSERT_TRUE(gameFont.LoadFont("t.bmp", WriteWidths("w.dat", widths).c_str()));
    gameFont.SetGlyphOffset(true);
    gameFont.SetColour(0.0f, 1.0f, 0.0f);
    PrintAt(100, 200, "A\nBC");
    // A at (100..116, 200..232); B below it, C to the right of B.
    EXPECT_EQ(Pixel(108, 216)[1], 255);
    EXPECT_EQ(Pixel(108, 216)[0], 0); // in the font's colour
    EXPECT_EQ(Pixel(108, 184)[1], 255);
    EXPECT_EQ(Pixel(124, 184)[1], 255);
    EXPECT_EQ(Pixel(124, 216)[1], 0);
    EXPECT_EQ(Pixel(140, 184)[1], 0);
}

// Text drawn while another target is cached (the sky's cube map right after
// loading) must leave the cache saying what GL really has enabled, or the
// next text binds its glyphs into a disabled target and draws the cube map.
TEST_F(FontTest, TextAfterACubeMapKeepsDrawingItsGlyphs) {
    std::vector<unsigned char> widths(256, 16);
    ASSERT_TRUE(gameFont.LoadFont("t.bmp", WriteWidths("w.dat", widths).c_str()));
    gameFont.texture = CreateTexture(Solid(4, 4, 255), GL_NEAREST, GL_NEAREST);
    CImage faces[6];
    for (CImage& face : faces) face = Solid(4, 3, 0); // black
    Texture* cube = AllocateTexture();
    ASSERT_TRUE(cube->UploadCubeMap(faces, GL_NEAREST, GL_NEAREST));

    struct Case {
        const char* what;
        void (*draw)();
    } cases[] = {
        {"glyph",
         [] {
             BeginText();
             DrawGlyph(100.0f, 100.0f, 'A', 32.0f, 32.0f, gameFont);
             EndText();
         }},
        {"PrintAt", [] { PrintAt(100, 100, "A"); }},
    };
    for (const Case& c : cases) {
        cube->Bind();
        for (int pass = 0; pass < 2; ++pass) {
            glClear(GL_COLOR_BUFFER_BIT);
            c.draw();
            EXPECT_EQ(Pixel(108, 116)[0], 255) << c.what << " pass " << pass;
            EXPECT_EQ(glIsEnabled(GLenum(currentTextureTarget)), GL_TRUE) << c.what;
        }
    }
}
