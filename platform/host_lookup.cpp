/*
 * Turns what a player types into an IPv4 address and lists this machine's own. ResolveHost goes
 * from the cheap tests to the slow one: dotted text is parsed at once, text that cannot be a name
 * is turned away, and what remains goes to the system's resolver, which may block. Addresses are
 * kept as numbers in host byte order, first part in the top byte.
 */
#include "platform/host_lookup.h"

#include "platform/udp_socket.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Letters, digits, hyphens and dots, as host names are made of: anything
// else is no name, and is not handed to the resolver.
bool LooksLikeHostName(const char* text) {
    const size_t length = std::strlen(text);
    if (length == 0 || length > 253) return false;
    for (size_t i = 0; i < length; ++i) {
        // The cast matters: isalnum is undefined for negative values, which a plain char above 127
        // can be.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!std::isalnum(c) && c != '-' && c != '.') return false;
    }
    return true;
}

} // namespace

bool ResolveHost(const char* text, uint32_t& ip, char* why, size_t whySize) {
    if (!text || text[0] == 0) {
        std::snprintf(why, whySize, "no address given");
        return false;
    }
    // Comes first because a dotted address would also pass as a host name.
    if (ParseIpv4(text, ip)) return true;
    if (!LooksLikeHostName(text)) {
        std::snprintf(why, whySize, "\"%.64s\" is no address or host name", text);
        return false;
    }
    // Digits and dots alone that are no dotted address ("10.0.0", "300.1.1.1")
    // are a mistyped address; the resolver would read some as a number.
    bool numeric = true;
    for (const char* c = text; *c; ++c)
        if (!std::isdigit(static_cast<unsigned char>(*c)) && *c != '.') numeric = false;
    if (numeric) {
        std::snprintf(why, whySize, "\"%.64s\" is no address: four numbers 0 to 255 with dots",
                      text);
        return false;
    }
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    // With one socket type named, the resolver does not repeat each address for stream, datagram
    // and raw sockets.
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    const int result = getaddrinfo(text, nullptr, &hints, &found);
    if (result != 0 || !found) {
        std::snprintf(why, whySize, "the name \"%.64s\" does not resolve (%s)", text,
                      gai_strerror(result));
        return false;
    }
    // Of several addresses the first is taken. It arrives in network byte order, and has to be
    // read before the list is freed.
    ip = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(found);
    return true;
}

int LocalAddresses(uint32_t* out, int max) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return 0;
    int count = 0;
    for (ifaddrs* entry = list; entry && count < max; entry = entry->ifa_next) {
        // An interface may have no address at all, so the pointer is tested before the family is
        // read.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
        if (!(entry->ifa_flags & IFF_UP) || (entry->ifa_flags & IFF_LOOPBACK)) continue;
        out[count++] =
            ntohl(reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr);
    }
    freeifaddrs(list);
    return count;
}

void FormatIpv4(uint32_t ip, char* out, size_t size) {
    std::snprintf(out, size, "%u.%u.%u.%u", unsigned(ip >> 24), unsigned(ip >> 16 & 0xFF),
                  unsigned(ip >> 8 & 0xFF), unsigned(ip & 0xFF));
}
