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
    // The banner across the top and its lines on the console: hosting or
    // joining, over the internet or on the LAN, for how long, whom the
    // first datagrams go to, for a host the addresses to give the opponent,
    // and the network's last word to the player.
    void Draw();

    // The banner's lower edge: room for five lines.
    static constexpr float kBannerBottom = 340.0f;
};
