// Game modes: the screens the frame loop drives, and the pending-mode switch
// applied at the start of each game step.
#pragma once

class gameMode {
public:
    // One step of the mode's logic, once per frame.
    virtual void Update() {}
    // Draws the mode with the view's camera transform loaded.
    virtual void Render() {}
    // The mode becomes current: load and set up.
    virtual void Enter() {}
    // The mode stops being current.
    virtual void Leave() {}
    // The screen it shows is walked with the menus' keys (the gamepad then
    // sends them, platform/controller.h).
    virtual bool ShowsMenuScreen() const { return false; }
};

// The mode the next frame switches to.
void SetPendingMode(gameMode* mode);
// Called by the frame loop before GameUpdate. A mode made pending while it is
// current is left and entered again.
void SwitchPendingMode();
gameMode* CurrentMode();
gameMode* PendingMode();
// No current and no pending mode and no action waiting, as a fresh process
// has it. Nothing is left: the modes are the caller's objects.
void ResetGameModes();
// An action the next game step runs in place of the mode's Update, as a
// chosen menu entry takes the step it was chosen in. The harness starts its
// duels through it, as the menus will.
void SetNextGameAction(void (*action)());

// A waiting action; else the open menu's input if a menu is open; otherwise
// the current mode's Update.
void GameUpdate();
// The current mode, then the open menu on top.
void GameRender();
