/*
 * Builds small networks out of Linux network namespaces by running ip, tc and nft, and runs
 * programs inside them. Make comes first in both network classes; Disturb, StartUpnp and
 * ForwardByHand use the names and links it leaves behind. Steps that can fail return false and put
 * the reason in `why`, and the destructors take down whatever was made, even after a Make that
 * stopped halfway. Programs started in a namespace are followed by process id and through the log
 * files they write, which are polled until a line appears or time runs out.
 */
#include "support/net_namespaces.h"

#include "platform/udp_socket.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Seconds on the monotonic clock, so a change of the system's time neither shortens nor stretches
// a wait. Only differences between two readings mean anything.
double Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void Nap() {
    usleep(50 * 1000);
}

// True only for exit code 0. The output is handed over on failure too, since callers put it in
// their message; only when the pipe cannot be opened is it left as it was.
bool RunCommand(const std::string& command, std::string* output) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return false;
    char buffer[256];
    std::string text;
    while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
    const int status = pclose(pipe);
    if (output) *output = text;
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs each in turn; the first that fails says which in `why`.
bool RunSteps(const std::vector<std::string>& steps, std::string& why) {
    std::string output;
    for (const std::string& step : steps) {
        if (!RunCommand(step, &output)) {
            why = step + " failed: " + output;
            return false;
        }
    }
    return true;
}

// Root, iproute2 and, when `nft`, nftables: what making namespaces needs.
bool CanMakeNamespaces(bool nft, std::string& why) {
    // The tools are tried by asking for their version: a missing one makes the shell return a
    // non-zero code, and its message ends up in `why`.
    std::string output;
    if (geteuid() != 0) {
        why = "making network namespaces needs root";
        return false;
    }
    if (!RunCommand("ip -V", &output)) {
        why = "no ip command (iproute2): " + output;
        return false;
    }
    if (nft && !RunCommand("nft --version", &output)) {
        why = "no nft command (nftables): " + output;
        return false;
    }
    return true;
}

std::string FileText(const std::string& path) {
    std::ifstream file(path);
    std::string text, line;
    while (std::getline(file, line)) text += line + "\n";
    return text;
}

} // namespace

bool NamespacePair::Run(const std::string& command, std::string* output) {
    return RunCommand(command, output);
}

// Names carry the process id so that test binaries running side by side do not collide: process
// 4321 gets vesk-4321-a and vesk-4321-b, linked by vk4321a and vk4321b. The link prefix is short
// because Linux allows an interface name 15 characters at most.
bool NamespacePair::Make(std::string& why) {
    if (!CanMakeNamespaces(false, why)) return false;
    std::string output;
    const std::string id = std::to_string(getpid());
    for (int side = 0; side < 2; ++side) {
        names[side] = "vesk-" + id + (side == 0 ? "-a" : "-b");
        links[side] = "vk" + id + (side == 0 ? "a" : "b");
    }
    if (!Run("ip netns add " + names[0], &output)) {
        why = "ip netns add failed: " + output;
        return false;
    }
    // Set as soon as one namespace exists, so the destructor cleans up when a later step fails.
    // Before this point there is nothing to delete.
    made = true;
    if (!RunSteps({"ip netns add " + names[1],
                   "ip link add " + links[0] + " type veth peer name " + links[1],
                   "ip link set " + links[0] + " netns " + names[0],
                   "ip link set " + links[1] + " netns " + names[1]},
                  why))
        return false;
    for (int side = 0; side < 2; ++side) {
        const std::string in = "ip -n " + names[side] + " ";
        // Addresses and routes come after the links have moved, because a link loses its addresses
        // when it changes namespace. The route comes last, as it needs the link up; it covers
        // multicast, which would otherwise have no way out, there being no default route.
        if (!RunSteps({in + "link set lo up",
                       in + "addr add " + Address(side) + "/24 dev " + links[side],
                       in + "link set " + links[side] + " up",
                       in + "route add 224.0.0.0/4 dev " + links[side]},
                      why))
            return false;
    }
    return true;
}

