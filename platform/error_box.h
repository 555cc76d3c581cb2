// The error box: problems the player must see. It never ends the program;
// every caller goes on once the box is closed.
#pragma once

// Formats at most 999 characters and shows them; returns the box's result.
int ErrorBox(const char* format, ...) __attribute__((format(printf, 1, 2)));
