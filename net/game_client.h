// The game's network client: the handshake between a hosting and a joining
// machine, then one player record per frame from each machine's user player
// to the other machine's network player. Every datagram is a stranger's
// until checked: its size, its code and each field of a record are looked at
// before anything acts on it, and what is dropped is counted.
#pragma once

#include "net/net_client.h"
#include "net/player_update.h"
#include "net/wait_for_players.h"

#include <cstdint>
#include <functional>

// Message codes: the first byte of a datagram.
enum NetCode : int8_t {
    kCodeUpdate = 2,
    kCodeLeave = 9,
    kCodeJoin = 10,
    kCodeHost = 11,
    kCodeAccept = 12,
    kCodeDebug = 13,
};

constexpr size_t kControlSize = 4;
constexpr size_t kUpdateDatagramSize = 128;
// Longer than any datagram of the game, so a longer one is seen as such.
constexpr size_t kReceiveBufferSize = 256;
// Nothing from the peer for this long, by the game's clock, ends the
// connection as a leave would.
constexpr double kSilenceLimit = 10.0;
// A connected machine that has sent nothing for this long sends the greeting.
constexpr double kKeepAliveInterval = 1.0;
// Records further ahead of the last one taken than ten seconds of them at a
// hundred frames a second are no peer's next record: one forged record with
// a far sequence would otherwise make every real one after it look old.
constexpr uint32_t kSequenceStep = 1000;
// When no record was taken for this long, the next one is taken whatever its
// sequence: a peer that skipped further ahead (a fast machine's frames, a
// network that lost more than the step) or a forger's record that got in
// while the peer sent none cannot hold the peer's records back for longer.
constexpr double kSequenceResyncSeconds = 1.0;

// The duel's two players as the client reaches them: they sit above the
// network, so the duel installs these when it starts a network duel.
struct DuelPlayerHooks {
    // The network player's apply: each accepted record.
    std::function<void(const PlayerUpdate& record)> applyRemote;
    // The user player's send step, once per network frame.
    std::function<void()> sendLocal;
    // The connection was made (true) or lost (false).
    std::function<void(bool connected)> connectionChanged;
};

// True when every field of a received record is in its range: finite and
// bounded places, speed, heading, health and aim, a sender id of 0 or 1,
// flag bytes of 0 or 1, kind 2 and a sequence below 2^31. A spell outside 0 to 3
// passes: the network player makes no cast of it.
bool PlausibleUpdate(const PlayerUpdate& record);

class GameClient : public NetClient, public PlayerUpdateSender {
public:
    void readcommand(int socket) override;
    virtual ~GameClient() = default;

    // A network duel starts: hosting or joining, the duel's players, and the
    // configuration's address, or null for the LAN (an empty address or one
    // that is no IPv4 address says so on the console and uses the LAN). The
    // sequence counters and the connected flag carry on.
    bool Start(bool host, const DuelPlayerHooks& hooks, const char* serverAddress);
    // Once per frame of a network duel: the announcement while not
    // connected, then the user player's send step.
    void Update();
    // The 4-byte control message to the peer, connected or not.
    void SendCode(int32_t code);
    // The record to the peer as this machine's next update, while connected.
    void SendUpdate(PlayerUpdate& record);
    void SendPlayerUpdate(PlayerUpdate& record) override { SendUpdate(record); }
    // The leave message, and no longer connected.
    void Leave();
    // A 128-byte update datagram from the peer while connected.
    void ReceiveUpdate(const uint8_t* datagram, size_t size);

    // Once per frame of the run, whatever the game shows: the keep-alive,
    // and the end of a connection whose peer has been silent too long.
    void Tick();
    // While connected: the greeting, when nothing was sent for a second.
    // Also called through the pause, when no frame runs.
    void KeepAlive();
    // The duel stops being a network duel: the leave message when connected,
    // the socket closed, and the players forgotten.
    void Stop();
    // The drop counts to the log, when there are any.
    void LogDrops() const;
    // The game clock's seconds since the last datagram from the peer. Read
    // off the clock rather than the silence watch, so a log can show how
    // long a vanished peer went unnoticed, measured from when it went.
    double SecondsSinceHeard() const;

    DuelPlayerHooks players;
    WaitForPlayers waitingScreen;
    int32_t ownId = 0;
    uint32_t lastSequence = 0;
    uint32_t nextSequence = 0;
    DatagramDrops drops;

    // What the waiting screen tells, as the last Start found it: over the
    // internet or on the LAN, whom the first datagrams went to (the group or
    // the address), when the wait began (the start, or the last loss of the
    // peer), and this machine's addresses.
    static constexpr int kShownAddresses = 4;
    bool overInternet = false;
    NetAddress calling;
    double waitingSince = 0.0;
    int localAddressCount = 0;
    char localAddresses[kShownAddresses][16] = {};

private:
    // Whether the record's sequence follows the last one taken closely
    // enough to be taken.
    bool TakesSequence(uint32_t sequence);

    void Control(int8_t code);
    // A join to the connected host, or a host's announcement to the connected
    // joiner: the answer that connects the peer again.
    void PeerLostUs(int8_t answer);
    void Connect();
    // As on a received leave.
    void Disconnect();

    // Seconds of silence from the peer as the frames measured them; a frame
    // that took longer than a second counts a second, so the pause's wait or
    // a long load here is not the peer's silence.
    double silence = 0.0;
    double lastTickAt = 0.0;
    double lastHeardAt = 0.0;
    // A record was taken on this connection, at this time of the game clock.
    bool sequenceTaken = false;
    double lastTakenAt = 0.0;
};

// The game's one network client.
extern GameClient gameClient;
// The socket closed without a word, and every field as at program start.
void ResetGameClient();
