// A host at home behind a router, a joiner out on the internet: network
// namespaces the test makes (it needs root, and skips saying so without),
// the router running Debian's miniupnpd or forwarding nothing unless told
// by hand, and a third party on the router's outside that forges the
// joiner's records. The host's game asks the router for the port itself,
// and gives it back when it ends, by its own end or by SIGTERM.
#include "net/game_client.h"
#include "net/player_update.h"
#include "support/harness_run.h"
#include "support/net_namespaces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Real seconds, handed whole to each wait, so a test with several waits may take several times
// this long before it fails.
constexpr double kPatience = 120.0;
// At 4 centiseconds a frame, 25 frames make a second of the game's clock: the walk from frame 150
// to frame 250 lasts 100 frames, or four seconds.
constexpr int kStep = 4; // centiseconds a frame
// The network check's exit status, as vesk --help gives it to scripts.
enum CheckBits { kPortTaken = 1, kNoMulticast = 2, kNoUpnpRouter = 4, kAddressUnanswered = 8 };
// Key numbers as the harness takes them in its keydown and keyup events.
enum Key { kEscape = 1, kReturn = 28, kUp = 200 };

// Matched word for word in the host's output. Waiting for it also puts the tests in step with the
// host: the router's rules are read, and joiners started, only after it has appeared.
const std::string kForwarded =
    "the router forwards UDP port 4567 here: give your opponent 81.2.69.1";
const std::string kAdvice = "no router answered UPnP: to be reached from the internet, forward "
                            "UDP port 4567 to this machine on your router";

// A file that cannot be opened reads as empty text, so a caller may poll for output that its
// process has not written yet.
std::string Contents(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Reads the whole file again twenty times a second until the text appears, the process ends or the
// time is up. Only the sleeps are counted, so the real wait can be somewhat longer than `seconds`.
bool WaitForText(const std::string& path, const std::string& text, double seconds,
                 NamespacedProcess& alive) {
    for (double waited = 0; waited < seconds; waited += 0.05) {
        if (Contents(path).find(text) != std::string::npos) return true;
        if (!alive.Running()) break;
        usleep(50 * 1000);
    }
    // One more look after the loop: the process may have written the text and ended between the
    // last read and the check that it was running.
    return Contents(path).find(text) != std::string::npos;
}

// "connected X0 Y0 Z0 X1 Y1 Z1": the joiner's wizard, side 1.
bool JoinerPlace(const std::string& line, float place[3]) {
    // The host's three numbers are read only to get past them. Whatever follows the sixth number
    // is ignored, and a line with fewer than six gives false.
    std::istringstream in(line);
    std::string word;
    float host[3];
    in >> word >> host[0] >> host[1] >> host[2] >> place[0] >> place[1] >> place[2];
    return bool(in);
}

// Finds each place where the reason follows a space and reads the number in front of it: in
// "dropped: 12 too far ahead" the search stops at the space before "too", steps back to the space
// before "12" and reads 12. The result is the largest such number, not their sum, and 0 when the
// reason does not occur.
int MostDropped(const std::string& log, const std::string& reason) {
    int most = 0;
    for (size_t at = log.find(" " + reason); at != std::string::npos;
         at = log.find(" " + reason, at + 1))
        most = std::max(most, std::atoi(log.c_str() + log.rfind(' ', at - 1) + 1));
    return most;
}

// Looks for the port and the machine's address anywhere in the rules' text, so it depends on how
// the rules are printed, not on which program added them.
bool ForwardsThePort(const std::string& rules) {
    return rules.find("dport 4567") != std::string::npos &&
           rules.find("192.168.77.2") != std::string::npos;
}

// Each test gets a fixture of its own, and so a new network in which nothing is forwarded until
// the test calls StartUpnp or ForwardByHand. The processes are locals of the test bodies, so they
// are destroyed before `net` is.
class HomeRouter : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        // A skip in SetUp also keeps the test's body from running, so the bodies can take the
        // network as made.
        if (!net.Make(why))
            GTEST_SKIP() << "a home network cannot be made here, so no duel crosses a router: "
                         << why;
    }

    // A machine's folder, with a config.cfg naming `address` unless it is empty.
    std::string Folder(const std::string& name, const std::string& address) {
        // The path follows from the name alone, which is how Log and OutputPath find the files
        // later. Processes in one test therefore need different names.
        const std::string folder = ScratchPath(name);
        std::filesystem::create_directories(folder);
        if (!address.empty())
            std::ofstream(folder + "/config.cfg") << "serverip=\"" << address << "\"\n";
        return folder;
    }

    // Starts the harness in one machine's namespace. The default of 100000 frames is 4000 seconds
    // of the game's clock, meant to outlast the test, so such a run ends by its events, by a
    // signal or with the test.
    bool Start(NamespacedProcess& process, HomeNetwork::Place place, const std::string& name,
               const std::string& role, const std::vector<std::string>& events,
               int frames = 100000) {
        // A joiner is given the router's outside address, as the host's own address lies behind
        // the router. A host gets no config.cfg from here.
        const std::string folder = Folder(name, role == "join" ? HomeNetwork::kRouterOutside : "");
        std::vector<std::string> arguments = {VESK_HARNESS,
                                              "--start",
                                              role,
                                              "--match-log",
                                              folder + "/match.log",
                                              "--frames",
                                              std::to_string(frames),
                                              "--step",
                                              std::to_string(kStep),
                                              "--event",
                                              "0 resize 64 48"};
        for (const std::string& event : events) {
            arguments.push_back("--event");
            arguments.push_back(event);
        }
        return process.Start(net.Name(place), folder, arguments);
    }

    // Must stay the same path that Start passes after --match-log.
    std::string Log(const std::string& name) { return ScratchPath(name) + "/match.log"; }
    std::string OutputPath(const std::string& name) { return ScratchPath(name) + "/output.txt"; }
    std::string Output(const std::string& name) { return Contents(OutputPath(name)); }

    HomeNetwork net;
};

