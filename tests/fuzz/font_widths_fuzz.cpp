// The font's width table: whatever its bytes, every glyph stays inside its
// own cell of the font texture and draws with finite coordinates, and a
// damaged table says so in one message.
#include "frontend/font.h"
#include "fuzz/fuzz_support.h"
#include "platform/gl.h"
#include "support/bmp_fixture.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {
std::string texturePath;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A tiny grey texture: the widths are what is under test.
    texturePath = InputFile(
        EncodeBmp(2, 2, 1, [](int x, int y, int) { return uint8_t(60 * (x + y)); }), "font.bmp");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartFuzzContext();
    const std::string widths = InputFile(data, size, "font.dat");
    Font font;
    FuzzCheck(font.LoadFont(texturePath.c_str(), widths.c_str()), "a width table that opens loads");
    // One line for a table that is not 256 widths of at most a cell each.
    bool damaged = size != 256;
    for (size_t i = 0; i < size && i < 256; ++i) damaged = damaged || data[i] > 32;
    FuzzCheck(TakeMessageCount() == (damaged ? 1 : 0), "a damaged width table says so once");
    for (int g = 0; g < 256; ++g) {
        const FontGlyph& glyph = font.glyphs[g];
        const float cellLeft = float(g % 16) / 16.0f;
        FuzzCheck(glyph.width >= 0 && glyph.width <= 32, "glyphs are at most a cell wide");
        FuzzCheck(glyph.left >= cellLeft && glyph.right <= cellLeft + 1.0f / 16.0f + 1e-6f,
                  "a glyph stays inside its own cell");
        FuzzCheck(glyph.bottom >= 0.0f && glyph.top <= 1.0f, "glyphs lie inside the texture");
    }
    font.SetGlyphOffset(size > 0 && (data[0] & 1));
    glBegin(GL_QUADS);
    float x = 0.0f;
    for (int c = 0; c < 256; ++c) x += DrawGlyph(x, 0.0f, (unsigned char)c, 16.0f, 16.0f, font);
    glEnd();
    FuzzCheck(std::isfinite(x) && x >= 0.0f, "text advances by finite amounts");
    EndFuzzContext();
    return 0;
}
