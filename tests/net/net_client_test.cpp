// The network client on the platform's real sockets, talking to itself over
// the loopback interface on a port no other test uses: every duel binds the
// game port again, and a port another socket holds says "Problem".
#include "media/console_text.h"
#include "net/game_client.h"
#include "platform/message_box.h"
#include "platform/udp_socket.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr uint32_t kLoopback = 0x7F000001;

// A port that was free a moment ago.
uint16_t FreePort() {
    const int socket = OpenUdpSocket();
    BindUdpSocket(socket, 0);
    const uint16_t port = BoundPort(socket);
    CloseUdpSocket(socket);
    return port;
}

std::string Console() {
    return std::string(ConsoleText(), size_t(ConsoleLength()));
}

class RealSocketClient : public ::testing::Test {
protected:
    void SetUp() override {
        SetMessageBoxesLogOnly(true);
        ConsoleClear();
        client.port = FreePort();
        ASSERT_NE(client.port, 0);
    }
    void TearDown() override {
        client.connected = false;
        client.CloseSocket();
    }
    GameClient client;
};

} // namespace

TEST_F(RealSocketClient, EveryDuelBindsTheGamePortAgain) {
    for (int duel = 0; duel < 3; ++duel) {
        ConsoleClear();
        client.Start(true, DuelPlayerHooks(), "127.0.0.1");
        EXPECT_EQ(BoundPort(client.socket), client.port) << duel;
        EXPECT_EQ(Console().find("Problem"), std::string::npos) << duel;
        // The greeting went to this very socket; it is read and ignored.
        client.handlemsg(client.socket, kSocketRead);
        EXPECT_EQ(client.peer, (NetAddress{kLoopback, client.port}));
        EXPECT_EQ(client.drops.Total(), 0u);
    }
}

TEST_F(RealSocketClient, APortHeldByAnotherSocketPrintsProblemAndTheGreetingStillGoes) {
    const int holder = OpenUdpSocket();
    ASSERT_TRUE(BindUdpSocket(holder, client.port));
    client.Start(true, DuelPlayerHooks(), "127.0.0.1");
    EXPECT_EQ(Console(), "entering multiplayer game...\nProblem\nBroadcast socket bound\n"
                         "WSAAsyncSelect OKsend successful");
    // Sent from a port the system chose, to the holder of the game port.
    uint8_t buffer[256];
    NetAddress from;
    EXPECT_EQ(ReceiveDatagram(holder, buffer, sizeof buffer, from), 128);
    EXPECT_EQ(buffer[0], 'b');
    EXPECT_NE(from.port, client.port);
    CloseUdpSocket(holder);
}