// Walks for four seconds of its clock, stands, then quits from the main menu.
std::vector<std::string> WalkAndQuit() {
    // Frames count on the joiner's own clock. Between the end of the walk at 250 and Escape at 720
    // lie 470 frames, 18.8 seconds of standing still, which leaves time for the forged records to
    // arrive while the duel runs. The same Up key walks in the game and moves through the menu.
    auto at = [](int frame, const std::string& what) { return std::to_string(frame) + " " + what; };
    return {
        at(150, "keydown " + std::to_string(kUp)),     at(250, "keyup " + std::to_string(kUp)),
        at(720, "keydown " + std::to_string(kEscape)), at(721, "keyup " + std::to_string(kEscape)),
        at(723, "keydown " + std::to_string(kUp)),     at(724, "keyup " + std::to_string(kUp)),
        at(726, "keydown " + std::to_string(kReturn))};
}

} // namespace

// Runs one duel from the port's forwarding to its return. The forged records go in while the
// joiner is connected; then the two match logs are compared for where the joiner's wizard ended,
// and the host's output is searched for the drops.
TEST_F(HomeRouter, AJoinerReachesAHostThatAskedItsRouterAndForgedRecordsChangeNothing) {
    std::string why;
    if (!net.StartUpnp(why)) GTEST_SKIP() << "no UPnP router here: " << why;
    NamespacedProcess host, joiner;
    ASSERT_TRUE(Start(host, HomeNetwork::kHome, "host", "host", {}));
    ASSERT_TRUE(WaitForText(OutputPath("host"), kForwarded, kPatience, host)) << Output("host");
    EXPECT_TRUE(ForwardsThePort(net.RouterRules())) << net.RouterRules();

    ASSERT_TRUE(Start(joiner, HomeNetwork::kInternet, "joiner", "join", WalkAndQuit()));
    ASSERT_TRUE(WaitForLine(Log("host"), "connected", 1, kPatience, &host)) << Output("host");
    // Once the joiner's records flow, a third party with the joiner's
    // address forges a few, each far ahead of the joiner's own, with the
    // wizard somewhere else.
    usleep(500 * 1000);
    PlayerUpdate forged;
    forged.senderId = 1;
    forged.position = {300.0f, 80.0f, -300.0f};
    std::vector<uint8_t> bytes(kUpdateDatagramSize, 0);
    int sent = 0;
    // The numbers fall from 2147483647, the largest a signed 32-bit integer holds, to 5000000, so
    // the rule is tried close to that limit and well below it.
    for (uint32_t sequence : {0x7FFFFFFFu, 0x7FFFFF00u, 0x40000000u, 0x10000000u, 5000000u}) {
        forged.sequence = sequence;
        EncodePlayerUpdate(forged, bytes.data());
        // Sent from the third machine but bearing the joiner's address and port, to the router's
        // outside address, so the records take the same way in as the joiner's own. Only sends
        // that succeeded are counted, and one is enough for the test.
        if (net.SendFrom(HomeNetwork::kSpoofer, HomeNetwork::kJoinerAddress, kGamePort,
                         HomeNetwork::kRouterOutside, kGamePort, bytes))
            ++sent;
        usleep(100 * 1000);
    }
    // Had the joiner already quit, the records would have met a host with no duel going on, and
    // the checks below would prove nothing about one.
    EXPECT_TRUE(joiner.Running()) << "the joiner left before the forged records came";
    EXPECT_GT(sent, 0);
    EXPECT_EQ(joiner.Wait(kPatience), 0) << Output("joiner");
    ASSERT_TRUE(WaitForLine(Log("host"), "disconnected", 1, kPatience, &host)) << Output("host");

    // The host saw the joiner's wizard where the joiner left it.
    const std::vector<MatchLine> joined = ReadMatchLog(Log("joiner"));
    const std::vector<MatchLine> hosted = ReadMatchLog(Log("host"));
    float stood[3] = {}, seen[3] = {};
    for (const MatchLine& line : joined) {
        if (line.text.rfind("disconnected", 0) == 0) {
            ASSERT_TRUE(JoinerPlace(line.text, stood));
        }
    }
    for (const MatchLine& line : hosted) {
        if (line.text.rfind("disconnected", 0) == 0) {
            ASSERT_TRUE(JoinerPlace(line.text, seen));
        }
    }
    // Measured over x and z only; a difference in height does not count.
    const float apart = std::hypot(stood[0] - seen[0], stood[2] - seen[2]);
    EXPECT_LT(apart, 1.5f) << "the host saw the joiner's wizard elsewhere\n" << Output("host");
    // Keeps the comparison above meaningful: if the joiner had really stopped near the forged
    // place, x 300 and z -300, a host that believed the forgery would pass it too.
    EXPECT_GT(std::hypot(stood[0] - 300.0f, stood[2] + 300.0f), 50.0f);
    EXPECT_GT(MostDropped(Output("host"), "too far ahead"), 0) << Output("host");

    // Ended from outside, the host still gives the port back.
    ASSERT_TRUE(host.Running()) << Output("host");
    // The rules are read only after the process has ended, so the port must have been given back
    // by then.
    kill(host.Pid(), SIGTERM);
    EXPECT_EQ(host.Wait(kPatience), 0) << Output("host");
    EXPECT_FALSE(ForwardsThePort(net.RouterRules())) << net.RouterRules();
}

