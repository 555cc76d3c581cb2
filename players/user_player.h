// The player at this machine: casts by clicking near the opponent (or at the
// gamepad's aim point), picks spells, walks relative to the camera with the
// keys bound to walking or the left stick, feels a hit in the pad's rumble,
// and keeps the camera on its wizard. In a network
// duel it writes what its wizard did into its record for the game client.
#pragma once

#include "net/player_update.h"
#include "players/vesk_player.h"

class OrbitalCamera;

class UserPlayer : public VeskPlayer {
public:
    explicit UserPlayer(OrbitalCamera& camera);

    void update() override;
    int32_t kind() override { return kUser; }
    // Once per frame of a network duel: completes the record and hands it to
    // the sender while connected, then clears the one-send flags.
    void Send(bool connected, PlayerUpdateSender& sender);

    // What a replay keeps of a click: whether this update's click picked a
    // point to cast at, and which. A replay gives its point back before the
    // update, and the click takes it in place of the picture's.
    bool Picked() const { return picked; }
    const Vector3& PickedPoint() const { return pickedPoint; }
    void UseReplayPick(bool havePoint, const Vector3& point);

    PlayerUpdate record;

private:
    void Aim();
    void Cast(const Vector3& point);
    void MoveAimPoint();
    void SelectSpell();
    void Walk();
    void RumbleOnHit();

    OrbitalCamera& camera;
    bool picked = false;
    Vector3 pickedPoint = {0, 0, 0};
    bool replayed = false;
    float aimX = 0.0f, aimY = 0.0f; // the pad's aim, less than a pixel yet
    float lastHealth = 1.0f;
    double rumbleWait = 0.0;
};