// Needs a finished Make. Each side disturbs what it sends (doubled or late) and what it receives
// (dropped), so both directions suffer alike.
bool NamespacePair::Disturb(std::string& why) {
    std::string output;
    if (!CanMakeNamespaces(true, why)) return false;
    for (int side = 0; side < 2; ++side) {
        const std::string in = "ip netns exec " + names[side] + " ";
        // Traffic without a mark takes the fast class 1:10 by default; the nft rule below moves a
        // datagram to 1:20 by setting its priority. At 8 kbit, 1000 bytes a second, a 100 byte
        // packet takes about a tenth of a second.
        const std::string& link = links[side];
        // Held-back datagrams wait in a slow class of their own, at most four
        // at a time, so they arrive behind the ones sent after them.
        if (!RunSteps({in + "tc qdisc add dev " + link + " root handle 1: htb default 10",
                       in + "tc class add dev " + link + " parent 1: classid 1:10 htb rate 1gbit",
                       in + "tc class add dev " + link +
                           " parent 1: classid 1:20 htb rate 8kbit ceil 8kbit burst 1b cburst 1b",
                       in + "tc qdisc add dev " + link + " parent 1:20 handle 20: pfifo limit 4"},
                      why))
            return false;
        // The random number runs from 0 to 99: 0 to 6 sends a copy as well (7 in 100), 7 to 13
        // goes to the slow class (7 in 100), and 14 to 99 passes untouched. On arrival another
        // draw below 7 drops the datagram. Each case has a counter, which Disturbances reads.
        const std::string rules =
            "table ip vesk_disturb {\n"
            "  chain out {\n"
            "    type filter hook postrouting priority 0; policy accept;\n"
            "    udp dport 4567 numgen random mod 100 vmap { 0-6 : jump twice, 7-13 : jump late }\n"
            "  }\n"
            "  chain twice { counter; dup to " +
            std::string(Address(1 - side)) + " device \"" + link +
            "\"; }\n"
            "  chain late { counter; meta priority set \"1:20\"; }\n"
            "  chain in {\n"
            "    type filter hook prerouting priority 0; policy accept;\n"
            "    udp dport 4567 numgen random mod 100 < 7 counter drop\n"
            "  }\n"
            "}\n";
        // The rules hold quotes and line breaks, so they go through a file instead of the command
        // line. The unnamed stream closes at the end of its statement, so the file is complete
        // before nft reads it.
        const std::string file = "/tmp/vesk-disturb-" + names[side] + ".nft";
        std::ofstream(file) << rules;
        const bool loaded = Run(in + "nft -f " + file, &output);
        std::remove(file.c_str());
        if (!loaded) {
            why = "nft rules refused: " + output;
            return false;
        }
    }
    return true;
}

// Adds up one chain's counter over both sides. A side whose chain cannot be listed adds nothing,
// so before Disturb the total is 0.
int NamespacePair::Disturbances(const char* chain) {
    int total = 0;
    for (const std::string& name : names) {
        std::string rules;
        if (!Run("ip netns exec " + name + " nft list chain ip vesk_disturb " + chain, &rules))
            continue;
        // The text searched for is 16 characters long, and atoi stops at the first non-digit:
        // "counter packets 12 bytes 840" adds 12. Only the first counter in the chain is read.
        const size_t at = rules.find("counter packets ");
        if (at != std::string::npos) total += std::atoi(rules.c_str() + at + 16);
    }
    return total;
}

// Deleting a namespace takes its links, queues and rules along. A process still running inside
// would keep it alive without its name, so processes should end before this.
NamespacePair::~NamespacePair() {
    if (!made) return;
    for (const std::string& name : names)
        if (!name.empty()) Run("ip netns del " + name);
}

// True means only that the fork worked. If the child cannot set itself up it ends with 126, and
// with 127 if ip cannot be run, which Wait then returns.
bool NamespacedProcess::Start(const std::string& ns, const std::string& folder,
                              const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {"ip", "netns", "exec", ns};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // argv points into the strings of `words`, so that vector must not change from here until the
    // exec.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string output = folder + "/output.txt";
    pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // Opened before the change of folder, so a relative `folder` still means the one seen from
        // the test's own place.
        const int file = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (chdir(folder.c_str()) != 0 || file < 0) _exit(126);
        dup2(file, 1);
        dup2(file, 2);
        // ip netns exec turns into the program instead of starting it as a child, so pid is the
        // program's own and Kill reaches it.
        execvp("ip", argv.data());
        // _exit, not exit: the child must not run the test binary's exit handlers, one of which
        // removes the scratch data folder.
        _exit(127);
    }
    return true;
}

