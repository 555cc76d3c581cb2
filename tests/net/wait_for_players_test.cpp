// The waiting screen: its banner darkens the top of the picture under its
// line of text, and Escape gives up the wait for the main menu.
#include "harness/scripted_events.h"
#include "media/console_text.h"
#include "media/keyboard.h"
#include "net/game_client.h"
#include "platform/events.h"
#include "platform/gl.h"
#include "support/fake_sockets.h"
#include "support/gl_context.h"
#include "support/scripted_run.h"

#include <gtest/gtest.h>

#include <string>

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
    EXPECT_EQ(std::string(ConsoleText(), size_t(ConsoleLength())),
              "\n~~~~~Waiting for other players. Press ESCAPE to cancel\n");
    // Black at three quarters over white leaves a quarter.
    EXPECT_NEAR(Pixel(320, 420)[0], 64, 2);
    EXPECT_NEAR(Pixel(12, 382)[1], 64, 2);
    EXPECT_EQ(Pixel(320, 300)[0], 255);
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
