#include "game/game_info_display.h"

#include "frontend/font.h"
#include "media/draw_2d.h"
#include "media/image.h"
#include "media/screen.h"
#include "media/texture.h"
#include "media/texture_targets.h"
#include "models/wizard.h"
#include "platform/gl.h"

#include <cmath>

namespace {

constexpr Colour4 kBarShade = {0.0f, 0.0f, 0.0f, 0.3f};
constexpr Colour4 kRedBar = {1.0f, 0.0f, 0.0f, 0.5f};
constexpr Colour4 kBlueBar = {0.0f, 0.0f, 1.0f, 0.5f};
constexpr Colour4 kChargeBar = {0.5f, 0.5f, 1.0f, 1.0f};
constexpr float kBarFrameAlpha = 0.2f;
constexpr float kFadedIcon = 0.4f;
constexpr int kIconSize = 32;
constexpr int kSpellColumn = 595;
constexpr int kScoreCell = 40;

// A colour picture with the alpha of another, nearest-filtered so the small
// symbols stay sharp. A colour picture that does not load makes no picture
// (its loader has said why), and its handle stays empty.
Texture* MakeSymbol(const char* colourName, const CImage& alpha) {
    CImage colour;
    if (colour.LoadBMP(colourName)) colour.MergeAlpha(alpha);
    return CreateTexture(colour, GL_NEAREST, GL_NEAREST);
}

// Binds a symbol; false for one that holds no picture, which is then not
// drawn rather than drawn with whatever texture was bound last.
bool BindSymbol(Texture* texture) {
    if (!texture || !texture->inUse) return false;
    texture->Bind();
    return true;
}

// Each side's pieces keep to their corner of the picture: the layout's box
// is 4:3, and a wider or taller picture reaches beyond it. Whole layout
// units, so a 640 x 480 picture has them exactly where they always were.
struct Corners {
    int left, right, bottom, top; // how far each edge lies beyond the box's
};

Corners PictureCorners() {
    const Layout2D layout = screen.Layout();
    return {int(std::lround(layout.left)), int(std::lround(layout.right)) - kLayoutWidth,
            int(std::lround(layout.bottom)), int(std::lround(layout.top)) - kLayoutHeight};
}

} // namespace

void GameInfoDisplay::LoadTextures() {
    CImage alpha;
    alpha.LoadBMP("textures//symbols//healthAlpha.bmp");
    redHealth = MakeSymbol("textures//symbols//redHealth.bmp", alpha);
    blueHealth = MakeSymbol("textures//symbols//blueHealth.bmp", alpha);
    CImage spellAlpha;
    spellAlpha.LoadBMP("textures//symbols//spellAlpha.bmp");
    earthIcon = MakeSymbol("textures//symbols//earth.bmp", spellAlpha);
    airIcon = MakeSymbol("textures//symbols//air.bmp", spellAlpha);
    fireIcon = MakeSymbol("textures//symbols//fire.bmp", spellAlpha);
    waterIcon = MakeSymbol("textures//symbols//water.bmp", spellAlpha);
}

