// Game modes the harness can run in place of the game's own.
#pragma once

class gameMode;

// Null when no mode has that name.
gameMode* FindHarnessMode(const char* name);
// The names, for --help.
void ListHarnessModes();
