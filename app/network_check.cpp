/*
 * Tests in turn the game's UDP port, the LAN multicast group, the UPnP router and the server's
 * address, printing a sentence for each result. A check returns 0 or its own bit, and CheckNetwork
 * ORs them into the exit status. The overload without an address finds one first, in config.cfg or
 * else in the player's settings, then runs the same checks.
 */
#include "app/network_check.h"

#include "game/game_menus.h"
#include "net/net_client.h"
#include "platform/address_probe.h"
#include "platform/config.h"
#include "platform/files.h"
#include "platform/host_lookup.h"
#include "platform/port_mapping.h"
#include "platform/settings_file.h"
#include "platform/settings_store.h"
#include "platform/udp_socket.h"

#include <string>

namespace {

// Tries the real bind on a socket of its own and closes it again, so the port is not left held by
// the check.
int CheckPort(std::FILE* out) {
    const int socket = OpenUdpSocket();
    const bool bound = socket != kNoSocket && BindUdpSocket(socket, kGamePort);
    // Read before the close, which may itself change the last error.
    const int error = LastSocketError();
    CloseUdpSocket(socket);
    if (bound) {
        std::fprintf(out, "UDP port %u is free for the game.\n", unsigned(kGamePort));
        return 0;
    }
    // An error without a known name comes back null and is printed as "no socket".
    const char* name = WinsockErrorName(error);
    std::fprintf(out,
                 "UDP port %u is taken by another program (%s): another copy of the game, "
                 "perhaps; close it first.\n",
                 unsigned(kGamePort), name ? name : "no socket");
    return kPortTaken;
}

// Works as CheckPort does, with a group join in place of the bind; the error is again taken before
// the socket closes.
int CheckMulticast(std::FILE* out) {
    const int socket = OpenUdpSocket();
    const bool joined = socket != kNoSocket && JoinMulticastGroup(socket, kMulticastGroupAddress);
    const int error = LastSocketError();
    CloseUdpSocket(socket);
    if (joined) {
        std::fprintf(out,
                     "The multicast group %s can be joined: games on this LAN can find each "
                     "other.\n",
                     kMulticastGroup);
        return 0;
    }
    const char* name = WinsockErrorName(error);
    std::fprintf(out,
                 "The multicast group %s cannot be joined (%s): on the LAN the games will not "
                 "find each other; give the other machine's address instead.\n",
                 kMulticastGroup, name ? name : "no route for it");
    return kNoMulticast;
}

// Looks for a router and asks for its outside address, but requests no forwarding: that is left to
// hosting a game.
int CheckRouter(std::FILE* out, int timeoutMs) {
    std::unique_ptr<Router> router = MakeUpnpRouter();
    if (!router->Find(timeoutMs)) {
        std::fprintf(out,
                     "No UPnP router answered: to host over the internet, forward UDP port %u to "
                     "this machine on your router by hand.\n",
                     unsigned(kGamePort));
        return kNoUpnpRouter;
    }
    // Sixteen bytes hold the longest dotted IPv4 address, 15 characters, and its terminator.
    char external[16] = {};
    if (!router->ExternalAddress(external, sizeof external)) {
        std::fprintf(out,
                     "A UPnP router answered (this machine is %s to it) but gave no outside "
                     "address.\n",
                     router->LocalAddress());
        // Still 0: the router bit means that none answered, not that its outside address is
        // unknown.
        return 0;
    }
    std::fprintf(out,
                 "A UPnP router answered: its outside address is %s, which a player over the "
                 "internet calls; a game hosted here asks it to forward UDP port %u.\n",
                 external, unsigned(kGamePort));
    return 0;
}

int CheckAddress(const char* address, std::FILE* out, int timeoutMs) {
    if (!address || address[0] == 0) {
        std::fprintf(out, "No server address is configured: over the internet a joiner needs "
                          "the host's.\n");
        // Having no address is no problem in itself, since a host or a LAN game needs none.
        return 0;
    }
    uint32_t ip = 0;
    char why[160];
    if (!ResolveHost(address, ip, why, sizeof why)) {
        std::fprintf(out, "The server address cannot be used: %s.\n", why);
        return kAddressUnanswered;
    }
    char dotted[16];
    FormatIpv4(ip, dotted, sizeof dotted);
    // An address typed in dotted form is printed once; a host name is followed by the number it
    // resolved to, in brackets.
    const std::string named =
        std::string(address) == dotted ? address : std::string(address) + " (" + dotted + ")";
    // Filled in by the probe; a value other than 10 or 11 gets the plain "answers" sentence.
    int first = -1;
    switch (ProbeGamePort(ip, kGamePort, timeoutMs, first)) {
    case ProbeResult::Answered:
        if (first == 11)
            std::fprintf(out, "The server address %s answers: a game is hosting there.\n",
                         named.c_str());
        else if (first == 10)
            std::fprintf(out, "The server address %s answers: a game is joining from there.\n",
                         named.c_str());
        else
            std::fprintf(out, "The server address %s answers on UDP port %u.\n", named.c_str(),
                         unsigned(kGamePort));
        return 0;
    case ProbeResult::Refused:
        std::fprintf(out,
                     "The server address %s refused: nothing listens on UDP port %u there (no "
                     "game hosts, or its router does not forward the port).\n",
                     named.c_str(), unsigned(kGamePort));
        return kAddressUnanswered;
    case ProbeResult::Silent:
        // The wait is rounded up to whole seconds: 2000 ms gives 2999 / 1000 = 2, and 1500 ms
        // gives 2499 / 1000 = 2 rather than 1.
        std::fprintf(out,
                     "The server address %s gave no answer in %d seconds: no game waits there, "
                     "or a router or firewall on the way drops UDP port %u.\n",
                     named.c_str(), (timeoutMs + 999) / 1000, unsigned(kGamePort));
        return kAddressUnanswered;
    case ProbeResult::Failed:
        std::fprintf(out, "The server address %s cannot be reached from here: no route to it.\n",
                     named.c_str());
        return kAddressUnanswered;
    }
    return kAddressUnanswered;
}

} // namespace

int CheckNetwork(const char* serverAddress, std::FILE* out, NetworkCheckTimes times) {
    // Every check runs whatever the earlier ones found. A taken port and no UPnP router, for
    // example, give 1 | 4 = 5.
    int problems = CheckPort(out);
    problems |= CheckMulticast(out);
    problems |= CheckRouter(out, times.routerMs);
    problems |= CheckAddress(serverAddress, out, times.addressMs);
    return problems;
}

int CheckNetwork(std::FILE* out) {
    Config config;
    // As a duel reads it: the start folder's file wins over the data's.
    const bool entered = EnterDataFolder();
    config.Read(PreferStartFolder("config.cfg").c_str());
    // The folder is left only if it was entered, and only after the config is read from it.
    if (entered) LeaveDataFolder();
    if (config.serverAddress[0]) return CheckNetwork(config.serverAddress, out);
    // Else the one typed into the Multiplayer menu, from the player's settings.
    settings.Open(PlayerSettingsFolder());
    // Held in a string of its own, so it outlives the settings reset on the next line; if empty,
    // CheckAddress reports that none is configured.
    const std::string typed = KeptServerAddress();
    settings.Reset();
    return CheckNetwork(typed.c_str(), out);
}
