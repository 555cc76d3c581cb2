// The console's buffer and its write rules.
#include "media/console_text.h"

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
