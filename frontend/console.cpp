// The text console's layout and drawing.
#include "frontend/console.h"
#include "frontend/console_local.h"

#include "frontend/font.h"
#include "math/utility.h"
#include "media/console_text.h"
#include "media/screen.h"
#include "platform/gl.h"

#include <cmath>

namespace {

// Valid only between BeginText and EndText, since the quad joins their open batch.
void DrawPlaced(float x, float y, unsigned char c, void*) {
    DrawGlyph(x, y, c, gameFont.cellWidth, gameFont.cellHeight, gameFont);
}

} // namespace

void WalkConsole(const Font& font, int screenWidth,
                 void (*place)(float x, float y, unsigned char c, void* context), void* context) {
    const char* text = ConsoleText();
    const int length = ConsoleLength();
    float x = 0.0f;
    float y = 448.0f; // the top line of the 480-pixel screen
    for (int i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Tested before a character is placed, so the glyph that crosses the edge stays on its
        // line and the next character wraps. The wrap steps down a fixed 32 pixels, while '\n'
        // steps by the font's cell height.
        if (x > float(screenWidth)) {
            x = 0.0f;
            y -= 32.0f;
        }
        if (c == '\n') {
            x = 0.0f;
            y -= font.cellHeight;
        } else if (c == '`') {
            // Rounds up to a multiple of 10: 43 goes to 50, and 50 stays.
            x = float(CeilFloat(x / 10.0f) * 10);
        } else if (c == '~') {
            // Moves on even from a stop: 40 goes to 64, and 64 to 96, so repeated '~' step one
            // stop each.
            x = (std::floor(x / 32.0f) + 1.0f) * 32.0f;
        } else {
            place(x, y, c, context);
            x += GlyphAdvance(c, font.cellWidth, font);
        }
    }
}

void ConsoleDraw() {
    if (ConsoleLength() == 0) return;
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    BeginText(gameFont);
    WalkConsole(gameFont, kLayoutWidth, DrawPlaced, nullptr);
    EndText();
}
