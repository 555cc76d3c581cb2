// Network duels between two real game processes on two machines of their
// own: network namespaces joined by a veth pair, made by the test (it needs
// root, and skips saying so without). On the LAN the machines find each
// other by multicast; over the "internet" each sends to the address in its
// config.cfg. Each run is made again with a fifth of the datagrams dropped,
// sent twice or held back behind later ones.
//
// The host waits; a joiner walks, casts and quits from the main menu, and
// the host's view of its wizard must end where the joiner's wizard stood.
// A second joiner connects to the same host and is killed; the host must
// give up on it ten seconds of its game's clock after it last heard from it.
// Every frame of these runs lasts four hundredths of a second, so ten seconds
// are 250 frames. Each machine records its duel, and its replay played back
// gives its own log again: the joiner's whole, as it quit; the host's up to
// the last second before it was killed.
#include "platform/replay_files.h"
#include "support/data_home.h"
#include "support/harness_run.h"
#include "support/net_namespaces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Real seconds a wait may take on a loaded machine before the run fails.
constexpr double kPatience = 240.0;
constexpr int kStep = 4;                     // centiseconds a frame
constexpr int kSilenceFrames = 1000 / kStep; // ten seconds of the game's clock
constexpr int kWalkStart = 150, kWalkEnd = 250, kCastFrame = 300, kQuitFrame = 420;

enum Key { kEscape = 1, kReturn = 28, kNumpad1 = 79, kUp = 200 };

struct Network {
    const char* name;
    bool lan;
    bool disturbed;
};

