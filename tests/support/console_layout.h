// Where the console puts each glyph of its text in the game font, as the
// player sees it, for checks that text lines up and stays inside its panel.
#pragma once

#include <vector>

struct PlacedGlyph {
    float x, y; // the cell's bottom left, in screen pixels
    float width;
    unsigned char c;
    // Spaces and the menus' blank indent show nothing.
    bool Inked() const { return c != ' ' && c != 128; }
};

// The game font loaded from the game's data, as start-up loads it.
void LoadGameFontForLayout();
// The console's text as it would be drawn now, line by line from the top:
// each line holds its drawn glyphs in order.
std::vector<std::vector<PlacedGlyph>> ConsoleLines();
