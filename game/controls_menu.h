// The Options page of the controls: every player action with its keys and
// its pad button, over three pages. Choosing one waits for the new key, mouse
// button or pad button (Enter or Right for the first key, Left for the
// second; a pad button goes to the pad's place); Escape gives up and
// Backspace empties the place. An input another action has, or a debug
// key, is refused with a message in the title.
#pragma once

#include "frontend/mi_menu.h"
#include "media/key_bindings.h"

#include <string>

class ControlsMenu : public miMenu_c {
public:
    // The page of actions `first` to `first + count - 1`; `more`, when not
    // null, is the page its last entry opens.
    ControlsMenu(const char* title, int first, int count, ControlsMenu* more);
    void Build();
    void OnOpen() override;
    void HandleInput() override;
    // Across the screen: the lines name keys and buttons.
    void DrawPanel() override;

    // Waits for the input of `action`'s key place `slot`.
    void BeginCapture(PlayerAction action, int slot);
    bool Capturing() const { return capturing >= 0; }
    // What the title says after a rebinding was refused, or "".
    const std::string& Refusal() const { return refusal; }

    // Where a changed binding goes to be kept (the settings file); null
    // keeps it for the run only.
    static void SetSaver(void (*save)(PlayerAction action));

private:
    void Finish(int input);
    void ShowTitle();

    const char* baseTitle;
    int first, count_;
    ControlsMenu* more;
    int capturing = -1;
    int captureSlot = 0;
    std::string refusal;
};

// The three pages, each opening the next from its last entry but the last,
// which puts the defaults back.
extern ControlsMenu controlsMenu;
extern ControlsMenu moreControlsMenu;
extern ControlsMenu lastControlsMenu;

// The bindings from the settings file, at the game's start; each one the
// Options page changes is written back there. A binding the file gives that
// another took first keeps its default, and the console says which.
void LoadKeyBindings();

// The bindings as the defaults have them, both pages as built.
void ResetControlsMenus();
