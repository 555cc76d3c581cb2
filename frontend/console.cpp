// The text console's buffer, its write rules and its layout.
#include "frontend/console.h"
#include "frontend/console_local.h"

#include "app/screen.h"
#include "frontend/font.h"
#include "math/utility.h"
#include "platform/gl.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace {

// Once the length is just under the limit, one more write of the longest
// text the game puts into the console (under a thousand characters, the size
// of every formatting buffer it has) still fits whole; vsnprintf needs one
// byte beyond for its terminator.
constexpr int kLongestWrite = 1024;
constexpr int kConsoleCapacity = kConsoleWriteLimit + kLongestWrite;

char consoleText[kConsoleCapacity + 1];
int consoleLength = 0;

void Append(const char* text, size_t count) {
    if (consoleLength >= kConsoleWriteLimit) return;
    size_t room = size_t(kConsoleCapacity - consoleLength);
    if (count > room) count = room;
    for (size_t i = 0; i < count; ++i) consoleText[consoleLength + int(i)] = text[i];
    consoleLength += int(count);
}

void DrawPlaced(float x, float y, unsigned char c, void*) {
    DrawGlyph(x, y, c, gameFont.cellWidth, gameFont.cellHeight, gameFont);
}

} // namespace

int ConsolePrintf(const char* format, ...) {
    if (consoleLength >= kConsoleWriteLimit) return consoleLength;
    size_t room = size_t(kConsoleCapacity - consoleLength);
    va_list args;
    va_start(args, format);
    int wanted = std::vsnprintf(consoleText + consoleLength, room + 1, format, args);
    va_end(args);
    if (wanted < 0) return 0;
    // A cut write counts only what went into the buffer.
    int written = size_t(wanted) > room ? int(room) : wanted;
    consoleLength += written;
    return written;
}

void ConsolePrintString(const std::string& text) {
    Append(text.data(), text.size());
}

void ConsolePutSpecial(int code) {
    char c = char(code + 128);
    Append(&c, 1);
}

void ConsoleBackspace() {
    if (consoleLength > 0) --consoleLength;
}

void ConsoleClear() {
    consoleLength = 0;
}

int ConsoleLength() {
    return consoleLength;
}

const char* ConsoleText() {
    return consoleText;
}

void WalkConsole(const Font& font, int screenWidth,
                 void (*place)(float x, float y, unsigned char c, void* context), void* context) {
    float x = 0.0f;
    float y = 448.0f; // the top line of the 480-pixel screen
    for (int i = 0; i < consoleLength; ++i) {
        unsigned char c = static_cast<unsigned char>(consoleText[i]);
        if (x > float(screenWidth)) {
            x = 0.0f;
            y -= 32.0f;
        }
        if (c == '\n') {
            x = 0.0f;
            y -= font.cellHeight;
        } else if (c == '`') {
            x = float(CeilFloat(x / 10.0f) * 10);
        } else if (c == '~') {
            x = (std::floor(x / 32.0f) + 1.0f) * 32.0f;
        } else {
            place(x, y, c, context);
            x += GlyphAdvance(c, font.cellWidth, font);
        }
    }
}

void ConsoleDraw() {
    if (consoleLength == 0) return;
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    BeginText(gameFont);
    WalkConsole(gameFont, screen.width, DrawPlaced, nullptr);
    EndText();
}
