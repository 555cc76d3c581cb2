// A harness mode that prints a few lines through the text console: a tab
// stop, a backquote stop and a mark from the font's other glyph set.
#pragma once

class gameMode;

gameMode& ConsoleMode();
