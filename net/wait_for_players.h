// The waiting screen of a network duel: shown in every frame in which the
// duel is a network duel and its client is not connected (and no menu is
// open), in place of the duel's own update. Its one action is Escape, which
// gives up the wait.
#pragma once

class WaitForPlayers {
public:
    virtual ~WaitForPlayers() = default;

    // Escape pressed this frame: the socket closes and the main menu, which
    // sits above the network, opens through `openMainMenu`.
    void Update(void (*openMainMenu)());
    // The banner across the top and its line on the console.
    void Draw();
};
