#include "game/controller_pause.h"

#include "media/console_text.h"
#include "media/keyboard.h"
#include "media/mouse.h"
#include "platform/controller.h"

namespace {

bool AnyKeyOrButtonPressed() {
    for (int code = 1; code < 256; ++code)
        if (KeyPressed(code)) return true;
    for (const ButtonState& button : Mouse.buttons)
        if (button.pressed) return true;
    return false;
}

} // namespace

bool ControllerPause::Holds(bool inPlay) {
    if (PadConnected()) {
        padInUse = true;
        if (paused) ConsoleClear();
        paused = false;
        return false;
    }
    if (!padInUse || !inPlay) return false;
    // The key that ends the pause does nothing else, so Escape or a click
    // does not also act in the duel.
    if (paused && AnyKeyOrButtonPressed()) {
        padInUse = false;
        paused = false;
        ConsoleClear();
        return true;
    }
    paused = true;
    // Written every frame, as whatever else prints meanwhile would hide it.
    ConsoleClear();
    ConsolePrintf("\n\n  Controller disconnected.\n  Plug it in again, or press any key\n"
                  "  to go on with the keyboard.\n");
    return true;
}
