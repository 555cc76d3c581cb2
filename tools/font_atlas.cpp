// The game font: a 512 x 512 grey atlas of 16 x 16 cells of 32 pixels and
// its table of glyph widths. The first 128 glyphs are the display face of
// the menus and scores, the second 128 the plain face of the console; in
// each, the printable characters from 32 come first and the menu's marks
// follow at 96 (a blank indent), 98 (slider track) and 99 (slider knob).
#include "tools/asset_files.h"
#include "tools/asset_steps.h"
#include "tools/font_face.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kCell = 32;
constexpr int kAtlas = 512;
constexpr int kBaseline = 25; // from the top of the cell
constexpr int kIndentMark = 96, kTrackMark = 98, kKnobMark = 99;
constexpr int kMarkWidth = 16;

// Cell of glyph g, top-down: row g / 16 from the top, column g % 16.
int CellX(int g) {
    return (g % 16) * kCell;
}
int CellY(int g) {
    return (g / 16) * kCell;
}

// The glyph is centred in its cell at its width, as the game reads it.
int InkOffset(int width) {
    return (kCell - width) / 2;
}

bool DrawSet(FontFace& face, int first, Picture& atlas, std::vector<uint8_t>& widths) {
    for (int c = 32; c < 128; ++c) {
        const int g = first + c - 32;
        FontFace::Glyph glyph;
        if (c == 127 || !face.Render(c, glyph)) {
            widths[g] = 0;
            continue;
        }
        const int width = std::clamp(glyph.advance, 1, kCell);
        widths[g] = uint8_t(width);
        const int penX = CellX(g) + InkOffset(width), baseY = CellY(g) + kBaseline;
        for (int row = 0; row < glyph.height; ++row) {
            const int y = baseY - glyph.top + row;
            if (y < CellY(g) || y >= CellY(g) + kCell) continue;
            for (int col = 0; col < glyph.width; ++col) {
                const int x = penX + glyph.left + col;
                if (x < CellX(g) || x >= CellX(g) + kCell) continue;
                atlas.At(x, y)[0] =
                    std::max(atlas.At(x, y)[0], glyph.coverage[row * glyph.pitch + col]);
            }
        }
    }
    return true;
}

// The slider: a bar across the whole cell so neighbouring marks join, and on
// the knob a round handle over it.
void DrawMarks(int first, Picture& atlas, std::vector<uint8_t>& widths) {
    // The indent stands where the selection arrow would, so entries line up
    // whether selected or not.
    widths[first + kIndentMark] = widths[first + '>' - 32];
    for (int mark : {kTrackMark, kKnobMark}) {
        const int g = first + mark;
        widths[g] = kMarkWidth;
        for (int y = 0; y < kCell; ++y) {
            for (int x = 0; x < kCell; ++x) {
                const float cy = 16.5f, bar = std::fabs(y + 0.5f - cy) < 2.0f ? 170.0f : 0.0f;
                float v = bar;
                if (mark == kKnobMark) {
                    const float d = std::hypot(x + 0.5f - 16.0f, y + 0.5f - cy);
                    v = std::max(v, 255.0f * std::clamp(6.5f - d, 0.0f, 1.0f));
                }
                atlas.At(CellX(g) + x, CellY(g) + y)[0] = uint8_t(std::lround(v));
            }
        }
    }
}

} // namespace

bool WriteFont(const std::string& dataDir) {
    FontFace display, sans;
    // The sizes the game's layouts are made for: every menu fits its panel
    // and the help pages' tab stops line their columns up, with room to spare.
    if (!display.Open(kDisplayFontPath, 17) || !sans.Open(kSansFontPath, 21)) return false;
    Picture atlas(kAtlas, kAtlas, 1);
    std::vector<uint8_t> widths(256, 0);
    DrawSet(display, 0, atlas, widths);
    DrawSet(sans, 128, atlas, widths);
    DrawMarks(0, atlas, widths);
    DrawMarks(128, atlas, widths);
    atlas.FlipRows();
    return WriteBmp(dataDir, "textures\\text\\impactVerdana16.bmp", atlas) &&
           WriteBytes(dataDir, "textures\\text\\impactVerdana16.dat", widths);
}
