// The heads-up display drawn over a grey frame and read back: the health
// bars' fills, the local wizard's spell charges and their blink, the scores,
// and the font and GL state it leaves behind; and in the duel's own frames,
// over play and not over the intro.
#include "game/game_info_display.h"

#include "frontend/font.h"
#include "media/screen.h"
#include "media/texture.h"
#include "media/texture_targets.h"
#include "models/wizard.h"
#include "platform/files.h"
#include "platform/gl.h"
#include "support/allocation_counter.h"
#include "support/gl_context.h"
#include "support/harness_run.h"
#include "support/png_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

using Rgba = std::array<uint8_t, 4>;

// Background 128; the bar's frame alone darkens it twice by 0.8.
constexpr int kFrameOnly = 82;
// A bar's sample row, inside the fill (rows 23 to 36).
constexpr int kBarRow = 29;
// The first spell's charge bar: frame x 605 to 618, fill rows 443 and 444.
constexpr int kChargeRow = 443;

class GameInfoDisplayTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        SetDataFolder(VESK_DATA_DIR);
        ASSERT_TRUE(EnterDataFolder());
        InitFont();
        hud.LoadTextures();
        screen.pulse = 0.0f;
    }
    void Draw(int localSide = 0) {
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        hud.Render(wizards, localSide, scores);
    }
    static bool IsFrameOnly(const Rgba& p) {
        return std::abs(p[0] - kFrameOnly) <= 2 && p[0] == p[1] && p[1] == p[2];
    }
    // The rightmost column in [from, to) holding a pixel of the colour whose
    // channel `channel` dominates, in the rows of the scores.
    int RightmostScoreColumn(int from, int to, int channel) {
        int rightmost = -1;
        for (int x = from; x < to; ++x)
            for (int y = 50; y < 90; ++y) {
                const Rgba p = Pixel(x, y);
                if (p[channel] > 160 && p[(channel + 1) % 3] < 100) rightmost = x;
            }
        return rightmost;
    }

    GameInfoDisplay hud;
    Wizard wizards[2];
    int32_t scores[2] = {0, 0};
};

} // namespace

TEST_F(GameInfoDisplayTest, EverySymbolLoadsWithItsAlpha) {
    for (Texture* t :
         {hud.redHealth, hud.blueHealth, hud.earthIcon, hud.airIcon, hud.fireIcon, hud.waterIcon}) {
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->inUse);
        EXPECT_EQ(t->magFilter, GL_NEAREST);
        EXPECT_EQ(t->minFilter, GL_NEAREST);
    }
}

// Each bar's frame spans 240 pixels from x = 50 (red, wizard 0) or 370
// (blue, wizard 1); its fill starts one pixel in and covers (240 - 2) x
// health pixels.
TEST_F(GameInfoDisplayTest, HealthFillsItsShareOfTheBar) {
    struct Case {
        float health;
        int lastFill; // last filled column past the frame's left edge; 0: none
    };
    const Case cases[] = {{0.0f, 0}, {1.0f, 238}, {0.5f, 119}, {-0.2f, 0}, {7.0f, 238}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        wizards[0].health = wizards[1].health = c.health;
        Draw();
        for (int side = 0; side < 2; ++side) {
            const int x = side == 0 ? 50 : 370;
            const int colour = side == 0 ? 0 : 2;
            EXPECT_EQ(Pixel(x - 1, kBarRow)[0], 128);
            EXPECT_TRUE(IsFrameOnly(Pixel(x, kBarRow)));
            EXPECT_TRUE(IsFrameOnly(Pixel(x + c.lastFill + 1, kBarRow)));
            EXPECT_TRUE(IsFrameOnly(Pixel(x + 239, kBarRow)));
            EXPECT_EQ(Pixel(x + 240, kBarRow)[0], 128);
            if (c.lastFill > 0) {
                // The gradient runs from the dark shade to the side's colour.
                const Rgba last = Pixel(x + c.lastFill, kBarRow);
                const Rgba first = Pixel(x + 1, kBarRow);
                EXPECT_GT(last[colour], 150);
                EXPECT_LT(last[1], 60);
                EXPECT_LT(first[colour], kFrameOnly);
            } else {
                EXPECT_TRUE(IsFrameOnly(Pixel(x + 1, kBarRow)));
            }
        }
    }
}

