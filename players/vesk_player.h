// What steers one wizard of the duel: the local user, the computer or the
// opponent on the other machine. A player only asks; its wizard decides.
#pragma once

#include <cstdint>

class Wizard;

class VeskPlayer {
public:
    enum Kind : int32_t { kBase = -1, kUser = 0, kComputer = 1, kNetwork = 2 };

    virtual ~VeskPlayer() = default;
    // Once per duel update in play, before the wizards' own updates.
    virtual void update() {}
    // Which kind of player this is; the duel finds the computer player by it.
    virtual int32_t kind() { return kBase; }

    Wizard* wizard = nullptr; // not owned; set by the duel right after making the player
};
