// Modal message boxes. Every message also goes to standard error as one line,
// so a run without a display (and the harness, which never blocks) keeps a record.
#pragma once

// Blocks until the player closes the box; returns 1 (the box has only OK).
int ShowMessageBox(const char* text, const char* caption, bool isError);
// The harness turns boxes into log lines only.
void SetMessageBoxesLogOnly(bool logOnly);
