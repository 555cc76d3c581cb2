/*
 * Translates between numbers and the names players see, for keys and pad buttons. Key names come
 * from SDL by way of the scan code table, and KeyFromName searches through KeyName itself, so the
 * two directions cannot disagree. Pad names come from a fixed table.
 */
#include "platform/key_names.h"

#include "platform/controller.h"
#include "platform/scancode_table.h"

#include <SDL.h>
#include <strings.h>

namespace {

// The index is the button's number, so the order has to follow the numbering in
// platform/controller.h. There must be a name for each button: PadButtonFromName compares every
// entry, and a null one would crash it.
const char* const kPadButtonNames[kPadButtonCount] = {"A",
                                                      "B",
                                                      "X",
                                                      "Y",
                                                      "Back",
                                                      "Guide",
                                                      "Start",
                                                      "Left stick",
                                                      "Right stick",
                                                      "Left shoulder",
                                                      "Right shoulder",
                                                      "D-pad up",
                                                      "D-pad down",
                                                      "D-pad left",
                                                      "D-pad right"};

} // namespace

std::string KeyName(int scanCode) {
    // Code 0 is left out because KeyFromName returns 0 for no key.
    if (scanCode <= 0 || scanCode > 255) return "";
    const int sdl = DikToSdl(scanCode);
    if (sdl == SDL_SCANCODE_UNKNOWN) return "";
    const char* name = SDL_GetScancodeName(SDL_Scancode(sdl));
    return name ? name : "";
}

int KeyFromName(const std::string& name) {
    if (name.empty()) return 0;
    // SDL's own look-up, but every code is tried so that only names of keys
    // the game can read come back.
    for (int code = 1; code < 256; ++code) {
        const std::string known = KeyName(code);
        // Should two codes share a name, the lower one is returned.
        if (!known.empty() && strcasecmp(known.c_str(), name.c_str()) == 0) return code;
    }
    return 0;
}

const char* PadButtonName(int button) {
    return button >= 0 && button < kPadButtonCount ? kPadButtonNames[button] : "";
}

int PadButtonFromName(const std::string& name) {
    for (int b = 0; b < kPadButtonCount; ++b)
        if (strcasecmp(kPadButtonNames[b], name.c_str()) == 0) return b;
    // No button is called by the empty string, so an empty name ends here too. The answer is -1
    // because 0 is a button.
    return -1;
}
