// The opponent on the other machine: its records move the remote wizard's
// body, set its facing and health and queue its casts, which are replayed
// one a frame, forced, since the power was checked where they were made.
// Records come from the network and are checked before anything acts on them.
#pragma once

#include "net/player_update.h"
#include "players/vesk_player.h"

class NetPlayer : public VeskPlayer {
public:
    // Casts received and not yet carried out; more are dropped.
    static constexpr int kMaxPendingCasts = 16;
    // A remote wizard alive on the other machine is never shown below this.
    static constexpr float kHealthFloor = 0.01f;

    // `connected` is the game client's flag, read every update.
    explicit NetPlayer(const bool& connected);

    // Each accepted record, between frames. Non-finite positions, velocities,
    // headings, health values and cast targets, and spells outside 0 to 3,
    // are not acted on.
    void Apply(const PlayerUpdate& received);
    void update() override;
    int32_t kind() override { return kNetwork; }

    int PendingCastCount() const { return pendingCount; }

    struct PendingCast {
        Vector3 target;
        int32_t spell;
    };

    PendingCast pendingCasts[kMaxPendingCasts] = {};
    PlayerUpdate lastUpdate;
    bool killedPending = false;

private:
    const bool& connected;
    int pendingFirst = 0;
    int pendingCount = 0;
};