// A wizard's place as a connected or disconnected line gives it:
// "disconnected X0 Y0 Z0 X1 Y1 Z1".
struct Place {
    float x = 0, y = 0, z = 0;
};
bool PlaceOf(const std::string& line, int side, Place& place) {
    std::istringstream in(line);
    std::string word;
    Place wizards[2];
    in >> word >> wizards[0].x >> wizards[0].y >> wizards[0].z >> wizards[1].x >> wizards[1].y >>
        wizards[1].z;
    place = wizards[side];
    return bool(in);
}
// How long the peer had been silent, as a disconnected line ends: "silent S".
bool SilenceOf(const std::string& line, double& seconds) {
    const size_t at = line.find(" silent ");
    if (at == std::string::npos) return false;
    seconds = std::atof(line.c_str() + at + 8);
    return true;
}
float Distance(const Place& a, const Place& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

const MatchLine* Nth(const std::vector<MatchLine>& lines, const std::string& start, int n) {
    for (const MatchLine& line : lines)
        if (line.text.compare(0, start.size(), start) == 0 && n-- == 0) return &line;
    return nullptr;
}

// What the drop lines of a game's log (vesk: network: ... datagrams
// dropped: ...) say it dropped for `reason`, at most.
int MostDropped(const std::string& log, const std::string& reason) {
    int most = 0;
    for (size_t at = log.find(" " + reason); at != std::string::npos;
         at = log.find(" " + reason, at + 1)) {
        size_t start = log.rfind(' ', at - 1);
        most = std::max(most, std::atoi(log.c_str() + start + 1));
    }
    return most;
}

std::string Contents(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class NetworkDuel : public ::testing::TestWithParam<Network> {
protected:
    void SetUp() override {
        std::string why;
        if (!pair.Make(why))
            GTEST_SKIP() << "two network namespaces cannot be made here, so no network duel "
                            "runs: "
                         << why;
        if (GetParam().disturbed && !pair.Disturb(why))
            GTEST_SKIP() << "the datagrams cannot be disturbed here: " << why;
    }

    // A machine's folder: its config.cfg names the other machine.
    std::string Folder(const std::string& name, int side) {
        const std::string folder = ScratchPath(name);
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/config.cfg")
            << "serverip=\"" << NamespacePair::Address(1 - side) << "\"\n";
        return folder;
    }

    bool Start(NamespacedProcess& process, const std::string& name, int side,
               const std::vector<std::string>& events) {
        const std::string folder = Folder(name, side);
        const std::string role = side == 0 ? "host" : "join";
        // Nothing here looks at the pictures: drawn small, they cost little.
        std::vector<std::string> arguments = {
            VESK_HARNESS,    "--start", role,     "--match-log",         folder + "/match.log",
            "--frames",      "100000",  "--step", std::to_string(kStep), "--event",
            "0 resize 64 48"};
        if (GetParam().lan) arguments.push_back("--lan");
        for (const std::string& event : events) {
            arguments.push_back("--event");
            arguments.push_back(event);
        }
        // Each machine's replays in its own folder.
        const ScopedDataHome home(folder + "/data");
        return process.Start(pair.Name(side), folder, arguments);
    }

    // The machine's replay played back: its log's lines, which must be the
    // machine's own from the start, all of them when `whole`.
    void ExpectReplayGivesTheLog(const std::string& name, bool whole) {
        SCOPED_TRACE(name);
        const std::string folder = ScratchPath(name);
        const ScopedDataHome home(folder + "/data");
        const std::vector<std::string> replays = ListReplays(ReplayFolder(false));
        ASSERT_EQ(replays.size(), 1u);
        const std::vector<MatchLine> live = ReadMatchLog(Log(name));
        ASSERT_FALSE(live.empty());
        const std::string played = folder + "/replayed.log";
        RunHarnessIn(folder, "--replay " + replays[0] + " --frames " +
                                 std::to_string(live.back().frame + 2) +
                                 " --event '0 resize 64 48' --match-log " + played +
                                 " > replay-output.txt");
        const std::vector<MatchLine> again = ReadMatchLog(played);
        const std::string both = "recorded:\n" + Contents(Log(name)) + "played back:\n" +
                                 Contents(played) + Contents(folder + "/replay-output.txt");
        ASSERT_LE(again.size(), live.size()) << both;
        for (size_t i = 0; i < again.size(); ++i) {
            ASSERT_EQ(again[i].frame, live[i].frame) << i << "\n" << both;
            ASSERT_EQ(again[i].text, live[i].text) << i << "\n" << both;
        }
        if (whole) {
            EXPECT_EQ(again.size(), live.size()) << both;
        } else {
            // At most a second of the game's clock lost, and the leave long before.
            ASSERT_FALSE(again.empty());
            EXPECT_GE(again.back().frame, Nth(live, "disconnected", 0)->frame);
        }
    }

    std::string Log(const std::string& name) { return ScratchPath(name) + "/match.log"; }
    std::string Output(const std::string& name) {
        return Contents(ScratchPath(name) + "/output.txt");
    }

    NamespacePair pair;
};

// Walks for four seconds, stands, casts a fireball at the ground ahead, and
// quits from the main menu (Escape, up to QUIT, Enter).
std::vector<std::string> WalkCastAndQuit() {
    auto at = [](int frame, const std::string& what) { return std::to_string(frame) + " " + what; };
    return {
        at(kWalkStart, "keydown " + std::to_string(kUp)),
        at(kWalkEnd, "keyup " + std::to_string(kUp)),
        // From the flood, which takes half a minute to charge, back to the
        // fireball, which is ready in an eighth of a second.
        at(kCastFrame - 4, "keydown " + std::to_string(kNumpad1)),
        at(kCastFrame - 3, "keyup " + std::to_string(kNumpad1)),
        at(kCastFrame - 2, "move 320 330"),
        at(kCastFrame, "down left"),
        at(kCastFrame + 1, "up left"),
        at(kQuitFrame, "keydown " + std::to_string(kEscape)),
        at(kQuitFrame + 1, "keyup " + std::to_string(kEscape)),
        at(kQuitFrame + 3, "keydown " + std::to_string(kUp)),
        at(kQuitFrame + 4, "keyup " + std::to_string(kUp)),
        at(kQuitFrame + 6, "keydown " + std::to_string(kReturn)),
    };
}

} // namespace

TEST_P(NetworkDuel, PlayersFindEachOtherFollowEachOtherAndNoticeWhenOneGoes) {
    NamespacedProcess host, walker, second;
    ASSERT_TRUE(Start(host, "host", 0, {}));
    ASSERT_TRUE(WaitForLine(Log("host"), "start", 1, kPatience, &host)) << Output("host");

    // The first joiner: connected before its walk begins, then quits.
    ASSERT_TRUE(Start(walker, "walker", 1, WalkCastAndQuit()));
    ASSERT_TRUE(WaitForLine(Log("host"), "connected", 1, kPatience, &host)) << Output("host");
    EXPECT_EQ(walker.Wait(kPatience), 0) << Output("walker");
    ASSERT_TRUE(WaitForLine(Log("host"), "disconnected", 1, kPatience, &host)) << Output("host");

    const std::vector<MatchLine> walked = ReadMatchLog(Log("walker"));
    const MatchLine* connected = Nth(walked, "connected", 0);
    const MatchLine* left = Nth(walked, "disconnected", 0);
    ASSERT_TRUE(connected && left) << Output("walker");
    EXPECT_LT(connected->frame, kWalkStart) << "the joiner connected late";
    Place start, stood, seen;
    ASSERT_TRUE(PlaceOf(connected->text, 1, start));
    ASSERT_TRUE(PlaceOf(left->text, 1, stood));
    EXPECT_GT(Distance(start, stood), 5.0f) << "the joiner's wizard did not walk";
    const std::vector<MatchLine> hosted = ReadMatchLog(Log("host"));
    const MatchLine* heardLeave = Nth(hosted, "disconnected", 0);
    ASSERT_TRUE(PlaceOf(heardLeave->text, 1, seen));
    // The host heard the joiner leave, and did not wait out its silence; on
    // a disturbed network the one leave message may be lost on the way.
    double silent = -1;
    ASSERT_TRUE(SilenceOf(heardLeave->text, silent)) << heardLeave->text;
    if (!GetParam().disturbed) {
        EXPECT_LT(silent, 1.0) << heardLeave->text;
    }
    EXPECT_LT(Distance(seen, stood), 1.5f) << "the host saw the joiner's wizard elsewhere";
    // The cast made on the joiner's machine, and the same cast replayed here.
    // A cast travels in one record only, so a disturbed network may lose it.
    EXPECT_EQ(CountLines(Log("walker"), "cast 1 2"), 1) << Output("walker");
    if (!GetParam().disturbed) {
        EXPECT_EQ(CountLines(Log("host"), "cast 1 2"), 1) << Output("host");
    }

    // A new joiner finds the host waiting again, and is killed.
    ASSERT_TRUE(Start(second, "second", 1, {}));
    ASSERT_TRUE(WaitForLine(Log("host"), "connected", 2, kPatience, &host)) << Output("host");
    second.Kill();
    ASSERT_TRUE(WaitForLine(Log("host"), "disconnected", 2, kPatience, &host)) << Output("host");
    const std::vector<MatchLine> after = ReadMatchLog(Log("host"));
    const MatchLine* lost = Nth(after, "disconnected", 1);
    // Never sooner than ten seconds after the connection...
    EXPECT_GE(lost->frame - Nth(after, "connected", 1)->frame, kSilenceFrames - 1);
    // ...and ten seconds of the host's clock after the last datagram it
    // heard from the joiner. Counted from the kill instead, the wait would
    // take in however many frames the host ran before the kill came.
    double unheard = -1;
    ASSERT_TRUE(SilenceOf(lost->text, unheard)) << lost->text;
    // To within a frame: the frames' steps summed may reach ten seconds one
    // frame late.
    EXPECT_NEAR(unheard, kSilenceFrames * kStep / 100.0, 1.5 * kStep / 100.0) << lost->text;
    EXPECT_TRUE(host.Running()) << Output("host");
    host.Kill();
    ExpectReplayGivesTheLog("walker", true);
    ExpectReplayGivesTheLog("host", false);
    // A real peer's records are never taken for bad ones, nor its datagrams
    // for a stranger's or of a wrong size, however the network mangles them.
    for (const char* reason : {"bad records", "from strangers", "of a wrong size"})
        EXPECT_EQ(MostDropped(Output("host"), reason), 0) << reason << "\n" << Output("host");
    if (GetParam().disturbed) {
        for (const char* rule : {"twice", "late", "in"})
            EXPECT_GT(pair.Disturbances(rule), 0) << "no datagram went through the rule " << rule;
    }
}

INSTANTIATE_TEST_SUITE_P(Networks, NetworkDuel,
                         ::testing::Values(Network{"Lan", true, false},
                                           Network{"ConfiguredAddress", false, false},
                                           Network{"LanDisturbed", true, true},
                                           Network{"ConfiguredAddressDisturbed", false, true}),
                         [](const ::testing::TestParamInfo<Network>& info) {
                             return std::string(info.param.name);
                         });
