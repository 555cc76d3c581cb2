// Two network namespaces joined by a veth pair, made by a test and removed
// with it: two machines on one LAN (10.77.0.1 and 10.77.0.2, multicast
// routed over the pair), optionally with a fifth of the game's datagrams
// dropped, duplicated or delayed behind later ones by nftables. And the game
// processes run in them, with their match logs read as they grow.
#pragma once

#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

class NamespacePair {
public:
    // Makes both namespaces; false, with the reason in `why`, where that
    // cannot be done (not root, no iproute2, no veth support).
    bool Make(std::string& why);
    // nftables in both: of the datagrams to the game port, 7 in 100 are
    // dropped as they arrive, 7 in 100 sent twice and 7 in 100 held back
    // behind later ones by a slow traffic class. False, with the reason,
    // without nftables or the traffic classes.
    bool Disturb(std::string& why);
    // The datagrams each rule of Disturb took so far, over both namespaces:
    // "twice" (duplicated), "late" (held back) or "in" (dropped).
    int Disturbances(const char* chain);
    ~NamespacePair();

    // The namespace of side 0 or 1, and its address.
    const std::string& Name(int side) const { return names[side]; }
    static const char* Address(int side) { return side == 0 ? "10.77.0.1" : "10.77.0.2"; }

private:
    bool Run(const std::string& command, std::string* output = nullptr);

    std::string names[2];
    std::string links[2];
    bool made = false;
};

// A home network behind a router, and the internet beyond it, made by a
// test and removed with it: "home" (the host, 192.168.77.2, its default
// route through the router), "router" (192.168.77.1 inside, 81.2.69.1
// outside, forwarding and masquerading the home side out), "internet" (the
// joiner, 81.2.69.2) and "spoofer", a third party on the router's outside
// that sends with the joiner's address (81.2.69.2 too, answering no ARP, so
// the router's answers still go to the joiner). The outside looks public:
// a UPnP router whose outside is a reserved address says it is not
// connected.
class HomeNetwork {
public:
    enum Place { kHome, kRouter, kInternet, kSpoofer };
    static constexpr const char* kHostAddress = "192.168.77.2";
    static constexpr const char* kRouterOutside = "81.2.69.1";
    static constexpr const char* kJoinerAddress = "81.2.69.2";

    // False, with the reason in `why`, where that cannot be done (not root,
    // no iproute2 or nftables, no veth or bridge support).
    bool Make(std::string& why);
    // miniupnpd on the router, with a configuration of the test's own that
    // lets the home side forward ports above 1023; false, with the reason,
    // when it does not run or does not answer.
    bool StartUpnp(std::string& why);
    // The router forwards UDP `port` to the host, as a player would set it
    // by hand.
    bool ForwardByHand(uint16_t port, std::string& why);
    // The router's nftables rules now, as `nft list ruleset` gives them.
    std::string RouterRules();
    // Sends one datagram from `from` (an address of the namespace) and its
    // port to `to`:`port`, from inside the namespace.
    bool SendFrom(Place place, const char* from, uint16_t fromPort, const char* to, uint16_t port,
                  const std::vector<uint8_t>& bytes);
    ~HomeNetwork();

    const std::string& Name(Place place) const { return names[place]; }

private:
    bool Run(const std::string& command, std::string* output = nullptr);
    bool Steps(const std::vector<std::string>& steps, std::string& why);

    std::string names[4];
    std::string folder;
    std::string outside, inside; // the router's two interfaces
    pid_t upnp = -1;
    bool made = false;
};

// A program started in a namespace, from a folder, its output going to a
// file there. Killed (SIGKILL) if it still runs when the object goes.
class NamespacedProcess {
public:
    NamespacedProcess() = default;
    NamespacedProcess(const NamespacedProcess&) = delete;
    NamespacedProcess& operator=(const NamespacedProcess&) = delete;
    ~NamespacedProcess();

    bool Start(const std::string& ns, const std::string& folder,
               const std::vector<std::string>& arguments);
    // Waits up to `seconds` for it to end; its exit code, or -1 when it did
    // not end in time or was killed.
    int Wait(double seconds);
    void Kill();
    bool Running();
    pid_t Pid() const { return pid; }

private:
    pid_t pid = -1;
    int status = 0;
};

// The lines of a match log as written so far, without their frame numbers
// ("123 connected" is "connected"), and the frame numbers apart.
struct MatchLine {
    int frame = 0;
    std::string text;
};
std::vector<MatchLine> ReadMatchLog(const std::string& path);
// Waits up to `seconds` until the log holds `count` lines that begin with
// `start`; false when it does not in time. `alive` stops the wait early
// when it ends without them.
bool WaitForLine(const std::string& path, const std::string& start, int count, double seconds,
                 NamespacedProcess* alive = nullptr);
// How many of the log's lines begin with `start`.
int CountLines(const std::string& path, const std::string& start);
