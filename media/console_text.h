// The text console's store: one character buffer that every part of the game
// writes status and screen text into. Whoever owns the screen clears it and
// writes it anew; frontend/console.h draws it over each frame.
//
// When drawn, '\n' starts a new line, '`' moves to the next multiple of 10
// pixels and '~' beyond the next multiple of 32; codes 128 to 255 use the
// font's other glyph set. A line running past the screen's right edge wraps.
#pragma once

#include <string>

// Writes stop once the console holds this many characters.
constexpr int kConsoleWriteLimit = 9500;

// Appends formatted text; a write that would run past the buffer is cut.
// Returns the number of characters written, or the console's length when it
// was already full.
int ConsolePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Appends the characters as they are, not as a format.
void ConsolePrintString(const std::string& text);
// Appends code + 128: a mark from the other glyph set (code 0 to 127).
void ConsolePutSpecial(int code);
// Takes back the last character written (text entry's Backspace).
void ConsoleBackspace();
// Empties the console; also its reset for a new run.
void ConsoleClear();
int ConsoleLength();
// The held text, ConsoleLength() characters, not zero-terminated.
const char* ConsoleText();