// The bar's fill is opaque (0.5, 0.5, 1); at a full charge its red and
// green follow the screen's pulse up to 0.8.
TEST_F(GameInfoDisplayTest, OnlyAFullChargeBlinks) {
    struct Case {
        float charge;
        int lastFill;
        uint8_t lowPulse, highPulse;
    };
    const Case cases[] = {{0.999f, 615, 128, 128}, {1.0f, 616, 128, 204}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.charge);
        wizards[0].power[kQuicksand] = c.charge;
        Rgba seen[2];
        for (int i = 0; i < 2; ++i) {
            screen.pulse = float(i);
            Draw();
            seen[i] = Pixel(610, kChargeRow);
            EXPECT_EQ(Pixel(c.lastFill, kChargeRow), seen[i]);
            EXPECT_NE(Pixel(c.lastFill + 1, kChargeRow), seen[i]);
        }
        EXPECT_NEAR(seen[0][0], c.lowPulse, 1);
        EXPECT_NEAR(seen[1][0], c.highPulse, 1);
        EXPECT_NEAR(seen[1][1], c.highPulse, 1);
        EXPECT_EQ(seen[1][2], 255);
    }
}

// Joining a network duel makes side 1 the local one: its spells are shown.
TEST_F(GameInfoDisplayTest, TheLocalSidesSpellsAreShown) {
    const Rgba kFilled = {128, 128, 255, 255};
    for (float& p : wizards[0].power) p = 0.0f;
    for (float& p : wizards[1].power) p = 1.0f;
    wizards[0].selectedSpell = kQuicksand;
    wizards[1].selectedSpell = kFlood;
    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        Draw(side);
        for (int spell = 0; spell < kSpellCount; ++spell) {
            const Rgba bar = Pixel(610, kChargeRow - 35 * spell);
            EXPECT_EQ(bar == kFilled, side == 1);
        }
    }
    // The selected icon is drawn opaque, the others at 0.4 over the grey.
    auto IconCentre = [&](int spell) { return Pixel(611, 432 - 35 * spell + 20); };
    auto Distance = [](const Rgba& a) {
        return std::abs(a[0] - 128) + std::abs(a[1] - 128) + std::abs(a[2] - 128);
    };
    Draw(1);
    const int floodSelected = Distance(IconCentre(kFlood));
    const int earthFaded = Distance(IconCentre(kQuicksand));
    wizards[1].selectedSpell = kQuicksand;
    Draw(1);
    EXPECT_LT(Distance(IconCentre(kFlood)), floodSelected);
    EXPECT_GT(Distance(IconCentre(kQuicksand)), earthFaded);
}

TEST_F(GameInfoDisplayTest, ScoresPrintInTheirSidesColoursAndWiderPastNine) {
    scores[0] = 3;
    scores[1] = 7;
    Draw();
    const int red = RightmostScoreColumn(30, 200, 0);
    const int blue = RightmostScoreColumn(350, 520, 2);
    ASSERT_GT(red, 30);
    ASSERT_GT(blue, 350);
    scores[1] = 12;
    Draw();
    EXPECT_GT(RightmostScoreColumn(350, 520, 2), blue + 10);
}

