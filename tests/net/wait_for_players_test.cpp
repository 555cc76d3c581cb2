// The waiting screen: its banner darkens the top of the picture under its
// line of text, and Escape gives up the wait for the main menu.
#include "harness/scripted_events.h"
#include "media/console_text.h"
#include "media/keyboard.h"
#include "net/game_client.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/gl.h"
#include "support/fake_sockets.h"
#include "support/gl_context.h"
#include "support/scripted_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int menusOpened = 0;
void OpenMenu() {
    ++menusOpened;
}

// The key events due at frame 0 taken, and the keyboard read as a frame does.
void ReadKeys() {
    Event event;
    while (TakeEvent(event)) {
    }
    ReadKeyboard();
}

class WaitForPlayersTest : public GLTest {};

// The global client on a stand-in socket for the test's length.
class WaitingClient : public ::testing::Test {
protected:
    void SetUp() override { gameClient.sockets = &fake; }
    void TearDown() override { ResetGameClient(); }
    FakeSockets fake;
};

} // namespace

TEST_F(WaitForPlayersTest, TheBannerDarkensTheTopAndCarriesItsLine) {
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ConsolePrintf("left from before");
    gameClient.waitingScreen.Draw();
    const std::string console(ConsoleText(), size_t(ConsoleLength()));
    EXPECT_EQ(console.rfind("\n~~~~~Waiting for other players. Press ESCAPE to cancel\n", 0), 0u)
        << console;
    EXPECT_EQ(console.find("left from before"), std::string::npos);
    // Black at three quarters over white leaves a quarter, down to room for
    // five lines.
    EXPECT_NEAR(Pixel(320, 420)[0], 64, 2);
    EXPECT_NEAR(Pixel(12, 342)[1], 64, 2);
    EXPECT_EQ(Pixel(320, 330)[0], 255);
    EXPECT_EQ(Pixel(635, 420)[2], 255);
    EXPECT_EQ(Pixel(320, 475)[0], 255);
}

TEST_F(WaitingClient, EscapeClosesTheSocketAndOpensTheMainMenu) {
    UseScriptedEvents();
    ASSERT_TRUE(InitDirectInput());
    ASSERT_EQ(CreateInputDevice(DEVICE_KEYBOARD), 0);
    gameClient.Start(true, DuelPlayerHooks(), nullptr);
    const int socket = gameClient.socket;
    menusOpened = 0;

    ReadKeys();
    gameClient.waitingScreen.Update(OpenMenu);
    EXPECT_TRUE(gameClient.socketOpen);
    EXPECT_EQ(menusOpened, 0);

    ScheduleAt(0, EventKind::KeyDown, DIK_ESCAPE);
    ReadKeys();
    gameClient.waitingScreen.Update(OpenMenu);
    EXPECT_FALSE(gameClient.socketOpen);
    EXPECT_FALSE(fake.IsOpen(socket));
    EXPECT_EQ(menusOpened, 1);
    // Not connected, so no leave went out: only the greeting did.
    EXPECT_EQ(fake.SentCodes(), std::vector<int>{'b'});
}

// What the screen tells: hosting or joining, over the internet or on the
// LAN, for how long, whom the first datagrams went to, for a host what to
// give the opponent, and the network's last word, which stays after the
// console that held it is cleared.
TEST_F(WaitingClient, TheScreenSaysWhatIsGoingOnAndKeepsTheLastWord) {
    UseFixedStepClock();
    const struct {
        const char* what;
        bool host;
        const char* address;
        std::vector<std::string> lines;
    } cases[] = {
        {"a host on the LAN",
         true,
         nullptr,
         {"~Hosting on the LAN for 2 s, announcing to 234.5.6.7:4567", "~Give your opponent "}},
        {"a joiner on the LAN",
         false,
         nullptr,
         {"~Joining on the LAN for 2 s, calling 234.5.6.7:4567"}},
        {"a joiner over the internet",
         false,
         "81.2.69.1",
         {"~Joining over the internet for 2 s, calling 81.2.69.1:4567"}},
        {"a host over the internet without an address",
         true,
         "",
         {"~Hosting over the internet for 2 s, announcing to 234.5.6.7:4567",
          "~Give your opponent ", "~no server address in config.cfg or the Multiplayer menu"}},
    };
    for (const auto& c : cases) {
        gameClient.Start(c.host, DuelPlayerHooks(), c.address);
        for (int i = 0; i < 200; ++i) AdvanceFixedClock();
        ConsoleClear();
        gameClient.waitingScreen.Draw();
        const std::string console(ConsoleText(), size_t(ConsoleLength()));
        for (const std::string& line : c.lines)
            EXPECT_NE(console.find("\n" + line), std::string::npos) << c.what << "\n" << console;
        EXPECT_EQ(console.find("Give your opponent") != std::string::npos, c.host) << c.what;
        gameClient.CloseSocket();
    }
    // A joiner that heard a host: the line stays though the console is
    // cleared each frame; a long one is broken at spaces, each piece indented.
    gameClient.Start(false, DuelPlayerHooks(), nullptr);
    fake.Deliver(gameClient.socket, {0x0A000002, kGamePort}, {kCodeHost, 0, 0, 0});
    gameClient.handlemsg(gameClient.socket, kSocketRead);
    for (int frame = 0; frame < 3; ++frame) gameClient.waitingScreen.Draw();
    std::string console(ConsoleText(), size_t(ConsoleLength()));
    EXPECT_NE(console.find("\n~server found. Connecting...\n"), std::string::npos) << console;
    std::snprintf(gameClient.lastNote, sizeof gameClient.lastNote, "%s",
                  "no router answered UPnP: to be reached from the internet, forward UDP port "
                  "4567 to this machine on your router");
    gameClient.waitingScreen.Draw();
    console.assign(ConsoleText(), size_t(ConsoleLength()));
    EXPECT_NE(console.find("\n~no router answered UPnP: to be reached from the internet, forward "
                           "UDP port 4567 to this\n~machine on your router\n"),
              std::string::npos)
        << console;
    ResetClock();
}
