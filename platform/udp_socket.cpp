/*
 * Wraps Linux's UDP calls behind plain integer handles, turning host-order NetAddress values into
 * network-order socket addresses on the way out and back again on the way in. A handle comes from
 * OpenUdpSocket, goes through binding, group and option calls as needed, and ends in
 * CloseUdpSocket; nothing is remembered here between calls. Failures show only in the return
 * value, with the reason left in errno, so LastSocketError must be asked before another library
 * call overwrites it.
 */
#include "platform/udp_socket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

sockaddr_in ToSockaddr(const NetAddress& address) {
    sockaddr_in out = {};
    out.sin_family = AF_INET;
    out.sin_port = htons(address.port);
    out.sin_addr.s_addr = htonl(address.ip);
    return out;
}

bool Membership(int socket, uint32_t group, int option) {
    // Dropping a membership has to name the same group and interface as joining it did, so both go
    // through this one request.
    ip_mreq request = {};
    request.imr_multiaddr.s_addr = htonl(group);
    request.imr_interface.s_addr = htonl(INADDR_ANY);
    return setsockopt(socket, IPPROTO_IP, option, &request, sizeof request) == 0;
}

// Winsock numbers its socket errors after the BSD errno values, which Linux
// numbers otherwise; each line pairs a Linux error with its Winsock number.
struct ErrorPair {
    int system;
    int winsock;
};
// EWOULDBLOCK and EAGAIN are the same number on Linux, so an empty non-blocking read is reported
// as 10035.
const ErrorPair kWinsockErrors[] = {
    {EINTR, 10004},           {EBADF, 10009},        {EACCES, 10013},
    {EFAULT, 10014},          {EINVAL, 10022},       {EMFILE, 10024},
    {EWOULDBLOCK, 10035},     {EINPROGRESS, 10036},  {EALREADY, 10037},
    {ENOTSOCK, 10038},        {EDESTADDRREQ, 10039}, {EMSGSIZE, 10040},
    {EPROTOTYPE, 10041},      {ENOPROTOOPT, 10042},  {EPROTONOSUPPORT, 10043},
    {ESOCKTNOSUPPORT, 10044}, {EOPNOTSUPP, 10045},   {EPFNOSUPPORT, 10046},
    {EAFNOSUPPORT, 10047},    {EADDRINUSE, 10048},   {EADDRNOTAVAIL, 10049},
    {ENETDOWN, 10050},        {ENETUNREACH, 10051},  {ENETRESET, 10052},
    {ECONNABORTED, 10053},    {ECONNRESET, 10054},   {ENOBUFS, 10055},
    {EISCONN, 10056},         {ENOTCONN, 10057},     {ESHUTDOWN, 10058},
    {ETOOMANYREFS, 10059},    {ETIMEDOUT, 10060},    {ECONNREFUSED, 10061},
    {ELOOP, 10062},           {ENAMETOOLONG, 10063}, {EHOSTDOWN, 10064},
    {EHOSTUNREACH, 10065},    {ENOTEMPTY, 10066},    {EUSERS, 10068},
    {EDQUOT, 10069},          {ESTALE, 10070},       {EREMOTE, 10071},
};

} // namespace

bool ParseIpv4(const char* text, uint32_t& ip) {
    in_addr parsed = {};
    if (!text || inet_pton(AF_INET, text, &parsed) != 1) return false;
    ip = ntohl(parsed.s_addr);
    return true;
}

void FormatAddress(const NetAddress& address, char* out, size_t size) {
    std::snprintf(out, size, "%u.%u.%u.%u:%u", unsigned(address.ip >> 24),
                  unsigned(address.ip >> 16 & 0xFF), unsigned(address.ip >> 8 & 0xFF),
                  unsigned(address.ip & 0xFF), unsigned(address.port));
}

int OpenUdpSocket() {
    // Both flags are set as the socket is made, so it is never briefly blocking, and a program
    // started by exec does not inherit it.
    const int handle = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_UDP);
    return handle < 0 ? kNoSocket : handle;
}

bool BindUdpSocket(int socket, uint16_t port) {
    const sockaddr_in local = ToSockaddr({kAnyAddress, port});
    return bind(socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0;
}

bool JoinMulticastGroup(int socket, uint32_t group) {
    return Membership(socket, group, IP_ADD_MEMBERSHIP);
}

bool LeaveMulticastGroup(int socket, uint32_t group) {
    return Membership(socket, group, IP_DROP_MEMBERSHIP);
}

bool SetMulticastTtl(int socket, uint8_t ttl) {
    return setsockopt(socket, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl) == 0;
}

bool SetMulticastLoop(int socket, bool on) {
    const uint8_t loop = on ? 1 : 0;
    return setsockopt(socket, IPPROTO_IP, IP_MULTICAST_LOOP, &loop, sizeof loop) == 0;
}

bool SendDatagram(int socket, const NetAddress& to, const uint8_t* bytes, size_t size) {
    const sockaddr_in target = ToSockaddr(to);
    const ssize_t sent =
        sendto(socket, bytes, size, 0, reinterpret_cast<const sockaddr*>(&target), sizeof target);
    // The size is cast to signed, so that sendto's -1 is compared as a negative number and a
    // partial count also reads as failure.
    return sent == ssize_t(size);
}

long ReceiveDatagram(int socket, uint8_t* buffer, size_t capacity, NetAddress& from) {
    sockaddr_in source = {};
    socklen_t sourceSize = sizeof source;
    // MSG_TRUNC: the whole length even of a datagram cut to the buffer, so a
    // long one is seen for what it is.
    const ssize_t length = recvfrom(socket, buffer, capacity, MSG_TRUNC,
                                    reinterpret_cast<sockaddr*>(&source), &sourceSize);
    // `from` keeps its old value on failure. A length of 0 is no failure: an empty datagram is
    // valid and still names its sender.
    if (length < 0) return -1;
    from.ip = source.sin_family == AF_INET ? ntohl(source.sin_addr.s_addr) : 0;
    from.port = source.sin_family == AF_INET ? ntohs(source.sin_port) : 0;
    return long(length);
}

void CloseUdpSocket(int socket) {
    if (socket >= 0) close(socket);
}

uint16_t BoundPort(int socket) {
    sockaddr_in local = {};
    socklen_t size = sizeof local;
    // An unbound socket also yields 0, as getsockname succeeds on it with port 0. After a bind to
    // port 0 this is how the system's choice is learned.
    if (getsockname(socket, reinterpret_cast<sockaddr*>(&local), &size) != 0) return 0;
    return ntohs(local.sin_port);
}

int LastSocketError() {
    return WinsockErrorFor(errno);
}

int WinsockErrorFor(int systemError) {
    for (const ErrorPair& pair : kWinsockErrors)
        if (pair.system == systemError) return pair.winsock;
    return systemError;
}