TEST_F(GameInfoDisplayTest, TheFontAndTheRenderStateAreAsBeforeAfterwards) {
    struct Case {
        int cell;
        bool secondGlyphs;
    };
    for (const Case& c : {Case{20, false}, Case{32, true}, Case{32, false}}) {
        SCOPED_TRACE(c.cell);
        gameFont.SetCellSize(c.cell, c.cell);
        gameFont.SetGlyphOffset(c.secondGlyphs);
        GLint projectionDepth = 0, modelviewDepth = 0, attribDepth = 0;
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projectionDepth);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelviewDepth);
        glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &attribDepth);
        Draw();
        EXPECT_EQ(gameFont.cellWidth, float(c.cell));
        EXPECT_EQ(gameFont.cellHeight, float(c.cell));
        EXPECT_EQ(gameFont.glyphOffset, c.secondGlyphs ? 128 : 0);
        EXPECT_EQ(gameFont.red, 1.0f);
        EXPECT_EQ(gameFont.green, 1.0f);
        EXPECT_EQ(gameFont.blue, 1.0f);
        GLint depth = 0;
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depth);
        EXPECT_EQ(depth, projectionDepth);
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
        EXPECT_EQ(depth, modelviewDepth);
        glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
        EXPECT_EQ(depth, attribDepth);
        // The 2D target on, as the record says; blending off.
        EXPECT_EQ(currentTextureTarget, GL_TEXTURE_2D);
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    }
}

TEST_F(GameInfoDisplayTest, RenderingAllocatesNothing) {
    scores[0] = 12;
    wizards[0].power[kFireball] = 1.0f;
    // The driver builds its own code for each new state on the first frames
    // (in C++, so it would count); after those, the frames are steady.
    for (int i = 0; i < 30; ++i) Draw();
    AllocationCount allocations;
    for (int i = 0; i < 20; ++i) Draw();
    EXPECT_EQ(allocations.Count(), 0);
}

TEST_F(GameInfoDisplayTest, MissingSymbolsDrawNothingInTheirPlace) {
    GameInfoDisplay bare;
    ASSERT_TRUE(ChangeDirectory(ScratchPath(".").c_str()));
    bare.LoadTextures();
    for (Texture* t : {bare.redHealth, bare.blueHealth, bare.earthIcon, bare.airIcon, bare.fireIcon,
                       bare.waterIcon}) {
        ASSERT_NE(t, nullptr);
        EXPECT_FALSE(t->inUse);
    }
    for (float& p : wizards[0].power) p = 0.0f;
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    bare.Render(wizards, 0, scores);
    EXPECT_EQ(Pixel(30, 30)[0], 128);   // no health icon
    EXPECT_EQ(Pixel(611, 452)[0], 128); // no spell icon
    EXPECT_TRUE(IsFrameOnly(Pixel(610, kChargeRow)));
    RemoveScratchFolder();
}

// A frame of the harness, drawn small before it (frames cost mostly drawing).
RgbaPicture HarnessFrame(const std::string& start, int frame) {
    const std::string shot = ScratchPath("frame.png");
    const std::string f = std::to_string(frame);
    EXPECT_EQ(RunHarness(start + " --frames " + std::to_string(frame + 1) +
                         " --event '0 resize 64 48' --event '" + std::to_string(frame - 1) +
                         " resize 640 480' --shot " + f + ":" + shot),
              0);
    RgbaPicture picture;
    EXPECT_TRUE(ReadPng(shot, picture));
    return picture;
}

TEST(GameInfoDisplayInTheDuel, ItIsDrawnInPlayAndNotOverTheIntro) {
    auto Red = [](const uint8_t* p) { return p[0] > 150 && p[1] < 80 && p[2] < 80; };
    auto Blue = [](const uint8_t* p) { return p[2] > 150 && p[0] < 80 && p[1] < 80; };
    const RgbaPicture play = HarnessFrame("--start single --still-camera", 150);
    const RgbaPicture intro = HarnessFrame("", 800);
    // Both full health bars' right ends and the health icons' hearts.
    for (const RgbaPicture* picture : {&play, &intro}) {
        const bool shown = picture == &play;
        SCOPED_TRACE(shown ? "play" : "intro");
        EXPECT_EQ(Red(picture->At(285, 29)), shown);
        EXPECT_EQ(Blue(picture->At(605, 29)), shown);
        EXPECT_EQ(Red(picture->At(30, 28)), shown);
        EXPECT_EQ(Blue(picture->At(350, 28)), shown);
    }
}
