// SDL's scan codes and the DirectInput numbering the game's key codes use.
// Inside the platform layer only.
#pragma once

// 0 when the key has no DirectInput code.
int SdlToDik(int sdlScancode);
// SDL_SCANCODE_UNKNOWN (0) when the code names no key.
int DikToSdl(int dik);
