/*
 * Keeps an in-memory table of sockets, one Endpoint per Open, and answers the socket calls from it
 * without touching a network. Open hands out a handle and most other calls look it up through
 * Find. Deliver fills an endpoint's inbox and Receive drains it from the front, while Send just
 * appends to the shared sent list, so nothing sent reaches an inbox. Refused calls leave their
 * reason in lastError, and a later success does not clear it.
 */
#include "support/fake_sockets.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int kAddressInUse = 10048;
constexpr int kWouldBlock = 10035;
constexpr int kNotSocket = 10038;
} // namespace

// The pointer leads into the endpoints vector, so an Open may invalidate it; look the socket up
// again instead of keeping it. Closed sockets are still found, which is why callers test open
// themselves.
FakeSockets::Endpoint* FakeSockets::Find(int socket) {
    for (Endpoint& e : endpoints)
        if (e.handle == socket) return &e;
    return nullptr;
}

const FakeSockets::Endpoint* FakeSockets::Find(int socket) const {
    for (const Endpoint& e : endpoints)
        if (e.handle == socket) return &e;
    return nullptr;
}

int FakeSockets::Open() {
    endpoints.push_back({nextHandle, 0, true, false, false, {}});
    // Handles count up from 100 and are not reused, so a closed handle cannot come to mean a newer
    // socket.
    return nextHandle++;
}

bool FakeSockets::Bind(int socket, uint16_t port) {
    Endpoint* e = Find(socket);
    if (!e || !e->open) {
        lastError = kNotSocket;
        return false;
    }
    bool taken = std::find(takenPorts.begin(), takenPorts.end(), port) != takenPorts.end();
    // A closed socket no longer holds its port, and the socket's own port is left out, so binding
    // it again to the same port succeeds.
    for (const Endpoint& other : endpoints)
        taken = taken || (other.open && other.port == port && other.handle != socket);
    if (taken) {
        lastError = kAddressInUse;
        return false;
    }
    e->port = port;
    return true;
}

bool FakeSockets::JoinGroup(int socket, uint32_t) {
    Endpoint* e = Find(socket);
    if (!e || failJoin) {
        lastError = failError;
        return false;
    }
    e->inGroup = true;
    return true;
}

bool FakeSockets::LeaveGroup(int socket, uint32_t) {
    Endpoint* e = Find(socket);
    if (!e || !e->inGroup) {
        lastError = 10049; // WSAEADDRNOTAVAIL, as a socket outside the group gets
        return false;
    }
    e->inGroup = false;
    return true;
}

bool FakeSockets::SetTtl(int, uint8_t value) {
    ttl = value;
    return true;
}

bool FakeSockets::SetLoop(int, bool on) {
    loop = on;
    return true;
}

bool FakeSockets::Watch(int socket) {
    Endpoint* e = Find(socket);
    if (e) e->watched = true;
    return e != nullptr;
}

void FakeSockets::Unwatch(int socket) {
    if (Endpoint* e = Find(socket)) e->watched = false;
}

bool FakeSockets::Send(int socket, const NetAddress& to, const uint8_t* bytes, size_t size) {
    const Endpoint* e = Find(socket);
    if (!e || !e->open || failSend) {
        // When both reasons apply, the made failure wins over the bad handle.
        lastError = failSend ? failError : kNotSocket;
        return false;
    }
    sent.push_back({socket, to, std::vector<uint8_t>(bytes, bytes + size)});
    return true;
}

long FakeSockets::Receive(int socket, uint8_t* buffer, size_t capacity, NetAddress& from) {
    Endpoint* e = Find(socket);
    if (!e || !e->open || e->inbox.empty()) {
        lastError = e && e->open ? kWouldBlock : kNotSocket;
        return -1;
    }
    // A copy, because pop_front destroys the element that a reference would still point at.
    const FakeDatagram datagram = e->inbox.front();
    e->inbox.pop_front();
    if (!datagram.bytes.empty())
        std::memcpy(buffer, datagram.bytes.data(), std::min(capacity, datagram.bytes.size()));
    from = datagram.address;
    // The full length is returned even when the buffer was smaller: 10 bytes read into a capacity
    // of 4 copy 4 and return 10. An empty datagram returns 0, distinct from the -1 of an empty
    // inbox.
    return long(datagram.bytes.size());
}

void FakeSockets::Close(int socket) {
    if (Endpoint* e = Find(socket)) {
        e->open = false;
        e->watched = false;
        e->inGroup = false;
        e->inbox.clear();
    }
}

void FakeSockets::Deliver(int socket, const NetAddress& from, const std::vector<uint8_t>& bytes) {
    if (Endpoint* e = Find(socket)) e->inbox.push_back({socket, from, bytes});
}

bool FakeSockets::IsOpen(int socket) const {
    const Endpoint* e = Find(socket);
    return e && e->open;
}

bool FakeSockets::IsWatched(int socket) const {
    const Endpoint* e = Find(socket);
    return e && e->watched;
}

bool FakeSockets::InGroup(int socket) const {
    const Endpoint* e = Find(socket);
    return e && e->inGroup;
}

uint16_t FakeSockets::PortOf(int socket) const {
    const Endpoint* e = Find(socket);
    return e ? e->port : 0;
}

std::vector<int> FakeSockets::SentCodes() const {
    std::vector<int> codes;
    // The byte is read as signed, so 0xFE comes back as -2. An empty datagram gives -1, which
    // keeps the result in step with sent.
    for (const FakeDatagram& d : sent)
        codes.push_back(d.bytes.empty() ? -1 : int(int8_t(d.bytes[0])));
    return codes;
}