// The host is given 1000 frames, 40 seconds of the game's clock, and ends with no signal and no
// key pressed.
TEST_F(HomeRouter, AHostGivesThePortBackWhenItsRunEnds) {
    std::string why;
    if (!net.StartUpnp(why)) GTEST_SKIP() << "no UPnP router here: " << why;
    NamespacedProcess host;
    ASSERT_TRUE(Start(host, HomeNetwork::kHome, "host", "host", {}, 1000));
    ASSERT_TRUE(WaitForText(OutputPath("host"), kForwarded, kPatience, host)) << Output("host");
    // Read as soon as the sentence appears, while the host still runs. Without this, the last
    // check would also pass if the port had never been forwarded.
    const bool forwarded = ForwardsThePort(net.RouterRules());
    EXPECT_TRUE(forwarded) << net.RouterRules();
    EXPECT_EQ(host.Wait(kPatience), 0) << Output("host");
    EXPECT_FALSE(ForwardsThePort(net.RouterRules())) << net.RouterRules();
}

TEST_F(HomeRouter, WithoutUpnpTheHostSaysWhatToDoAndAPortForwardedByHandWorks) {
    std::string why;
    // StartUpnp is not called here, so nothing answers the host's question and it prints the
    // advice. The rule is in place before the host starts, and a failure to make it fails the test
    // instead of skipping it.
    ASSERT_TRUE(net.ForwardByHand(kGamePort, why)) << why;
    NamespacedProcess host, joiner;
    ASSERT_TRUE(Start(host, HomeNetwork::kHome, "host", "host", {}));
    ASSERT_TRUE(WaitForText(OutputPath("host"), kAdvice, kPatience, host)) << Output("host");
    ASSERT_TRUE(Start(joiner, HomeNetwork::kInternet, "joiner", "join", {}));
    EXPECT_TRUE(WaitForLine(Log("host"), "connected", 1, kPatience, &host)) << Output("host");
    EXPECT_TRUE(WaitForLine(Log("joiner"), "connected", 1, kPatience, &joiner)) << Output("joiner");
}

