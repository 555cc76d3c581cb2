// SDL's scan codes and the DirectInput numbering the game's key codes use,
// and the characters a US keyboard gives them.
// Inside the platform layer only.
#pragma once

// 0 when the key has no DirectInput code.
int SdlToDik(int sdlScancode);
// SDL_SCANCODE_UNKNOWN (0) when the code names no key.
int DikToSdl(int dik);
// The character a US keyboard gives a scan code, with Shift and Caps Lock as
// the key state has them; 0 for keys without one.
char UsLayoutCharacter(int scanCode, bool shift, bool capsLock);
