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

    // What the frame loop does before the game's step: the events taken,
    // the keyboard and the pad read; then the step.
    static void InputAndUpdate();
    // A key going down or up before the next frame.
    static void Key(int code, bool down);
    // A single-player duel against the computer at `skill`, in play.
    static void StartSingle(double skill);
};
