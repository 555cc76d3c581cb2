#include "frontend/menu.h"
#include "game/game_mode.h"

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

class LoggingMenu : public miMenu_c {
public:
    explicit LoggingMenu(std::string* log) : log(log) {}
    void HandleInput() override { *log += "h"; }
    void Draw() override { *log += "d"; }
    std::string* log;
};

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
    SwitchPendingMode();
    SetPendingMode(&b);
    SwitchPendingMode();
    EXPECT_EQ(log, "ELEL"
                   "E");
    EXPECT_EQ(CurrentMode(), &b);
}

TEST(GameModes, AnOpenMenuTakesTheUpdateButNotTheDrawing) {
    std::string log;
    LoggingMode mode(&log);
    LoggingMenu menu(&log);
    SetPendingMode(&mode);
    SwitchPendingMode();
    log.clear();

    GameUpdate();
    GameRender();
    currentMenu = &menu;
    GameUpdate();
    GameRender();
    currentMenu = nullptr;
    GameUpdate();
    EXPECT_EQ(log, "UR"
                   "hRd"
                   "U");
}
