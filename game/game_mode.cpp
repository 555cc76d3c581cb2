/*
 * Keeps the current mode, the pending mode and a one-shot action as unowned pointers.
 * SwitchPendingMode settles the mode first; GameUpdate then gives the step to one taker.
 */
#include "game/game_mode.h"

#include "frontend/mi_menu.h"
#include "platform/controller.h"

namespace {
gameMode* currentMode = nullptr;
gameMode* pendingMode = nullptr;
void (*nextAction)() = nullptr;
} // namespace

void SetPendingMode(gameMode* mode) {
    pendingMode = mode;
}

void SwitchPendingMode() {
    if (!pendingMode) return;
    if (currentMode) currentMode->Leave();
    currentMode = pendingMode;
    currentMode->Enter();
    // Cleared after Enter, so a mode that Enter itself makes pending is dropped.
    pendingMode = nullptr;
}

gameMode* CurrentMode() {
    return currentMode;
}
gameMode* PendingMode() {
    return pendingMode;
}

void ResetGameModes() {
    currentMode = nullptr;
    pendingMode = nullptr;
    nextAction = nullptr;
}

void SetNextGameAction(void (*action)()) {
    nextAction = action;
}

namespace {
void RunGameStep() {
    if (nextAction) {
        void (*action)() = nextAction;
        // Cleared before the call, so the action can queue another for the next step.
        nextAction = nullptr;
        action();
        return;
    }
    if (currentMenu) {
        // The mode gets no Update under an open menu, though GameRender still draws it.
        currentMenu->HandleInput();
        return;
    }
    if (currentMode) currentMode->Update();
}
} // namespace

void GameUpdate() {
    RunGameStep();
    // For the pad's next presses: what this step left on the screen.
    SetPadMenuKeys(currentMenu != nullptr || (currentMode && currentMode->ShowsMenuScreen()));
}

void GameRender() {
    if (currentMode) currentMode->Render();
    if (currentMenu) currentMenu->Draw();
}
