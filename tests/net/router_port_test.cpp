// The forwarded port against a stand-in router: what the router is asked and
// when, what the player is told, and which duels ask at all.
#include "media/console_text.h"
#include "net/game_client.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/port_mapping.h"
#include "support/fake_sockets.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// What the stand-in router does, and what it was asked, in order.
struct RouterScript {
    // False makes Find fail, which stands for a network with no router on it.
    bool answers = true;
    // Null makes ExternalAddress fail, as with a router that forwards but won't say its outside
    // address.
    const char* external = "81.2.69.1";
    std::vector<int> forwardErrors; // one a call; the last one repeats; none: all succeed
    // Guards calls alone, since a mapping can add to it while a test reads it. The fields above
    // are set before a mapping is opened and read without the lock.
    std::mutex lock;
    std::vector<std::string> calls;

    void Note(const std::string& call) {
        std::lock_guard<std::mutex> hold(lock);
        calls.push_back(call);
    }
    std::vector<std::string> Calls() {
        std::lock_guard<std::mutex> hold(lock);
        return calls;
    }
};
// The factory handed to the mapping is a plain function without arguments, so the routers it makes
// find their script through this pointer. The fixture sets and clears it.
RouterScript* script = nullptr;

// Answers from the script and notes searches, forwardings and removals. Asking for an address or
// the last error leaves no note, so those calls don't show up in the lists the tests compare.
class ScriptedRouter final : public Router {
public:
    bool Find(int) override {
        script->Note("find");
        return script->answers;
    }
    bool ExternalAddress(char* out, size_t size) override {
        if (!script->external) return false;
        std::snprintf(out, size, "%s", script->external);
        return true;
    }
    const char* LocalAddress() override { return "192.168.77.2"; }
    bool Forward(uint16_t port, int lease) override {
        const std::vector<int>& errors = script->forwardErrors;
        // The index stops at the last entry: with {kOnlyPermanentLeases, 0} the first call fails,
        // the second takes entry 1 and succeeds, and a third would take entry 1 again.
        error = errors.empty() ? 0 : errors[std::min(forwards++, errors.size() - 1)];
        script->Note("forward " + std::to_string(port) + " " + std::to_string(lease));
        return error == 0;
    }
    bool Unforward(uint16_t port) override {
        script->Note("unforward " + std::to_string(port));
        return true;
    }
    int LastError() override { return error; }

private:
    // Counted in the router, not in the script, so a newly made router starts again at the first
    // error.
    size_t forwards = 0;
    int error = 0;
};

std::unique_ptr<Router> MakeScriptedRouter() {
    return std::make_unique<ScriptedRouter>();
}

// The news the mapping has for the player, waited for a while.
std::string News(PortMapping& mapping) {
    char line[160];
    // Waits for roughly a second at least, then gives an empty string, so a mapping that stays
    // silent fails the comparison instead of hanging the test.
    for (int i = 0; i < 500; ++i) {
        if (mapping.TakeNews(line, sizeof line)) return line;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return "";
}

using Calls = std::vector<std::string>;

class RouterPort : public ::testing::Test {
protected:
    void SetUp() override { script = &router; }
    void TearDown() override { script = nullptr; }
    RouterScript router;
};

} // namespace

TEST_F(RouterPort, TheRouterIsAskedAndThePlayerToldOnceWhatItSaid) {
    const struct {
        const char* what;
        bool answers;
        const char* external;
        std::vector<int> errors;
        PortMapping::State state;
        std::string news;
        Calls calls;
    } cases[] = {
        {"a router that forwards",
         true,
         "81.2.69.1",
         {},
         PortMapping::State::Forwarded,
         "the router forwards UDP port 4567 here: give your opponent 81.2.69.1",
         {"find", "forward 4567 600", "unforward 4567"}},
        {"one that gives no outside address",
         true,
         nullptr,
         {},
         PortMapping::State::Forwarded,
         "the router forwards UDP port 4567 here",
         {"find", "forward 4567 600", "unforward 4567"}},
        {"one that keeps only permanent forwardings",
         true,
         "81.2.69.1",
         {kOnlyPermanentLeases, 0},
         PortMapping::State::Forwarded,
         "the router forwards UDP port 4567 here: give your opponent 81.2.69.1",
         {"find", "forward 4567 600", "forward 4567 0", "unforward 4567"}},
        {"one that refuses",
         true,
         "81.2.69.1",
         {718},
         PortMapping::State::Refused,
         "the router refused to forward UDP port 4567 (UPnP error 718): forward it to this "
         "machine on your router by hand",
         {"find", "forward 4567 600"}},
        {"no router",
         false,
         nullptr,
         {},
         PortMapping::State::NoRouter,
         "no router answered UPnP: to be reached from the internet, forward UDP port 4567 to "
         "this machine on your router",
         {"find"}},
    };
    for (const auto& c : cases) {
        router.answers = c.answers;
        router.external = c.external;
        router.forwardErrors = c.errors;
        // Done without the lock: the last round's mapping was finished and this round's is not
        // open yet.
        router.calls.clear();
        PortMapping mapping;
        mapping.Open(MakeScriptedRouter, 4567);
        // Comes first because it is also the wait: the state and address below are read once the
        // router's answer is in.
        EXPECT_EQ(News(mapping), c.news) << c.what;
        EXPECT_EQ(mapping.Current(), c.state) << c.what;
        char external[16];
        mapping.ExternalAddress(external, sizeof external);
        const bool forwarded = c.state == PortMapping::State::Forwarded;
        // The refusing router has an outside address in its script, yet an empty one is expected:
        // the address counts only along with a forwarding.
        EXPECT_STREQ(external, forwarded && c.external ? c.external : "") << c.what;
        char again[160];
        EXPECT_FALSE(mapping.TakeNews(again, sizeof again)) << c.what;
        // Has to precede reading the calls, as the list for a forwarded port ends with its
        // removal.
        mapping.Finish();
        EXPECT_EQ(router.Calls(), c.calls) << c.what;
        // Finishing turns Forwarded into Idle, while Refused and NoRouter stay readable
        // afterwards.
        EXPECT_EQ(mapping.Current(), forwarded ? PortMapping::State::Idle : c.state) << c.what;
    }
}

