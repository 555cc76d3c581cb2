/*
 * Loads the game font, then has the console's own text walk hand each glyph to a callback that
 * gathers them into lines by height.
 */
#include "support/console_layout.h"

#include "frontend/console_local.h"
#include "frontend/font.h"
#include "media/screen.h"
#include "platform/files.h"

#include <gtest/gtest.h>

#include <map>

namespace {

void Place(float x, float y, unsigned char c, void* context) {
    auto& byLine = *static_cast<std::map<float, std::vector<PlacedGlyph>>*>(context);
    // The map runs from low keys to high, so y is negated to put the top line first: y 460 (key
    // -460) comes before 440.
    byLine[-y].push_back({x, y, GlyphAdvance(c, gameFont.cellWidth, gameFont), c});
}

} // namespace

void LoadGameFontForLayout() {
    SetDataFolder(VESK_DATA_DIR);
    ASSERT_TRUE(EnterDataFolder());
    InitFont();
    ASSERT_NE(gameFont.texture, nullptr);
}

std::vector<std::vector<PlacedGlyph>> ConsoleLines() {
    std::map<float, std::vector<PlacedGlyph>> byLine;
    WalkConsole(gameFont, kLayoutWidth, Place, &byLine);
    std::vector<std::vector<PlacedGlyph>> lines;
    for (auto& entry : byLine) lines.push_back(entry.second);
    return lines;
}
