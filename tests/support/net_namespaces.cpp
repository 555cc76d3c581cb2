/*
 * Builds the test network by running ip, tc and nft as shell commands, and starts and watches
 * programs inside it. Make comes first, since Disturb and the process starts need its namespaces;
 * each setup step that fails stops the work and reports the command's own output.
 * NamespacedProcess forks the program and collects its exit status once, through Running or Kill.
 * The log functions read the whole file again on each poll, so they need no state between calls.
 */
#include "support/net_namespaces.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The monotonic clock keeps the deadlines below right when the system time is changed during a
// wait.
double Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void Nap() {
    usleep(50 * 1000);
}

} // namespace

// Reads the command's output to its end before pclose collects the status. True means a normal
// exit with code 0; output is filled in for a failing command too, so callers can put it into
// their reason.
bool NamespacePair::Run(const std::string& command, std::string* output) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return false;
    char buffer[256];
    std::string text;
    while (std::fgets(buffer, sizeof buffer, pipe)) text += buffer;
    const int status = pclose(pipe);
    if (output) *output = text;
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool NamespacePair::Make(std::string& why) {
    if (geteuid() != 0) {
        why = "making network namespaces needs root";
        return false;
    }
    std::string output;
    if (!Run("ip -V", &output)) {
        why = "no ip command (iproute2): " + output;
        return false;
    }
    // The process id keeps test processes running side by side apart. Link names are kept shorter
    // than namespace names because Linux allows an interface name 15 characters: process 4194304
    // gives vk4194304a, which is 10.
    const std::string id = std::to_string(getpid());
    for (int side = 0; side < 2; ++side) {
        names[side] = "vesk-" + id + (side == 0 ? "-a" : "-b");
        links[side] = "vk" + id + (side == 0 ? "a" : "b");
    }
    if (!Run("ip netns add " + names[0], &output)) {
        why = "ip netns add failed: " + output;
        return false;
    }
    // Set as soon as one namespace exists, so the destructor also clears up after a later step
    // that fails.
    made = true;
    // The pair is created in the caller's namespace and each end is then moved into its own side,
    // so both namespaces must exist before the moves.
    const std::string steps[] = {
        "ip netns add " + names[1],
        "ip link add " + links[0] + " type veth peer name " + links[1],
        "ip link set " + links[0] + " netns " + names[0],
        "ip link set " + links[1] + " netns " + names[1],
    };
    for (const std::string& step : steps) {
        if (!Run(step, &output)) {
            why = step + " failed: " + output;
            return false;
        }
    }
    for (int side = 0; side < 2; ++side) {
        const std::string in = "ip -n " + names[side] + " ";
        const std::string sideSteps[] = {
            in + "link set lo up",
            in + "addr add " + Address(side) + "/24 dev " + links[side],
            in + "link set " + links[side] + " up",
            in + "route add 224.0.0.0/4 dev " + links[side],
        };
        for (const std::string& step : sideSteps) {
            if (!Run(step, &output)) {
                why = step + " failed: " + output;
                return false;
            }
        }
    }
    return true;
}

bool NamespacePair::Disturb(std::string& why) {
    std::string output;
    if (!Run("nft --version", &output)) {
        why = "no nft command (nftables): " + output;
        return false;
    }
    for (int side = 0; side < 2; ++side) {
        const std::string in = "ip netns exec " + names[side] + " ";
        const std::string& link = links[side];
        // Held-back datagrams wait in a slow class of their own, at most four
        // at a time, so they arrive behind the ones sent after them.
        const std::string steps[] = {
            in + "tc qdisc add dev " + link + " root handle 1: htb default 10",
            in + "tc class add dev " + link + " parent 1: classid 1:10 htb rate 1gbit",
            in + "tc class add dev " + link +
                " parent 1: classid 1:20 htb rate 8kbit ceil 8kbit burst 1b cburst 1b",
            in + "tc qdisc add dev " + link + " parent 1:20 handle 20: pfifo limit 4",
        };
        for (const std::string& step : steps) {
            if (!Run(step, &output)) {
                why = step + " failed: " + output;
                return false;
            }
        }
        // numgen draws 0 to 99 for each datagram to the port: on the way out 0-6 jumps to twice,
        // 7-13 to late, and 14-99 passes untouched. The priority 1:20 set in late selects the slow
        // class made above, and dup sends its copy to the other side's address. Arriving datagrams
        // get a draw of their own in the chain in.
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
        const std::string file = "/tmp/vesk-disturb-" + names[side] + ".nft";
        // The temporary stream closes at the end of this statement, so the rules are on disk
        // before nft reads them.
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

int NamespacePair::Disturbances(const char* chain) {
    int total = 0;
    for (const std::string& name : names) {
        std::string rules;
        if (!Run("ip netns exec " + name + " nft list chain ip vesk_disturb " + chain, &rules))
            continue;
        const size_t at = rules.find("counter packets ");
        // The text searched for is 16 characters long, so atoi starts at the number and stops at
        // the space after it: "counter packets 12 bytes 340" adds 12. A namespace whose chain
        // cannot be listed adds nothing.
        if (at != std::string::npos) total += std::atoi(rules.c_str() + at + 16);
    }
    return total;
}

NamespacePair::~NamespacePair() {
    if (!made) return;
    // Deleting a namespace takes its end of the veth pair along, and the other end goes with it,
    // so the links need no removal of their own.
    for (const std::string& name : names)
        if (!name.empty()) Run("ip netns del " + name);
}

bool NamespacedProcess::Start(const std::string& ns, const std::string& folder,
                              const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {"ip", "netns", "exec", ns};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers lead into words, which must not change from here until execvp.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string output = folder + "/output.txt";
    pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        // Opened before chdir, so a relative folder is resolved from the same directory for both
        // calls.
        const int file = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (chdir(folder.c_str()) != 0 || file < 0) _exit(126);
        dup2(file, 1);
        dup2(file, 2);
        execvp("ip", argv.data());
        // True from Start means that the fork worked. A child that cannot enter its folder or open
        // its output exits with 126, and one that cannot run ip exits with 127, which Wait then
        // returns.
        _exit(127);
    }
    return true;
}

bool NamespacedProcess::Running() {
    if (pid <= 0) return false;
    // Zero means still running. Otherwise the child has been collected and its status kept for
    // Wait; clearing pid stops a later call from waiting for or killing an unrelated process.
    if (waitpid(pid, &status, WNOHANG) == 0) return true;
    pid = -1;
    return false;
}

int NamespacedProcess::Wait(double seconds) {
    const double end = Now() + seconds;
    while (Running()) {
        // Running out of time leaves the process running; Kill or the destructor ends it.
        if (Now() > end) return -1;
        Nap();
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void NamespacedProcess::Kill() {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    // Waits for the killed child so that it does not stay behind as a zombie.
    waitpid(pid, &status, 0);
    pid = -1;
}

NamespacedProcess::~NamespacedProcess() {
    Kill();
}

std::vector<MatchLine> ReadMatchLog(const std::string& path) {
    std::vector<MatchLine> lines;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        const size_t space = line.find(' ');
        // "123 connected" becomes frame 123 and text "connected"; a line without a space is
        // skipped. A file that cannot be opened gives an empty list, so polling may begin before
        // the log exists.
        if (space == std::string::npos) continue;
        lines.push_back({std::atoi(line.substr(0, space).c_str()), line.substr(space + 1)});
    }
    return lines;
}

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
        // Counts once more, because the program may have written its last lines between the count
        // above and the check that found it ended.
        if (Now() > end || (alive && !alive->Running())) return CountLines(path, start) >= count;
        Nap();
    }
}