TEST_F(RouterPort, AForwardingIsRenewedUntilClosedAndGivenBackOnce) {
    PortMapping mapping;
    // The lease asked for stays 600 with this third argument, as the loop over the calls checks.
    mapping.Open(MakeScriptedRouter, 4567, 5);
    ASSERT_FALSE(News(mapping).empty());
    // Four calls are the search, the first forwarding and two renewals.
    for (int i = 0; i < 1000 && router.Calls().size() < 4; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    mapping.Close();
    mapping.Finish();
    const Calls calls = router.Calls();
    // At least four, not exactly: another renewal may slip in before Close. Stopping here also
    // keeps front and back off an empty list.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls.front(), "find");
    // Covers what lies between the first and last call, so a second search or an early removal
    // would fail here.
    for (size_t i = 1; i + 1 < calls.size(); ++i) EXPECT_EQ(calls[i], "forward 4567 600") << i;
    EXPECT_EQ(calls.back(), "unforward 4567");
    // Opened again, it asks afresh.
    router.calls.clear();
    mapping.Open(MakeScriptedRouter, 4567);
    EXPECT_FALSE(News(mapping).empty());
    mapping.Finish();
    EXPECT_EQ(router.Calls(), (Calls{"find", "forward 4567 600", "unforward 4567"}));
}

// Only a host over the internet asks; its socket closing gives the port
// back; the console and the log hear what the router said.
TEST_F(RouterPort, OnlyAHostOverTheInternetAsksAndItsSocketClosingGivesThePortBack) {
    SetMessageBoxesLogOnly(true);
    UseFixedStepClock();
    // A null address means the LAN; an empty one still means the internet, just with no address
    // given.
    const struct {
        const char* what;
        bool host;
        const char* address;
        bool asks;
    } cases[] = {
        {"a host with an address", true, "10.0.0.2", true},
        {"a host over the internet without an address", true, "", true},
        {"a host on the LAN", true, nullptr, false},
        {"a joiner over the internet", false, "10.0.0.2", false},
    };
    for (const auto& c : cases) {
        router.calls.clear();
        FakeSockets fake;
        GameClient client;
        client.sockets = &fake;
        client.router = MakeScriptedRouter;
        client.Start(c.host, DuelPlayerHooks(), c.address);
        if (client.routerPort) {
            // The single Tick below must find the answer ready, or the console would still be
            // empty when it is compared.
            for (int i = 0; i < 1000 && client.routerPort->Current() == PortMapping::State::Asking;
                 ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Drops whatever Start printed, so the exact comparison below sees just what Tick adds.
        ConsoleClear();
        ::testing::internal::CaptureStderr();
        client.Tick();
        const std::string log = ::testing::internal::GetCapturedStderr();
        const std::string console(ConsoleText(), size_t(ConsoleLength()));
        const std::string line = "the router forwards UDP port 4567 here: give your opponent "
                                 "81.2.69.1";
        EXPECT_EQ(console, c.asks ? line + "\n" : "") << c.what;
        EXPECT_EQ(log, c.asks ? "vesk: network: " + line + "\n" : "") << c.what;
        client.CloseSocket();
        // Closing the socket gives the port back; Finish lets that complete before the calls are
        // compared.
        if (client.routerPort) client.routerPort->Finish();
        const Calls asked = {"find", "forward 4567 600", "unforward 4567"};
        // For a duel that must not ask, the list is empty: not even a search went out.
        EXPECT_EQ(router.Calls(), c.asks ? asked : Calls()) << c.what;
    }
    // The clock and the message box setting outlive the test, so both are put back for the tests
    // after it.
    ResetClock();
    SetMessageBoxesLogOnly(false);
}
