#include "net/game_client.h"

#include "media/console_text.h"
#include "platform/clock.h"
#include "platform/host_lookup.h"

#include <algorithm>
#include <cmath>

GameClient gameClient;

namespace {

// Past these a record describes no duel: the sea ends 600 units out, a
// flung wizard moves a few units per centisecond, headings stay within a
// turn either way and health between dead and whole.
constexpr float kPlaceLimit = 10000.0f;
// A cast may aim past the island (a click on the sky picks a point on the
// far plane, and a picture drawn small leaves it further still), but not so
// far that the distance to its aim leaves a float's range.
constexpr float kAimLimit = 1.0e6f;
constexpr float kSpeedLimit = 1000.0f;
constexpr float kHeadingLimit = 720.0f;
constexpr float kLowestHealth = -1.0f;
constexpr float kHighestHealth = 1.0f;
// A machine sending a hundred records a second reaches this after 248 days;
// a record beyond it would make every real one after it look old.
constexpr uint32_t kSequenceLimit = 0x80000000u;

bool Within(float value, float limit) {
    return std::isfinite(value) && std::fabs(value) <= limit;
}

bool Within(const Vector3& v, float limit) {
    return Within(v.x, limit) && Within(v.y, limit) && Within(v.z, limit);
}

bool Flag(uint8_t value) {
    return value <= 1;
}

} // namespace

bool PlausibleUpdate(const PlayerUpdate& r) {
    return r.kind == kPlayerUpdateKind && (r.senderId == 0 || r.senderId == 1) &&
           r.sequence < kSequenceLimit && Within(r.position, kPlaceLimit) &&
           Within(r.velocity, kSpeedLimit) && Within(r.heading, kHeadingLimit) &&
           r.health >= kLowestHealth && r.health <= kHighestHealth && Flag(r.walking) &&
           Flag(r.drowned) && Flag(r.casting) && Flag(r.dead) && Within(r.castTarget, kAimLimit);
}

bool GameClient::Start(bool host, const DuelPlayerHooks& hooks, const char* serverAddress) {
    const bool internet = serverAddress != nullptr;
    lastNote[0] = 0;
    overInternet = internet;
    waitingSince = ClockSeconds();
    uint32_t mine[kShownAddresses];
    localAddressCount = LocalAddresses(mine, kShownAddresses);
    for (int i = 0; i < localAddressCount; ++i)
        FormatIpv4(mine[i], localAddresses[i], sizeof localAddresses[i]);
    isHost = host;
    ownId = host ? 0 : 1;
    players = hooks;
    uint32_t ip = 0;
    if (serverAddress && serverAddress[0] == 0) {
        Note("no server address in config.cfg or the Multiplayer menu\n");
        serverAddress = nullptr;
    } else if (serverAddress && !ParseIpv4(serverAddress, ip)) {
        Note("config.cfg's server address is no IPv4 address: %s\n", serverAddress);
        serverAddress = nullptr;
    }
    Setup(serverAddress == nullptr, serverAddress);
    calling = peer;
    // A host over the internet sits behind a home router, most likely, which
    // drops what comes from outside unless asked to forward the port.
    if (host && internet && router) {
        if (!routerPort) routerPort = std::make_shared<PortMapping>();
        routerPort->Open(router, port);
    }
    return true;
}

void GameClient::Update() {
    if (!connected) SendCode(isHost ? kCodeHost : kCodeJoin);
    if (players.sendLocal) players.sendLocal();
}

void GameClient::readcommand(int readySocket) {
    uint8_t datagram[kReceiveBufferSize];
    NetAddress from;
    const long length = sockets->Receive(readySocket, datagram, sizeof datagram, from);
    if (length < 0) return;
    if (connected && from != peer) {
        ++drops.stranger;
        return;
    }
    peer = from;
    silence = 0.0;
    lastHeardAt = ClockSeconds();
    if (size_t(length) == kControlSize) {
        Control(int8_t(datagram[0]));
    } else if (size_t(length) == kUpdateDatagramSize) {
        if (datagram[0] == 'b') return; // the greeting, and the keep-alive
        if (datagram[0] != kCodeUpdate)
            ++drops.unknownCode;
        else if (!connected)
            ++drops.early;
        else
            ReceiveUpdate(datagram, kUpdateDatagramSize);
    } else {
        ++drops.wrongSize;
    }
}

