// A duel played with a gamepad stands still while the pad is pulled out,
// with a message, until one is plugged in again or the player goes on with
// the keyboard (any key, or a mouse button).
#pragma once

class ControllerPause {
public:
    // Once per duel frame, before anything moves; `inPlay` when the frame is
    // the duel's play (not the intro, the help or the waiting screen). True
    // while the duel must stand still.
    bool Holds(bool inPlay);
    bool Paused() const { return paused; }
    // No pad seen, no pause: as a fresh run has it.
    void Reset() { *this = ControllerPause(); }

private:
    bool padInUse = false; // a pad was plugged in since the keyboard last took over
    bool paused = false;
};
