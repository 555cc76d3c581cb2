// Player update datagrams from the network, two ways. As bare records:
// decoding is exact (it encodes back to the same 76 bytes) and refuses a
// short one, and the network player that applies every 76 bytes never hands
// its wizard a non-finite position, velocity, heading or health, nor a cast
// of a spell outside 0 to 3. And as a connected game client reads them (the
// input is datagrams, each after a byte giving its length): only plausible
// records of the peer reach the network player, in order, and nothing but a
// 4-byte leave ends the connection.
#include "fuzz/fuzz_support.h"
#include "media/console_text.h"
#include "models/arena.h"
#include "models/wizard.h"
#include "net/game_client.h"
#include "net/player_update.h"
#include "physics/physics_system.h"
#include "players/net_player.h"
#include "support/fake_sockets.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

const NetAddress kPeer = {0x0A000002, kGamePort};

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A wizard of its own in a physics world of its own, steered by records.
struct RemoteWizard {
    RemoteWizard() : player(connected) {
        arena.physics = &physics;
        wizard.arena = &arena;
        wizard.CreateBody({0, 30, 0});
        player.wizard = &wizard;
    }
    void Check() const {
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
    void Step() {
        physics.Step();
        FuzzCheck(Finite(wizard.Body()->position), "the step keeps the body finite");
    }

    PhysicsSystem physics;
    Arena arena;
    Wizard wizard;
    bool connected = true;
    NetPlayer player;
};

void BareRecords(const uint8_t* data, size_t size) {
    PlayerUpdate record;
    record.sequence = 77;
    if (!DecodePlayerUpdate(data, size, record)) {
        FuzzCheck(size < kPlayerUpdateSize, "a full record always decodes");
        FuzzCheck(record.sequence == 77, "a refused record leaves the old one");
        return;
    }
    uint8_t again[kPlayerUpdateSize];
    EncodePlayerUpdate(record, again);
    FuzzCheck(std::memcmp(again, data, kPlayerUpdateSize) == 0, "decoding keeps every byte");

    RemoteWizard remote;
    for (size_t at = 0; at + kPlayerUpdateSize <= size; at += kPlayerUpdateSize) {
        DecodePlayerUpdate(data + at, size - at, record);
        remote.player.Apply(record);
        remote.player.update();
        remote.Check();
    }
    remote.Step();
}

void Datagrams(const uint8_t* data, size_t size) {
    RemoteWizard remote;
    FakeSockets fake;
    GameClient client;
    client.sockets = &fake;
    bool appliedAny = false;
    uint32_t lastApplied = 0;
    DuelPlayerHooks hooks;
    hooks.applyRemote = [&](const PlayerUpdate& record) {
        FuzzCheck(client.connected, "records count only while connected");
        FuzzCheck(PlausibleUpdate(record), "only plausible records reach the player");
        FuzzCheck(record.senderId == 1, "the host takes only the joiner's records");
        FuzzCheck(!appliedAny || record.sequence >= lastApplied, "records arrive in order");
        appliedAny = true;
        lastApplied = record.sequence;
        remote.player.Apply(record);
        remote.player.update();
    };
    client.Start(true, hooks, nullptr);
    fake.Deliver(client.socket, kPeer, {kCodeJoin, 0, 0, 0});
    client.handlemsg(client.socket, kSocketRead);
    FuzzCheck(client.connected, "a join connects the host");

    for (size_t at = 0; at < size;) {
        const size_t length = data[at++];
        const size_t taken = length < size - at ? length : size - at;
        const std::vector<uint8_t> datagram(data + at, data + at + taken);
        at += taken;
        const bool wasConnected = client.connected;
        fake.sent.clear();
        ConsoleClear();
        fake.Deliver(client.socket, kPeer, datagram);
        client.handlemsg(client.socket, kSocketRead);
        const bool control = datagram.size() == kControlSize;
        const bool connects = control && datagram[0] == kCodeJoin;
        const bool leaves = control && datagram[0] == kCodeLeave;
        FuzzCheck(client.connected == (connects || (wasConnected && !leaves)),
                  "only a 4-byte leave ends the connection and a 4-byte join makes it");
        // After a join the joiner's records count afresh.
        if (connects) appliedAny = false;
        for (int code : fake.SentCodes())
            FuzzCheck(code == kCodeAccept, "the host answers nothing but a join");
        remote.Check();
    }
    remote.Step();
    client.connected = false;
    client.CloseSocket();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BareRecords(data, size);
    Datagrams(data, size);
    return 0;
}