// Also collects the exit status when the process has ended. pid then becomes -1, so it is not
// waited for twice, and Wait reads the status kept here.
bool NamespacedProcess::Running() {
    if (pid <= 0) return false;
    if (waitpid(pid, &status, WNOHANG) == 0) return true;
    pid = -1;
    return false;
}

// -1 stands for both running out of time and ending by a signal. After a time-out the process
// still runs, until Kill or the destructor ends it.
int NamespacedProcess::Wait(double seconds) {
    const double end = Now() + seconds;
    while (Running()) {
        if (Now() > end) return -1;
        Nap();
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void NamespacedProcess::Kill() {
    // This guard matters: kill with -1 would signal every process the caller may reach, and with 0
    // its whole process group.
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    pid = -1;
}

NamespacedProcess::~NamespacedProcess() {
    Kill();
}

// Splits each line at its first space: "120 joined the game" gives 120 and "joined the game". A
// line without a space is skipped, and a file that does not exist yet gives no lines, so polling
// may begin before the program writes.
std::vector<MatchLine> ReadMatchLog(const std::string& path) {
    std::vector<MatchLine> lines;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        const size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        lines.push_back({std::atoi(line.substr(0, space).c_str()), line.substr(space + 1)});
    }
    return lines;
}

// `start` is compared with the text after the number, so it must not include the number; an empty
// one counts every line.
int CountLines(const std::string& path, const std::string& start) {
    int count = 0;
    for (const MatchLine& line : ReadMatchLog(path))
        if (line.text.compare(0, start.size(), start) == 0) ++count;
    return count;
}

bool WaitForLine(const std::string& path, const std::string& start, int count, double seconds,
                 NamespacedProcess* alive) {
    const double end = Now() + seconds;
    for (;;) {
        if (CountLines(path, start) >= count) return true;
        // Counted once more before giving up: the line may have been written between the count
        // above and the end of the time or of the process.
        if (Now() > end || (alive && !alive->Running())) return CountLines(path, start) >= count;
        Nap();
    }
}

bool HomeNetwork::Run(const std::string& command, std::string* output) {
    return RunCommand(command, output);
}

bool HomeNetwork::Steps(const std::vector<std::string>& steps, std::string& why) {
    return RunSteps(steps, why);
}

// Builds a home behind a router, with the joiner and the spoofer sharing the router's outer side.
// StartUpnp and ForwardByHand can then open ways in.
bool HomeNetwork::Make(std::string& why) {
    if (!CanMakeNamespaces(true, why)) return false;
    std::string output;
    const std::string id = std::to_string(getpid());
    const char* suffixes[4] = {"home", "router", "internet", "spoofer"};
    for (int i = 0; i < 4; ++i) names[i] = "vesk-" + id + "-" + suffixes[i];
    folder = "/tmp/vesk-router-" + id;
    if (!Run("ip netns add " + names[kHome], &output)) {
        why = "ip netns add failed: " + output;
        return false;
    }
    made = true;
    Run("mkdir -p " + folder);
    // Links: home - router inside, and the router's outside a bridge with
    // the joiner and the spoofer on it.
    const std::string home = "vk" + id + "h", lan = "vk" + id + "l", wan = "vk" + id + "w",
                      net = "vk" + id + "i", wanSpoof = "vk" + id + "v", spoof = "vk" + id + "s";
    const std::string inHome = "ip -n " + names[kHome] + " ",
                      inRouter = "ip -n " + names[kRouter] + " ",
                      inNet = "ip -n " + names[kInternet] + " ",
                      inSpoof = "ip -n " + names[kSpoofer] + " ";
    const std::string bridge = "vk" + id + "b";
    // The spoofer has the joiner's address, so its ARP is off: two machines answering for one
    // address on the same bridge would confuse the router. The home gets a default route through
    // the router, while the joiner gets none back.
    if (!Steps({"ip netns add " + names[kRouter],
                "ip netns add " + names[kInternet],
                "ip netns add " + names[kSpoofer],
                "ip link add " + home + " netns " + names[kHome] + " type veth peer name " + lan +
                    " netns " + names[kRouter],
                "ip link add " + net + " netns " + names[kInternet] + " type veth peer name " +
                    wan + " netns " + names[kRouter],
                "ip link add " + spoof + " netns " + names[kSpoofer] + " type veth peer name " +
                    wanSpoof + " netns " + names[kRouter],
                inRouter + "link add " + bridge + " type bridge",
                inRouter + "link set " + wan + " master " + bridge,
                inRouter + "link set " + wanSpoof + " master " + bridge,
                inHome + "link set lo up",
                inRouter + "link set lo up",
                inNet + "link set lo up",
                inSpoof + "link set lo up",
                inHome + "addr add " + kHostAddress + "/24 dev " + home,
                inHome + "link set " + home + " up",
                inHome + "route add default via 192.168.77.1",
                inRouter + "addr add 192.168.77.1/24 dev " + lan,
                inRouter + "addr add " + kRouterOutside + "/24 dev " + bridge,
                inRouter + "link set " + lan + " up",
                inRouter + "link set " + wan + " up",
                inRouter + "link set " + wanSpoof + " up",
                inRouter + "link set " + bridge + " up",
                inNet + "addr add " + kJoinerAddress + "/24 dev " + net,
                inNet + "link set " + net + " up",
                inSpoof + "link set " + spoof + " arp off",
                inSpoof + "addr add " + kJoinerAddress + "/24 dev " + spoof,
                inSpoof + "link set " + spoof + " up",
                "ip netns exec " + names[kRouter] + " sysctl -qw net.ipv4.ip_forward=1"},
               why))
        return false;
    // The spoofer answers no ARP, so it must know the router's outside by
    // hand.
    std::string mac;
    // Read only after the ports have joined, because a bridge without a fixed address of its own
    // takes one from its ports.
    if (!Run(inRouter + "-br link show " + bridge, &mac)) {
        why = "no bridge address: " + mac;
        return false;
    }
    std::istringstream words(mac);
    std::string word, address;
    // A hardware address is six pairs of digits with five colons, 17 characters, which tells it
    // from the link's name, state and flags.
    while (words >> word)
        if (word.size() == 17 && word[2] == ':') address = word;
    if (!Steps({inSpoof + "neigh add " + kRouterOutside + " lladdr " + address + " dev " + spoof},
               why))
        return false;
    // The tables and chains miniupnpd fills (the package's own set-up script
    // reads a file it does not ship), and the masquerade of the home side.
    const std::string rules = "table inet filter {\n"
                              "  chain forward { type filter hook forward priority 0; policy "
                              "accept; jump miniupnpd; }\n"
                              "  chain miniupnpd { }\n"
                              "  chain prerouting { type nat hook prerouting priority -100; "
                              "policy accept; jump prerouting_miniupnpd; }\n"
                              "  chain postrouting { type nat hook postrouting priority 100; "
                              "policy accept; jump postrouting_miniupnpd; oifname \"" +
                              bridge +
                              "\" masquerade; }\n"
                              "  chain prerouting_miniupnpd { }\n"
                              "  chain postrouting_miniupnpd { }\n"
                              "}\n";
    // In these chains the jump stands before the masquerade, so rules miniupnpd adds are tried
    // first.
    std::ofstream(folder + "/router.nft") << rules;
    if (!Steps({"ip netns exec " + names[kRouter] + " nft -f " + folder + "/router.nft"}, why))
        return false;
    // Set only once everything stands; the later methods write these link names into their rules
    // and settings.
    outside = bridge;
    inside = lan;
    return true;
}

// Needs a finished Make. Returns once the daemon's log says it is listening, within about ten
// seconds; otherwise `why` carries the log. After a time-out the daemon is left to the destructor.
bool HomeNetwork::StartUpnp(std::string& why) {
    std::string output;
    if (!Run("command -v miniupnpd", &output)) {
        why = "no miniupnpd: " + output;
        return false;
    }
    std::ofstream(folder + "/miniupnpd.conf")
        << "ext_ifname=" << outside << "\nlistening_ip=" << inside
        << "\nhttp_port=0\nenable_natpmp=no\nenable_upnp=yes\nsecure_mode=yes\n"
           "system_uptime=yes\nuuid=3f6c2b8e-56b1-4e0a-9f1d-7a1e2c3d4b5f\n"
           "allow 1024-65535 192.168.77.0/24 1024-65535\ndeny 0-65535 0.0.0.0/0 0-65535\n";
    const std::string log = folder + "/miniupnpd.log";
    upnp = fork();
    if (upnp < 0) {
        why = "fork failed";
        return false;
    }
    if (upnp == 0) {
        const int file = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (file < 0) _exit(126);
        dup2(file, 1);
        dup2(file, 2);
        const std::string conf = folder + "/miniupnpd.conf", pid = folder + "/miniupnpd.pid";
        // With -d the daemon stays in the foreground, so `upnp` remains its process id for the
        // checks below and for the destructor.
        execlp("ip", "ip", "netns", "exec", names[kRouter].c_str(), "miniupnpd", "-d", "-f",
               conf.c_str(), "-P", pid.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    const double end = Now() + 10.0;
    while (Now() < end) {
        if (FileText(log).find("HTTP listening on port") != std::string::npos) return true;
        // The daemon has ended and been collected here; -1 keeps the destructor from signalling an
        // id that may belong to another process by then.
        if (waitpid(upnp, nullptr, WNOHANG) == upnp) {
            upnp = -1;
            break;
        }
        Nap();
    }
    why = "miniupnpd did not start: " + FileText(log);
    return false;
}

// Priority -150 runs before the prerouting chain at -100, so this rule is tried ahead of those
// from miniupnpd. It names no target port, so the datagram keeps the one it came to. The table is
// separate and leaves the others as they are.
bool HomeNetwork::ForwardByHand(uint16_t port, std::string& why) {
    const std::string rules = "table ip vesk_by_hand {\n"
                              "  chain prerouting { type nat hook prerouting priority -150; "
                              "policy accept; iifname \"" +
                              outside + "\" udp dport " + std::to_string(port) + " dnat to " +
                              kHostAddress + "; }\n}\n";
    std::ofstream(folder + "/by_hand.nft") << rules;
    return Steps({"ip netns exec " + names[kRouter] + " nft -f " + folder + "/by_hand.nft"}, why);
}

// When the listing fails, the text holds nft's message instead of rules.
std::string HomeNetwork::RouterRules() {
    std::string rules;
    Run("ip netns exec " + names[kRouter] + " nft list ruleset", &rules);
    return rules;
}

// True means the datagram was handed to the system, not that it arrived. Bad addresses are refused
// before the fork, and any failure in the child (exit codes 2, 3 and 4 by step) comes back as
// false.
bool HomeNetwork::SendFrom(Place place, const char* from, uint16_t fromPort, const char* to,
                           uint16_t port, const std::vector<uint8_t>& bytes) {
    uint32_t source = 0, target = 0;
    if (!ParseIpv4(from, source) || !ParseIpv4(to, target)) return false;
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        // Into the namespace in a process of its own: the test's stays where it is.
        const int netns = open(("/run/netns/" + names[place]).c_str(), O_RDONLY);
        if (netns < 0 || setns(netns, CLONE_NEWNET) != 0) _exit(2);
        const int socket = OpenUdpSocket();
        if (socket == kNoSocket || !BindUdpSocket(socket, fromPort)) _exit(3);
        _exit(SendDatagram(socket, {target, port}, bytes.data(), bytes.size()) ? 0 : 4);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

HomeNetwork::~HomeNetwork() {
    // The daemon goes first, for a running process would keep the router's namespace alive after
    // its name is deleted. SIGTERM lets it shut down by itself, and the wait has no time limit.
    if (upnp > 0) {
        kill(upnp, SIGTERM);
        waitpid(upnp, nullptr, 0);
    }
    if (!made) return;
    for (const std::string& name : names)
        if (!name.empty()) Run("ip netns del " + name);
    Run("rm -rf " + folder);
}
