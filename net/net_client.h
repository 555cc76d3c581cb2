// The game's one UDP socket and the peer it talks to. Both machines of a
// network duel bind the same port, and on a LAN both join one multicast
// group, so that the first datagrams of each reach the other without either
// knowing its address; until the handshake is complete every datagram that
// arrives names the peer, and from then on only the peer is heard.
#pragma once

#include "net/socket_layer.h"
#include "platform/port_mapping.h"

#include <cstdint>
#include <memory>

constexpr uint16_t kGamePort = 4567;
constexpr const char* kMulticastGroup = "234.5.6.7";
constexpr uint32_t kMulticastGroupAddress = (234u << 24) | (5u << 16) | (6u << 8) | 7u;
constexpr uint8_t kMulticastTtl = 32;

// handlemsg's events, as the socket's readiness reports them.
enum SocketEvent : int { kSocketRead = 1, kSocketWrite = 2 };

// Datagrams dropped, by reason, since the run began.
struct DatagramDrops {
    uint32_t wrongSize = 0;   // neither 4 bytes nor 128
    uint32_t unknownCode = 0; // a first byte that is no message of its size
    uint32_t badRecord = 0;   // a record with a field out of its range
    uint32_t stranger = 0;    // not from the peer while connected
    uint32_t early = 0;       // a record before the handshake
    uint32_t own = 0;         // a record with this machine's own sender id
    uint32_t stale = 0;       // a record older than the last one accepted
    uint32_t farAhead = 0;    // a record too far ahead of the last one accepted

    uint32_t Total() const {
        return wrongSize + unknownCode + badRecord + stranger + early + own + stale + farAhead;
    }
};

// The counts to the log (standard error), by reason; nothing when none
// was dropped.
void LogDatagramDrops(const DatagramDrops& drops);

struct MulticastMembership {
    uint32_t group = 0;
    uint32_t interfaceAddress = kAnyAddress;
};

class NetClient {
public:
    // Every datagram that waits on the socket, between frames. The client
    // itself reads nothing; the game protocol does.
    virtual void readcommand(int socket);

    // Each time a network duel starts: a new socket bound to the game port,
    // in the multicast group when `multicast` (the address is then ignored),
    // watched for datagrams, with a first greeting sent to the peer (the
    // group, or `address`). A socket still open from an earlier duel is
    // closed first, with the leave message if it was connected. Every step's
    // outcome goes to the console and the steps after a failed one still
    // run; always true.
    bool Setup(bool multicast, const char* address);
    // The player cancels the wait, or the run ends: the leave message when
    // connected (the flag stays as it is), then the group and the socket go,
    // and a port the router forwards for the socket is given back.
    void CloseSocket();
    // A readiness event of the socket: reads wait on kSocketRead.
    void handlemsg(int socket, int event);

    bool socketOpen = false;
    bool isHost = false;
    MulticastMembership membership;
    uint8_t ttl = 0;
    NetAddress peer;
    int socket = kNoSocket;
    bool connected = false;

    // Both the local binding and the peer's; tests choose a free one.
    uint16_t port = kGamePort;
    SocketLayer* sockets = &PlatformSockets();
    // The client's latest word to the player that is not routine (a failed
    // step, the handshake, the router's answer), for the waiting screen,
    // which clears the console each frame. Cleared by each Start.
    char lastNote[160] = {};
    // The router a host over the internet asks to forward the port: the
    // game's start sets UPnP's, tests their own; none, and none is asked.
    RouterMaker router = nullptr;
    // The forwarding while a host's socket is open; shared so the client
    // stays a value a reset can assign.
    std::shared_ptr<PortMapping> routerPort;

protected:
    // A line to the console, kept as lastNote too.
    void Note(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The 128-byte greeting that Setup sends: "blah" and zeros. Receivers
    // look at its first byte only and ignore it, so it serves as the
    // keep-alive too.
    bool SendGreeting();
    bool SendToPeer(const uint8_t* bytes, size_t size);
    // The game clock's seconds when something was last sent to the peer.
    double lastSentAt = 0.0;
};

// A Winsock error number (-1: the last socket failure) in the error box, by
// its Winsock name, or "Unknown error: %d".
void ReportSocketError(int code);
// The name of a Winsock error number, or null.
const char* WinsockErrorName(int code);

// Around the run: before the window exists, and at exit: the client's
// socket closed, with the leave message when connected, and the datagrams
// it dropped to the log.
void NetStartup();
void NetShutdown(NetClient& client, const DatagramDrops& drops);