void GameInfoDisplay::Render(const Wizard (&wizards)[2], int localSide,
                             const int32_t (&scores)[2]) {
    // The scores in large plain glyphs; the menus and the console keep the
    // cell size and glyph set they had.
    const float cellWidth = gameFont.cellWidth, cellHeight = gameFont.cellHeight;
    const bool secondGlyphs = gameFont.glyphOffset != 0;
    const Corners c = PictureCorners();
    gameFont.SetColour(1.0f, 0.0f, 0.0f);
    gameFont.SetGlyphOffset(false);
    gameFont.SetCellSize(kScoreCell, kScoreCell);
    PrintAt(30 + c.left, 50 + c.bottom, "%d", scores[0]);
    gameFont.SetColour(0.0f, 0.0f, 1.0f);
    PrintAt(350 + c.right, 50 + c.bottom, "%d", scores[1]);
    gameFont.SetCellSize(int(cellWidth), int(cellHeight));
    gameFont.SetGlyphOffset(secondGlyphs);
    gameFont.SetColour(1.0f, 1.0f, 1.0f);

    // Untextured bars first, then the textured symbols; the bracket's pop
    // brings back the enables and the target record together.
    SwitchTextureTarget(0);
    Begin2D();
    glEnable(GL_BLEND);
    DrawBar(50 + c.left, 22 + c.bottom, 240, 15, wizards[0].health, kBarShade, kRedBar);
    DrawBar(370 + c.right, 22 + c.bottom, 240, 15, wizards[1].health, kBarShade, kBlueBar);
    SwitchTextureTarget(GL_TEXTURE_2D);
    glColor4f(1.0f, 1.0f, 1.0f, 0.9f);
    if (BindSymbol(redHealth))
        DrawTexturedQuad(40 + c.bottom, 40 + c.left, 20 + c.bottom, 20 + c.left);
    if (BindSymbol(blueHealth))
        DrawTexturedQuad(40 + c.bottom, 360 + c.right, 20 + c.bottom, 340 + c.right);
    const Wizard& local = wizards[localSide == 1 ? 1 : 0];
    DrawSpellIcons(local.selectedSpell, local);
    End2D();
    glDisable(GL_BLEND);
    SwitchTextureTarget(GL_TEXTURE_2D);
}

void GameInfoDisplay::DrawSpellIcons(int selected, const Wizard& wizard) {
    glColor4f(1.0f, 1.0f, 1.0f, kFadedIcon);
    // Top to bottom in spell order, 35 units apart, in the top right corner.
    const Corners c = PictureCorners();
    Texture* const icons[kSpellCount] = {earthIcon, airIcon, fireIcon, waterIcon};
    for (int i = 0; i < kSpellCount; ++i)
        DrawSpellIcon(kSpellColumn + c.right, 432 - 35 * i + c.top, icons[i], wizard.power[i],
                      selected == i);
}

void GameInfoDisplay::DrawSpellIcon(int x, int y, Texture* texture, float charge, bool selected) {
    if (BindSymbol(texture)) {
        glColor4f(1.0f, 1.0f, 1.0f, selected ? 1.0f : kFadedIcon);
        DrawTexturedQuad(y + kIconSize, x + kIconSize, y, x);
    }
    // A full charge blinks between (0.5, 0.5, 1) and (0.8, 0.8, 1).
    Colour4 colour = kChargeBar;
    if (charge == 1.0f) colour.r = colour.g = screen.pulse * 0.3f + 0.5f;
    DrawBar(x + 10, y + 10, 13, 3, charge, colour, colour);
}

void GameInfoDisplay::DrawBar(int x, int y, int width, int height, float value, const Colour4& left,
                              const Colour4& right) {
    // A remote wizard's health arrives from the network: any finite value
    // may come, and the fill must stay inside its frame.
    if (!(value > 0.0f)) value = 0.0f;
    if (value > 1.0f) value = 1.0f;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Off behind the record's back only inside this scope, as the target
    // the record names is back on when it ends.
    ScopedAttribs enables(GL_ENABLE_BIT);
    glDisable(GL_TEXTURE_2D);
    const int fillEnd = int(float(width - 2) * value + float(x + 1));
    // The second pass doubles the opacity.
    for (int pass = 0; pass < 2; ++pass) {
        glBegin(GL_QUADS);
        glColor4f(0.0f, 0.0f, 0.0f, kBarFrameAlpha);
        glVertex2i(x, y);
        glVertex2i(x + width, y);
        glVertex2i(x + width, y + height);
        glVertex2i(x, y + height);
        glColor4fv(&left.r);
        glVertex2i(x + 1, y + 1);
        glColor4fv(&right.r);
        glVertex2i(fillEnd, y + 1);
        glVertex2i(fillEnd, y + height - 1);
        glColor4fv(&left.r);
        glVertex2i(x + 1, y + height - 1);
        glEnd();
    }
}

void GameInfoDisplay::DrawTexturedQuad(int top, int right, int bottom, int left) {
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2i(left, bottom);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2i(right, bottom);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2i(right, top);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2i(left, top);
    glEnd();
}
