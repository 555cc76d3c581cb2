/*
 * Formats printf-style arguments into a bounded buffer and passes the text to ShowMessageBox,
 * without a caption.
 */
#include "platform/error_box.h"

#include "platform/message_box.h"

#include <cstdarg>
#include <cstdio>

int ErrorBox(const char* format, ...) {
    char text[1000];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, 1000, format, args);
    va_end(args);
    text[999] = 0;
    return ShowMessageBox(text, "", false);
}
