// The game's network endpoint: a non-blocking IPv4 UDP socket with multicast
// membership, and the Winsock numbers its failures are reported by, so the
// game's messages name them as players of the game know them.
#pragma once

#include <cstddef>
#include <cstdint>

// An IPv4 address and port, both in host byte order.
struct NetAddress {
    uint32_t ip = 0;
    uint16_t port = 0;
};

inline bool operator==(const NetAddress& a, const NetAddress& b) {
    return a.ip == b.ip && a.port == b.port;
}
inline bool operator!=(const NetAddress& a, const NetAddress& b) {
    return !(a == b);
}

constexpr int kNoSocket = -1;
constexpr uint32_t kAnyAddress = 0;

// Dotted IPv4 text such as "10.0.0.2"; false, leaving `ip` alone, for
// anything else (names, missing parts, trailing text).
bool ParseIpv4(const char* text, uint32_t& ip);
// "a.b.c.d:port", for the log; `out` holds at least 22 bytes.
void FormatAddress(const NetAddress& address, char* out, size_t size);

// Reads never block: a socket with nothing waiting reads as a failure.
int OpenUdpSocket();
// To the port on every local address; port 0 lets the system choose.
bool BindUdpSocket(int socket, uint16_t port);
// Membership of the group on the interface the system picks for it.
bool JoinMulticastGroup(int socket, uint32_t group);
bool LeaveMulticastGroup(int socket, uint32_t group);
bool SetMulticastTtl(int socket, uint8_t ttl);
// Whether the machine hears its own datagrams to a group it belongs to.
bool SetMulticastLoop(int socket, bool on);
bool SendDatagram(int socket, const NetAddress& to, const uint8_t* bytes, size_t size);
// Takes the next waiting datagram: returns its whole length, which is more
// than `capacity` when it was longer (only `capacity` bytes are kept), and
// its source; -1 when none waits or the read fails.
long ReceiveDatagram(int socket, uint8_t* buffer, size_t capacity, NetAddress& from);
void CloseUdpSocket(int socket);
// The port the socket is bound to, 0 when it is not.
uint16_t BoundPort(int socket);

// The calling thread's last failure of the calls above, as its Winsock
// number (10048 for an address in use); a system error Winsock has no
// number for comes back as it is.
int LastSocketError();
int WinsockErrorFor(int systemError);
