// `vesk --check-network`: what stands between this machine and a network
// duel, in plain sentences, with an exit status a script can test.
#pragma once

#include <cstdio>

// Bits of the exit status, each a check that found a problem; 0 when none did.
enum NetworkCheckProblem : int {
    kPortTaken = 1,        // UDP 4567 is held by another program
    kNoMulticast = 2,      // the LAN's multicast group cannot be joined
    kNoUpnpRouter = 4,     // no router answered UPnP (hosting needs a port forwarded by hand)
    kAddressUnanswered = 8 // the configured address refused, was silent or is no address
};

// How long the router and the configured address may take to answer.
struct NetworkCheckTimes {
    int routerMs = 1500;
    int addressMs = 2000;
};

// Runs every check, writes a sentence for each to `out`, returns the bits of
// those that found a problem. `serverAddress` is the configured address,
// empty or null for none.
int CheckNetwork(const char* serverAddress, std::FILE* out, NetworkCheckTimes times = {});
// The same with the address the game would use: config.cfg's, as a duel
// reads it, else the one typed into the Multiplayer menu.
int CheckNetwork(std::FILE* out);
