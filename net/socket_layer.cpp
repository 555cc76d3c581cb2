/*
 * Forwards the network client's socket calls to the platform's free functions and returns their
 * results unchanged. The one object keeps no state: the socket handle comes in with each call that
 * needs it, so the caller holds it and must close it.
 */
#include "net/socket_layer.h"

#include "platform/events.h"

namespace {

class PlatformSocketLayer final : public SocketLayer {
public:
    int Open() override { return OpenUdpSocket(); }
    bool Bind(int socket, uint16_t port) override { return BindUdpSocket(socket, port); }
    bool JoinGroup(int socket, uint32_t group) override {
        return JoinMulticastGroup(socket, group);
    }
    bool LeaveGroup(int socket, uint32_t group) override {
        return LeaveMulticastGroup(socket, group);
    }
    bool SetTtl(int socket, uint8_t ttl) override { return SetMulticastTtl(socket, ttl); }
    bool SetLoop(int socket, bool on) override { return SetMulticastLoop(socket, on); }
    bool Watch(int socket) override { return WatchSocket(socket); }
    void Unwatch(int socket) override { UnwatchSocket(socket); }
    bool Send(int socket, const NetAddress& to, const uint8_t* bytes, size_t size) override {
        return SendDatagram(socket, to, bytes, size);
    }
    long Receive(int socket, uint8_t* buffer, size_t capacity, NetAddress& from) override {
        return ReceiveDatagram(socket, buffer, capacity, from);
    }
    void Close(int socket) override { CloseUdpSocket(socket); }
    int LastError() override { return LastSocketError(); }
};

// The global game client takes this object's address during its own construction, in another file.
// With no members to set up, this one does not depend on which file initialises first.
PlatformSocketLayer platformSockets;

} // namespace

SocketLayer& PlatformSockets() {
    return platformSockets;
}