// --check-network in each place of the home network, before a game hosts
// and while one does: a sentence for each check, and the bits of the exit
// status for those that found a problem.
TEST_F(HomeRouter, TheNetworkCheckSaysWhatEachPlaceCanDo) {
    std::string why;
    if (!net.StartUpnp(why)) GTEST_SKIP() << "no UPnP router here: " << why;
    const std::string free = "UDP port 4567 is free for the game.";
    const std::string taken = "UDP port 4567 is taken by another program (WSAEADDRINUSE)";
    const std::string group = "The multicast group 234.5.6.7 can be joined";
    const std::string noGroup = "The multicast group 234.5.6.7 cannot be joined";
    const std::string router = "A UPnP router answered: its outside address is 81.2.69.1";
    const std::string noRouter = "No UPnP router answered: to host over the internet, forward";
    const std::string none = "No server address is configured";
    const std::string refused = "The server address 81.2.69.1 refused: nothing listens on UDP "
                                "port 4567 there";
    const std::string hosting = "The server address 81.2.69.1 answers: a game is hosting there.";
    // One run of the check and what it must give. `what` also names the run's folder, so it must
    // differ from row to row; `typed` comes last with a default so that most rows can leave it
    // out.
    struct Check {
        const char* what;
        HomeNetwork::Place place;
        const char* address;
        std::vector<std::string> sentences;
        int status;
        const char* typed = nullptr; // into the menu: in the player's settings
    };
    // An ASSERT that fails in here returns from the lambda only, so the remaining rows are still
    // run.
    auto run = [&](const Check& c) {
        const std::string folder = Folder(std::string("check-") + c.what, c.address);
        // The folder has to exist first, since opening a file for writing does not create it.
        // XDG_CONFIG_HOME below points the game here, so the settings of whoever runs the test
        // play no part.
        std::filesystem::create_directories(folder + "/config/vesk");
        if (c.typed)
            std::ofstream(folder + "/config/vesk/settings.cfg")
                << "server_address=" << c.typed << "\n";
        NamespacedProcess check;
        ASSERT_TRUE(check.Start(
            net.Name(c.place), folder,
            {"env", "XDG_CONFIG_HOME=" + folder + "/config", VESK_GAME, "--check-network"}));
        const int status = check.Wait(kPatience);
        const std::string said = Contents(folder + "/output.txt");
        // The whole status is compared, so a bit too many fails as well as one missing: the
        // internet row before hosting expects 2 + 4 + 8 = 14.
        EXPECT_EQ(status, c.status) << c.what << "\n" << said;
        for (const std::string& sentence : c.sentences)
            EXPECT_NE(said.find(sentence), std::string::npos) << c.what << ": " << sentence << "\n"
                                                              << said;
    };
    // With no address configured the check says so and sets no bit, which is why the home row
    // expects 0.
    const Check before[] = {
        {"home", HomeNetwork::kHome, "", {free, group, router, none}, 0},
        {"internet",
         HomeNetwork::kInternet,
         HomeNetwork::kRouterOutside,
         {free, noGroup, noRouter, refused},
         kNoMulticast | kNoUpnpRouter | kAddressUnanswered},
        // The router itself: no route for multicast, and no router above it.
        {"router",
         HomeNetwork::kRouter,
         "",
         {free, noGroup, noRouter, none},
         kNoMulticast | kNoUpnpRouter},
    };
    // These have to run before the host starts: they expect a free port at home and a refusal at
    // the router's outside address.
    for (const Check& c : before) run(c);

    NamespacedProcess host;
    ASSERT_TRUE(Start(host, HomeNetwork::kHome, "host", "host", {}));
    ASSERT_TRUE(WaitForText(OutputPath("host"), kForwarded, kPatience, host)) << Output("host");
    // Each namespace has its own ports, so the host takes the port at home only, and the internet
    // machine still finds its own free. Now that the address answers, that machine's status drops
    // from 14 to 6.
    const Check during[] = {
        {"home while hosting", HomeNetwork::kHome, "", {taken, group, router, none}, kPortTaken},
        {"internet while a game hosts",
         HomeNetwork::kInternet,
         HomeNetwork::kRouterOutside,
         {free, noGroup, noRouter, hosting},
         kNoMulticast | kNoUpnpRouter},
        {"internet, the address typed into the menu",
         HomeNetwork::kInternet,
         "",
         {free, noGroup, noRouter, hosting},
         kNoMulticast | kNoUpnpRouter,
         HomeNetwork::kRouterOutside},
    };
    for (const Check& c : during) run(c);
}

