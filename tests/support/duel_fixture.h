// Tests that play the duel over a hidden window, entered as the game's first
// frame enters it.
#pragma once

#include "support/gl_context.h"

class gameMode;

class DuelFixture : public GLTest {
protected:
    // The game's data folder, scripted input with a keyboard, frames of one
    // hundredth and the sky box; then `mode` (the duel, or a mode over it)
    // is entered.
    void EnterDuel(gameMode& mode);
    // Clears a small corner of the picture and puts the duel's camera in
    // place: what is drawn, not how many pixels, is what these tests are
    // about.
    void BeginSmallView();
};
