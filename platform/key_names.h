// The names a player reads and writes for keys (DirectInput scan codes) and
// the gamepad's buttons: the Options page shows them and the settings file
// keeps them.
#pragma once

#include <string>

// "Up", "Keypad 0", "F1", "A" as the window system names the key; "" for a
// code that names no key.
std::string KeyName(int scanCode);
// The scan code the name stands for (any case), or 0.
int KeyFromName(const std::string& name);
// "A", "B", "Start", "Left shoulder", ... for a pad button (platform/controller.h).
const char* PadButtonName(int button);
// The button the name stands for (any case), or -1.
int PadButtonFromName(const std::string& name);
