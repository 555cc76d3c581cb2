// The open menu. While one is current it takes the frame's input in place of
// the game mode and is drawn over the game mode's picture.
#pragma once

class miMenu_c {
public:
    virtual void HandleInput() {}
    virtual void Draw() {}
};

extern miMenu_c* currentMenu;
