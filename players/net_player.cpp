/*
 * Turns records from the other machine into what the local copy of that wizard does, in two
 * stages. Apply checks a record, moves the body at once and leaves the rest in lastUpdate, the
 * cast queue and killedPending; update then acts on those once a frame. Several records may
 * therefore arrive between two frames without losing a death, or a cast while the queue has room.
 */
#include "players/net_player.h"

#include "media/console_text.h"
#include "models/wizard.h"

#include <cmath>

namespace {
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

NetPlayer::NetPlayer(const bool& connected_) : connected(connected_) {}

void NetPlayer::Apply(const PlayerUpdate& received) {
    if (!wizard) return;
    wizard->remoteControlled = true;
    // Must run before lastUpdate is overwritten: only the change from alive to dead counts, so
    // repeated dead records ask for one death.
    if (lastUpdate.dead == 0 && received.dead != 0) killedPending = true;
    // The health is carried over to the next update; a value that is not a
    // number keeps the one before.
    const float health = std::isfinite(received.health) ? received.health : lastUpdate.health;
    lastUpdate = received;
    lastUpdate.health = health;
    if (std::isfinite(received.heading)) wizard->targetHeading = received.heading;
    if (received.casting && received.spell >= 0 && received.spell < kSpellCount &&
        Finite(received.castTarget) && pendingCount < kMaxPendingCasts) {
        // The queue is a ring. With pendingFirst at 14 and three casts waiting, the new one goes
        // into slot (14 + 3) % 16 = 1.
        pendingCasts[(pendingFirst + pendingCount) % kMaxPendingCasts] = {received.castTarget,
                                                                          received.spell};
        ++pendingCount;
    }
    PhysicsObject* body = wizard->Body();
    if (body && Finite(received.position) && Finite(received.velocity)) {
        // The next step sweeps the body along the jump, so what lies between
        // is still hit.
        body->nextPosition = received.position;
        body->velocity = received.velocity;
        body->UpdateChildren();
    }
}

void NetPlayer::update() {
    if (!connected || !wizard) return;
    wizard->remoteControlled = true;
    // While the stored record is numbered 0, walking is left alone and queued casts stay queued.
    if (lastUpdate.sequence != 0) {
        if (lastUpdate.walking)
            wizard->StartWalking();
        else
            wizard->StopWalking();
        if (pendingCount > 0) {
            const PendingCast& cast = pendingCasts[pendingFirst];
            wizard->selectedSpell = cast.spell;
            wizard->Cast(cast.target, true);
            pendingFirst = (pendingFirst + 1) % kMaxPendingCasts;
            --pendingCount;
        }
    }
    // A received 0 becomes 0.01 here; the death itself comes through killedPending below.
    if (wizard->health != lastUpdate.health)
        wizard->health = lastUpdate.health < kHealthFloor ? kHealthFloor : lastUpdate.health;
    if (killedPending) {
        ConsolePrintf("Killed Player!");
        wizard->Die(lastUpdate.drowned != 0);
        killedPending = false;
    }
}