void GameClient::Control(int8_t code) {
    switch (code) {
    case kCodeLeave:
        if (connected) Disconnect();
        break;
    case kCodeJoin:
        if (!isHost) break;
        if (connected) {
            PeerLostUs(kCodeAccept);
            break;
        }
        ConsoleClear();
        ConsolePrintf("connected to client\n");
        SendCode(kCodeAccept);
        Connect();
        break;
    case kCodeHost:
        if (isHost) break;
        if (connected) {
            PeerLostUs(kCodeJoin);
            break;
        }
        ConsoleClear();
        Note("server found. Connecting...\n");
        SendCode(kCodeJoin);
        break;
    case kCodeAccept:
        if (isHost || connected) break;
        Connect();
        ConsoleClear();
        ConsolePrintf("Connected!\n");
        break;
    case kCodeDebug:
        ConsolePrintf("debug message received\n");
        break;
    default:
        ++drops.unknownCode;
        break;
    }
}

void GameClient::ReceiveUpdate(const uint8_t* datagram, size_t size) {
    PlayerUpdate record;
    if (size != kUpdateDatagramSize || !DecodePlayerUpdate(datagram, size, record) ||
        !PlausibleUpdate(record)) {
        ++drops.badRecord;
        return;
    }
    if (record.senderId == ownId) {
        ++drops.own;
        return;
    }
    if (!TakesSequence(record.sequence)) return;
    lastSequence = record.sequence;
    sequenceTaken = true;
    lastTakenAt = ClockSeconds();
    if (players.applyRemote) players.applyRemote(record);
}

bool GameClient::TakesSequence(uint32_t sequence) {
    // The first record of a connection may count on from an earlier duel of
    // the peer's run, however far.
    if (!sequenceTaken || ClockSeconds() - lastTakenAt >= kSequenceResyncSeconds) return true;
    if (sequence < lastSequence) {
        ++drops.stale;
        return false;
    }
    if (sequence - lastSequence > kSequenceStep) {
        ++drops.farAhead;
        return false;
    }
    return true;
}

void GameClient::SendCode(int32_t code) {
    const uint8_t message[kControlSize] = {uint8_t(code), uint8_t(code >> 8), uint8_t(code >> 16),
                                           uint8_t(code >> 24)};
    SendToPeer(message, sizeof message);
}

void GameClient::SendUpdate(PlayerUpdate& record) {
    if (!connected) return;
    record.senderId = ownId;
    record.sequence = nextSequence++;
    uint8_t datagram[kUpdateDatagramSize] = {};
    EncodePlayerUpdate(record, datagram);
    SendToPeer(datagram, sizeof datagram);
}

void GameClient::Leave() {
    if (!connected) return;
    SendCode(kCodeLeave);
    connected = false;
    waitingSince = ClockSeconds();
    if (players.connectionChanged) players.connectionChanged(false);
}

void GameClient::PeerLostUs(int8_t answer) {
    // The peer asks or announces itself, so it is not connected: it missed
    // the acceptance, or it gave up on this side while this side stood still,
    // or it was started again. Unanswered, it would wait for ever while this
    // side plays on. It sends no records until it is connected again, and
    // those may count from the start.
    lastSequence = 0;
    sequenceTaken = false;
    SendCode(answer);
}

void GameClient::Connect() {
    connected = true;
    // A peer that started again counts its records from 0: the last one
    // accepted from an earlier peer must not hold them all back as old.
    lastSequence = 0;
    sequenceTaken = false;
    silence = 0.0;
    if (players.connectionChanged) players.connectionChanged(true);
}

void GameClient::Disconnect() {
    connected = false;
    waitingSince = ClockSeconds();
    ConsoleClear();
    Note("other player disconnected\n");
    if (players.connectionChanged) players.connectionChanged(false);
    LogDrops();
}

void GameClient::Tick() {
    char news[160];
    if (routerPort && routerPort->TakeNews(news, sizeof news)) {
        Note("%s\n", news);
        std::fprintf(stderr, "vesk: network: %s\n", news);
    }
    const double now = ClockSeconds();
    const double step = std::clamp(now - lastTickAt, 0.0, 1.0);
    lastTickAt = now;
    KeepAlive();
    if (!connected) return;
    silence += step;
    if (silence >= kSilenceLimit) Disconnect();
}

void GameClient::KeepAlive() {
    if (connected && socketOpen && ClockSeconds() - lastSentAt >= kKeepAliveInterval)
        SendGreeting();
}

double GameClient::SecondsSinceHeard() const {
    return ClockSeconds() - lastHeardAt;
}

void GameClient::Stop() {
    Leave();
    CloseSocket();
    players = DuelPlayerHooks();
}

void GameClient::LogDrops() const {
    LogDatagramDrops(drops);
}

void ResetGameClient() {
    gameClient.connected = false;
    gameClient.CloseSocket();
    gameClient = GameClient();
}
