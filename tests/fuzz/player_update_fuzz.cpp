// A player update datagram from the network: decoding is exact (it encodes
// back to the same 76 bytes) and refuses a short one, and the network player
// that applies it never hands its wizard a non-finite position, velocity,
// heading or health, nor a cast of a spell outside 0 to 3.
#include "fuzz/fuzz_support.h"
#include "models/arena.h"
#include "models/wizard.h"
#include "net/player_update.h"
#include "physics/physics_system.h"
#include "players/net_player.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlayerUpdate record;
    record.sequence = 77;
    if (!DecodePlayerUpdate(data, size, record)) {
        FuzzCheck(size < kPlayerUpdateSize, "a full record always decodes");
        FuzzCheck(record.sequence == 77, "a refused record leaves the old one");
        return 0;
    }
    uint8_t again[kPlayerUpdateSize];
    EncodePlayerUpdate(record, again);
    FuzzCheck(std::memcmp(again, data, kPlayerUpdateSize) == 0, "decoding keeps every byte");

    // Every following 76 bytes are one more record for the same player.
    PhysicsSystem physics;
    Arena arena;
    arena.physics = &physics;
    Wizard wizard;
    wizard.arena = &arena;
    wizard.CreateBody({0, 30, 0});
    bool connected = true;
    NetPlayer player(connected);
    player.wizard = &wizard;
    for (size_t at = 0; at + kPlayerUpdateSize <= size; at += kPlayerUpdateSize) {
        DecodePlayerUpdate(data + at, size - at, record);
        player.Apply(record);
        player.update();
        const PhysicsObject& body = *wizard.Body();
        FuzzCheck(Finite(body.nextPosition) && Finite(body.velocity),
                  "the body moves only to finite places at finite speeds");
        FuzzCheck(std::isfinite(wizard.targetHeading), "the facing stays finite");
        FuzzCheck(std::isfinite(wizard.health), "the health stays finite");
        FuzzCheck(wizard.selectedSpell >= 0 && wizard.selectedSpell < kSpellCount,
                  "only spells 0 to 3 are cast");
        FuzzCheck(player.PendingCastCount() <= NetPlayer::kMaxPendingCasts,
                  "the queue of casts is bounded");
    }
    physics.Step();
    FuzzCheck(Finite(wizard.Body()->position), "the step keeps the body finite");
    return 0;
}
