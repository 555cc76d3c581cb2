/*
 * Tests switching between game modes and how an open menu steps in front of the running mode.
 * LoggingMode appends one letter per callback to a string, so a whole sequence can be compared as
 * text. The current and pending mode are global, reached through free functions such as
 * SetPendingMode and SwitchPendingMode.
 */
#include "frontend/mi_menu.h"
#include "game/game_mode.h"
#include "media/console_text.h"
#include "support/gl_context.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class LoggingMode : public gameMode {
public:
    explicit LoggingMode(std::string* log) : log(log) {}
    void Update() override { *log += "U"; }
    void Render() override { *log += "R"; }
    void Enter() override { *log += "E"; }
    void Leave() override { *log += "L"; }
    std::string* log;
};

using GameModesGL = GLTest;

} // namespace

TEST(GameModes, SwitchingLeavesThenEnters) {
    std::string log;
    LoggingMode a(&log), b(&log);
    SwitchPendingMode(); // nothing pending: nothing happens
    GameUpdate();
    GameRender();
    EXPECT_EQ(log, "");

    SetPendingMode(&a);
    SwitchPendingMode();
    EXPECT_EQ(CurrentMode(), &a);
    EXPECT_EQ(PendingMode(), nullptr);
    SetPendingMode(&a); // the current mode made pending again
    // Switching to the mode that is already current still runs Leave and Enter, hence the first
    // "LE" pair.
    SwitchPendingMode();
    SetPendingMode(&b);
    SwitchPendingMode();
    EXPECT_EQ(log, "ELEL"
                   "E");
    EXPECT_EQ(CurrentMode(), &b);
}

TEST_F(GameModesGL, AnOpenMenuTakesTheUpdateButNotTheDrawing) {
    std::string log;
    LoggingMode mode(&log);
    miMenu_c menu;
    menu.SetTitle("Menu");
    menu.AddItem("entry", ITEM_THING, nullptr);
    SetPendingMode(&mode);
    SwitchPendingMode();
    // Drops the letters of the switch, leaving updates and draws.
    log.clear();

    GameUpdate();
    GameRender();
    menu.Open();
    // Emptied here, so text found below comes from this frame.
    ConsoleClear();
    GameUpdate();
    GameRender();
    EXPECT_GT(ConsoleLength(), 0); // the menu wrote its text after the mode drew
    menu.CloseAll();
    GameUpdate();
    EXPECT_EQ(log, "UR"
                   "R"
                   "U");
}
