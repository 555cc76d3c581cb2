// The socket calls the network client makes, in one place: the platform's
// UDP socket and its readiness events in the game, a scripted stand-in in
// the tests, which feeds datagrams from chosen senders and keeps what is sent.
#pragma once

#include "platform/udp_socket.h"

#include <cstddef>
#include <cstdint>

class SocketLayer {
public:
    virtual int Open() = 0;
    virtual bool Bind(int socket, uint16_t port) = 0;
    virtual bool JoinGroup(int socket, uint32_t group) = 0;
    virtual bool LeaveGroup(int socket, uint32_t group) = 0;
    virtual bool SetTtl(int socket, uint8_t ttl) = 0;
    virtual bool SetLoop(int socket, bool on) = 0;
    // Readiness of the socket reported between frames (SocketReady events).
    virtual bool Watch(int socket) = 0;
    virtual void Unwatch(int socket) = 0;
    virtual bool Send(int socket, const NetAddress& to, const uint8_t* bytes, size_t size) = 0;
    // As ReceiveDatagram: the whole length (even beyond `capacity`), or -1.
    virtual long Receive(int socket, uint8_t* buffer, size_t capacity, NetAddress& from) = 0;
    virtual void Close(int socket) = 0;
    // The last failure's Winsock number.
    virtual int LastError() = 0;

protected:
    ~SocketLayer() = default;
};

// The platform's sockets and events.
SocketLayer& PlatformSockets();