// No file edited: the joiner types the router's outside address into the
// Multiplayer menu and joins; the address is kept in its settings, and the
// game started again joins with it.
TEST_F(HomeRouter, AnAddressTypedInTheMenuReachesTheHostAndIsKeptForTheNextRun) {
    std::string why;
    if (!net.StartUpnp(why)) GTEST_SKIP() << "no UPnP router here: " << why;
    NamespacedProcess host, typed, again;
    ASSERT_TRUE(Start(host, HomeNetwork::kHome, "host", "host", {}));
    ASSERT_TRUE(WaitForText(OutputPath("host"), kForwarded, kPatience, host)) << Output("host");

    // No config.cfg is written, so the address can come only from the menu. The fixture's Start is
    // not used, as it would write one for a joiner and skip the menu with --start.
    const std::string folder = Folder("typed", "");
    const std::string settingsFolder = folder + "/settings";
    std::vector<std::string> keys;
    int frame = 10;
    // Presses a key in one frame, releases it in the next and leaves a frame free: the first tap
    // takes frames 10 and 11, and the next would start at 13.
    auto tap = [&](int key) {
        keys.push_back(std::to_string(frame) + " keydown " + std::to_string(key));
        keys.push_back(std::to_string(frame + 1) + " keyup " + std::to_string(key));
        frame += 3;
    };
    const int kDown = 208, kDot = 52;
    // The intro ended, Multiplayer, down to Server, the address, up to Join.
    tap(kEscape);
    // Ten frames more for the menu to come up after Escape, so the first Down falls at frame 23.
    frame += 10;
    tap(kDown);
    tap(kReturn);
    for (int i = 0; i < 3; ++i) tap(kDown);
    tap(kReturn);
    // The digits 1 to 9 have the key numbers 2 to 10, one more than the digit: 9 types 8, 2 types
    // 1 and 10 types 9.
    for (int key : {9, 2, kDot, 3, kDot, 7, 10, kDot, 2}) tap(key); // 81.2.69.1
    tap(kReturn);
    tap(kUp);
    tap(kUp);
    tap(kReturn);
    std::vector<std::string> arguments = {
        VESK_HARNESS, "--match-log", folder + "/match.log", "--frames", "100000",        "--step",
        "4",          "--settings",  settingsFolder,        "--event",  "0 resize 64 48"};
    for (const std::string& key : keys) {
        arguments.push_back("--event");
        arguments.push_back(key);
    }
    ASSERT_TRUE(typed.Start(net.Name(HomeNetwork::kInternet), folder, arguments));
    ASSERT_TRUE(WaitForLine(Log("host"), "connected", 1, kPatience, &host)) << Output("host");
    EXPECT_TRUE(WaitForLine(folder + "/match.log", "connected", 1, kPatience, &typed))
        << Contents(folder + "/output.txt");
    kill(typed.Pid(), SIGTERM);
    EXPECT_EQ(typed.Wait(kPatience), 0) << Contents(folder + "/output.txt");
    EXPECT_NE(Contents(settingsFolder + "/settings.cfg").find("server_address=81.2.69.1\n"),
              std::string::npos)
        << Contents(settingsFolder + "/settings.cfg");
    // The host must have noticed that the first joiner left before the game starts again, so that
    // the next connection is a new duel.
    ASSERT_TRUE(WaitForLine(Log("host"), "disconnected", 1, kPatience, &host)) << Output("host");

    // Started again, straight into a join over the internet: the kept address.
    const std::string second = Folder("again", "");
    // The new folder has no config.cfg either; the settings folder is all that the two runs share.
    ASSERT_TRUE(again.Start(net.Name(HomeNetwork::kInternet), second,
                            {VESK_HARNESS, "--start", "join", "--match-log", second + "/match.log",
                             "--frames", "100000", "--step", "4", "--settings", settingsFolder,
                             "--event", "0 resize 64 48"}));
    // The host's log still holds the first connection, so the wait is for a second line.
    EXPECT_TRUE(WaitForLine(Log("host"), "connected", 2, kPatience, &host)) << Output("host");
    EXPECT_TRUE(WaitForLine(second + "/match.log", "connected", 1, kPatience, &again))
        << Contents(second + "/output.txt");
}
