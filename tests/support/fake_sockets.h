// A stand-in for the platform's sockets: datagrams from chosen senders wait
// on a socket until the client reads them, what the client sends is kept,
// ports are taken as real sockets take them, and any step can be made to
// fail with a Winsock number.
#pragma once

#include "net/socket_layer.h"

#include <cstdint>
#include <deque>
#include <vector>

struct FakeDatagram {
    int socket = kNoSocket; // the socket it went out of, or waits on
    NetAddress address;     // where it went, or where it came from
    std::vector<uint8_t> bytes;
};

class FakeSockets final : public SocketLayer {
public:
    int Open() override;
    bool Bind(int socket, uint16_t port) override;
    bool JoinGroup(int socket, uint32_t group) override;
    bool LeaveGroup(int socket, uint32_t group) override;
    bool SetTtl(int socket, uint8_t ttl) override;
    bool SetLoop(int socket, bool on) override;
    bool Watch(int socket) override;
    void Unwatch(int socket) override;
    bool Send(int socket, const NetAddress& to, const uint8_t* bytes, size_t size) override;
    long Receive(int socket, uint8_t* buffer, size_t capacity, NetAddress& from) override;
    void Close(int socket) override;
    int LastError() override { return lastError; }

    // Queues a datagram on the socket, as from `from`.
    void Deliver(int socket, const NetAddress& from, const std::vector<uint8_t>& bytes);
    bool IsOpen(int socket) const;
    bool IsWatched(int socket) const;
    bool InGroup(int socket) const;
    uint16_t PortOf(int socket) const;
    // The first byte of each datagram sent, in order.
    std::vector<int> SentCodes() const;

    std::vector<FakeDatagram> sent;
    // Ports another program holds.
    std::vector<uint16_t> takenPorts;
    bool failJoin = false;
    bool failSend = false;
    int failError = 10050; // what a made failure reports: WSAENETDOWN
    uint8_t ttl = 0;
    bool loop = true;

private:
    struct Endpoint {
        int handle;
        uint16_t port;
        bool open, watched, inGroup;
        std::deque<FakeDatagram> inbox;
    };
    Endpoint* Find(int socket);
    const Endpoint* Find(int socket) const;

    std::vector<Endpoint> endpoints;
    int nextHandle = 100;
    int lastError = 0;
};
