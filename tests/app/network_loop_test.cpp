// The network client in the real frame loop, on real sockets over the
// loopback interface: a datagram waiting between frames reaches it as a
// socket event, and every frame keeps a connection alive and watches the
// peer's silence, whatever the game mode does meanwhile.
#include "app/main_loop.h"
#include "game/game_mode.h"
#include "harness/scripted_events.h"
#include "net/game_client.h"
#include "platform/udp_socket.h"
#include "support/scripted_run.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint32_t kLoopback = 0x7F000001;

// Hosts on a free port; a peer socket of its own asks to join at frame 2,
// then only listens, as a machine whose duel is held up by a menu.
class SilentPeerMode : public gameMode {
public:
    void Enter() override {
        peer = OpenUdpSocket();
        BindUdpSocket(peer, 0);
        const int probe = OpenUdpSocket();
        BindUdpSocket(probe, 0);
        gameClient.port = BoundPort(probe);
        CloseUdpSocket(probe);
        DuelPlayerHooks hooks;
        hooks.connectionChanged = [this](bool connected) {
            (connected ? connectedAt : disconnectedAt) = frame;
        };
        gameClient.Start(true, hooks, "127.0.0.1");
    }
    void Update() override {
        if (frame == 2) {
            const uint8_t join[4] = {uint8_t(kCodeJoin), 0, 0, 0};
            SendDatagram(peer, {kLoopback, gameClient.port}, join, sizeof join);
        }
        uint8_t datagram[256];
        NetAddress from;
        while (ReceiveDatagram(peer, datagram, sizeof datagram, from) >= 0)
            received.push_back({frame, datagram[0]});
        ++frame;
    }
    void Leave() override { CloseUdpSocket(peer); }

    struct Received {
        int frame;
        uint8_t code;
    };
    std::vector<Received> received;
    int frame = 0;
    int connectedAt = -1, disconnectedAt = -1;
    int peer = kNoSocket;
};

} // namespace

TEST(NetworkLoop, ASilentPeerIsGreetedEachSecondAndLeftAfterTenSeconds) {
    SilentPeerMode mode;
    EXPECT_EQ(RunScriptedGame(mode, 1200), 0);
    mode.Leave();
    // The join arrived between frames 2 and 3.
    EXPECT_EQ(mode.connectedAt, 3);
    ASSERT_FALSE(mode.received.empty());
    EXPECT_EQ(mode.received[0].code, kCodeAccept);
    // Nothing else was sent to it, so a greeting went every hundred frames.
    std::vector<int> greetings;
    for (const auto& r : mode.received)
        if (r.code == 'b') greetings.push_back(r.frame);
    ASSERT_GE(greetings.size(), 9u);
    for (size_t i = 1; i < greetings.size(); ++i)
        EXPECT_NEAR(greetings[i] - greetings[i - 1], 100, 1) << i;
    // Ten seconds after the join, the last word it sent.
    EXPECT_NEAR(mode.disconnectedAt, 1003, 2);
    EXPECT_FALSE(gameClient.connected);
}
