// The game started and stopped twice in one process: the second run begins
// from what a fresh process has, not from what the first one left.
#include "game/game_mode.h"
#include "math/frame_time.h"
#include "media/texture.h"
#include "support/scripted_run.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace {

class RunRecord : public gameMode {
public:
    void Enter() override {
        ++entered;
        texture = AllocateTexture();
    }
    void Update() override { steps.push_back(speedmod()); }
    int entered = 0;
    Texture* texture = nullptr;
    std::vector<double> steps;
};

std::string CurrentFolder() {
    char folder[4096];
    return getcwd(folder, sizeof folder) ? folder : "";
}

} // namespace

TEST(Lifetimes, TheGameStartsAndStopsTwiceInOneProcess) {
    const std::string folder = CurrentFolder();
    Texture* firstRunTexture = nullptr;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first run" : "second run");
        RunRecord mode;
        ScheduleAt(2, EventKind::ButtonDown);
        ASSERT_EQ(RunScriptedGame(mode, 4), 0);
        EXPECT_EQ(mode.entered, 1);
        EXPECT_EQ(mode.steps, std::vector<double>(4, 1.0));
        // Shutdown let go of the mode, emptied the texture table and went
        // back to the folder the game was started from.
        EXPECT_EQ(CurrentMode(), nullptr);
        EXPECT_EQ(CurrentFolder(), folder);
        if (run == 0)
            firstRunTexture = mode.texture;
        else
            EXPECT_EQ(mode.texture, firstRunTexture);
    }
}
