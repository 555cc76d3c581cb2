// The console's layout, shared by its drawing and its tests.
#pragma once

class Font;

// Walks the held text as the console draws it, with `font`'s cells and a
// screen `screenWidth` pixels wide, calling `place` for each glyph drawn.
void WalkConsole(const Font& font, int screenWidth,
                 void (*place)(float x, float y, unsigned char c, void* context), void* context);
