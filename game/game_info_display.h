// The heads-up display over a duel in play: each side's score, a health bar
// with its icon for each wizard (red for side 0, blue for side 1), and at the
// right edge the local wizard's four spells with their charge, the selected
// one opaque and a full charge blinking. Drawn in the 2D layout's units,
// each side's pieces in their corner of the picture.
#pragma once

#include "math/vector.h"

#include <cstdint>

struct Texture;
class Wizard;

class GameInfoDisplay {
public:
    GameInfoDisplay() = default;
    virtual ~GameInfoDisplay() = default;

    // Once, by the duel's set-up, from the textures folder's symbols. A
    // picture that does not load leaves its handle empty: nothing is drawn
    // for it.
    void LoadTextures();
    // Each frame in play, after the spells and before the particles.
    // `localSide` picks whose spells are shown. Leaves the game font's cell
    // size and glyph set as it found them, with white text.
    void Render(const Wizard (&wizards)[2], int localSide, const int32_t (&scores)[2]);

    // A frame with a horizontal gradient filling `value` (0 to 1) of it.
    void DrawBar(int x, int y, int width, int height, float value, const Colour4& left,
                 const Colour4& right);
    // The wizard's four spell icons one above the other, in spell order.
    void DrawSpellIcons(int selected, const Wizard& wizard);
    // A 32 x 32 icon with its bottom left corner at (x, y), its charge bar
    // across its lower part.
    void DrawSpellIcon(int x, int y, Texture* texture, float charge, bool selected);
    // The bound texture over one rectangle.
    void DrawTexturedQuad(int top, int right, int bottom, int left);

    Texture* redHealth = nullptr;
    Texture* blueHealth = nullptr;
    Texture* fireIcon = nullptr;
    Texture* waterIcon = nullptr;
    Texture* airIcon = nullptr;
    Texture* earthIcon = nullptr;
};
