// The player's way through the front end in the real game, with scripted
// keys and clicks: the intro, the main menu over it, a new single-player
// duel, the menu and the help over the duel, and QUIT ending the run.
#include "media/keyboard.h"
#include "support/harness_run.h"
#include "support/png_reader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// A key pressed before `frame` and let go two frames later.
std::string Press(int frame, int key) {
    return " --event '" + std::to_string(frame) + " keydown " + std::to_string(key) + "'" +
           " --event '" + std::to_string(frame + 2) + " keyup " + std::to_string(key) + "'";
}

std::string Click(int frame) {
    return " --event '" + std::to_string(frame) + " down left' --event '" +
           std::to_string(frame + 1) + " up left'";
}

std::string Shot(int frame, const std::string& path) {
    return " --shot " + std::to_string(frame) + ":" + path;
}

bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Mean brightness of a screen rectangle (y from the bottom).
double Brightness(const std::string& path, int x0, int y0, int x1, int y1) {
    RgbaPicture picture;
    EXPECT_TRUE(ReadPng(path, picture)) << path;
    if (picture.width == 0) return 0.0;
    double sum = 0.0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const uint8_t* p = picture.At(x, y);
            sum += p[0] + p[1] + p[2];
        }
    return sum / (3.0 * (x1 - x0 + 1) * (y1 - y0 + 1));
}

} // namespace

TEST(FrontEndPath, ClickNewGameMenuHelpAndQuit) {
    const std::string log = ScratchPath("match.log");
    const std::string play = ScratchPath("play.png"), menu = ScratchPath("menu.png");
    const std::string back = ScratchPath("back.png"), help = ScratchPath("help.png");
    const std::string after = ScratchPath("after.png");
    // A click skips the intro; Single Player, New Game; a while of play.
    std::string script = Click(100) + Press(110, DIK_RETURN) + Press(120, DIK_RETURN);
    // Escape: the main menu over the duel, Escape again: back to the duel.
    script += Shot(219, play) + Press(220, DIK_ESCAPE) + Shot(224, menu) + Press(230, DIK_ESCAPE) +
              Shot(234, back);
    // F1: the help over the duel, which Escape leaves for the duel.
    script += Press(240, DIK_F1) + Shot(244, help) + Press(250, DIK_ESCAPE);
    // The menu again: Up from Single Player wraps to QUIT, which ends the run.
    script += Press(260, DIK_ESCAPE) + Press(264, DIK_UP) + Press(268, DIK_RETURN);
    ASSERT_EQ(RunHarness("--frames 2000 --match-log " + log + script + Shot(400, after)), 0);

    // One duel started, by New Game, and nothing more drawn after QUIT.
    EXPECT_EQ(ReadText(log).find("start"), ReadText(log).rfind("start"));
    EXPECT_NE(ReadText(log).find("start"), std::string::npos);
    EXPECT_FALSE(Exists(after));
    // The menu's panel darkens the duel below its entries, and goes with it;
    // the help's darkens more of it.
    const double playPanel = Brightness(play, 30, 105, 310, 150);
    EXPECT_LT(Brightness(menu, 30, 105, 310, 150), 0.7 * playPanel);
    EXPECT_GT(Brightness(back, 30, 105, 310, 150), 0.85 * playPanel);
    EXPECT_LT(Brightness(help, 21, 30, 29, 440), 0.4 * Brightness(back, 21, 30, 29, 440));
}

TEST(FrontEndPath, WithoutInputTheIntroGivesWayToTheMainMenuAtFortyFourSeconds) {
    // Ten hundredths a frame: the intro's clock passes 4400 in frame 440
    // (the first frame measures one). Drawn small until just before.
    const std::string before = ScratchPath("before.png"), after = ScratchPath("after.png");
    ASSERT_EQ(RunHarness("--step 10 --frames 450 --event '0 resize 64 48' --event '430 resize "
                         "640 480'" +
                         Shot(438, before) + Shot(442, after)),
              0);
    // The last dip to black clears while the menu's panel comes over the
    // island seen from above: the panel's side darkens against the other.
    auto panelAgainstRest = [](const std::string& path) {
        return Brightness(path, 30, 105, 310, 150) / Brightness(path, 330, 105, 630, 150);
    };
    EXPECT_LT(panelAgainstRest(after), 0.75 * panelAgainstRest(before));
}
