// The gamepad in the real game, through the harness's virtual pad: the left
// stick walks as the keys do, relative to the camera, a resting stick moves
// nothing, a whole duel against the computer is played with the pad alone,
// and a key rebound on the Options page is kept across a restart while a
// key bound twice is refused.
#include "support/duel_pictures.h"
#include "support/harness_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kUp = 200, kDown = 208, kLeft = 203, kRight = 205;
constexpr int kEscape = 1, kEnter = 28, kG = 34;

class Script {
public:
    void Event(int frame, const std::string& what) {
        text += " --event '" + std::to_string(frame) + " " + what + "'";
    }
    void Pad(int frame, const std::string& what) { Event(frame, "pad " + what); }
    void Button(int frame, const std::string& button) {
        Pad(frame, "down " + button);
        Pad(frame + 2, "up " + button);
    }
    void Key(int frame, int code) {
        Event(frame, "keydown " + std::to_string(code));
        Event(frame + 2, "keyup " + std::to_string(code));
    }
    std::string text;
};

struct Place {
    float x = NAN, y = NAN, z = NAN;
};

// Where the user's wizard stood at `frame`, as the match log gave it.
Place WhereAt(const std::string& log, int frame) {
    std::ifstream in(log);
    std::string line;
    Place place;
    while (std::getline(in, line)) {
        int f = 0, side = 0;
        Place p;
        if (std::sscanf(line.c_str(), "%d where %d %f %f %f", &f, &side, &p.x, &p.y, &p.z) == 5 &&
            f == frame && side == 0)
            place = p;
    }
    return place;
}

float Apart(const Place& a, const Place& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

constexpr int kWalkFrames = 60;

// A short single-player duel drawn small, the pad plugged in from the start.
Place WalkedTo(const std::string& name, const std::string& script) {
    const std::string log = ScratchPath(name + ".log");
    EXPECT_EQ(RunHarness("--start single --still-camera --frames " +
                         std::to_string(kWalkFrames + 1) + " --positions 10 --match-log " + log +
                         " --event '0 resize 64 48'" + " --event '1 pad connect'" + script),
              0);
    return WhereAt(log, kWalkFrames);
}

} // namespace

TEST(GamepadHarness, TheLeftStickWalksWhereTheKeysWouldRelativeToTheCameraAndRestsInItsDeadZone) {
    // The camera turned a quarter round by the right stick first, in both
    // runs of a case that asks for it: the walk then follows the camera.
    Script turn;
    turn.Pad(3, "axis rightx 32767");
    turn.Pad(25, "axis rightx 0");
    struct Case {
        const char* name;
        bool turned;
        std::vector<std::string> stick; // axis settings from frame 30
        std::vector<int> keys;          // held from frame 30
    } cases[] = {
        {"up", false, {"leftx 0", "lefty -32767"}, {kUp}},
        {"right", false, {"leftx 32767"}, {kRight}},
        {"up-left", false, {"leftx -23170", "lefty -23170"}, {kUp, kLeft}},
        {"down-turned", true, {"lefty 32767"}, {kDown}},
        {"resting", false, {"leftx 6000", "lefty -4000"}, {}}, // a fifth of its throw
    };
    const Place still = WalkedTo("still", "");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Script stick = c.turned ? turn : Script(), keys = c.turned ? turn : Script();
        for (const std::string& axis : c.stick) stick.Pad(30, "axis " + axis);
        for (int key : c.keys) keys.Event(30, "keydown " + std::to_string(key));
        const Place byStick = WalkedTo(std::string(c.name) + "-stick", stick.text);
        const Place byKeys = WalkedTo(std::string(c.name) + "-keys", keys.text);
        EXPECT_LT(Apart(byStick, byKeys), 0.01f);
        if (c.keys.empty())
            EXPECT_LT(Apart(byStick, still), 0.01f);
        else
            EXPECT_GT(Apart(byStick, still), 5.0f);
    }
}

// W A S D walk as the arrows do, by default and without --debug-keys (W
// would otherwise be the wireframe's alone).
TEST(GamepadHarness, WASDWalkAsTheArrowsDo) {
    constexpr int kW = 17, kA = 30, kS = 31, kD = 32;
    const struct {
        const char* name;
        int letter, arrow;
    } cases[] = {{"w", kW, kUp}, {"a", kA, kLeft}, {"s", kS, kDown}, {"d", kD, kRight}};
    const Place still = WalkedTo("wasd-still", "");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Script letter, arrow;
        letter.Event(30, "keydown " + std::to_string(c.letter));
        arrow.Event(30, "keydown " + std::to_string(c.arrow));
        const Place byLetter = WalkedTo(std::string("wasd-") + c.name, letter.text);
        EXPECT_LT(Apart(byLetter, WalkedTo(std::string("arrow-") + c.name, arrow.text)), 0.01f);
        EXPECT_GT(Apart(byLetter, still), 1.0f); // walking back is slower
    }
}

TEST(GamepadHarness, AWholeDuelAgainstTheComputerIsPlayedWithThePadAlone) {
    // Five hundredths a frame, so that the slowest spell, the flood, is
    // charged within the run. Every 25 frames the right shoulder chooses the
    // next spell, the left trigger holds the aim while the right stick moves
    // the aim point down from where it was onto the ground before the
    // wizard, and A casts there. A spell not charged yet, or a wizard busy
    // or dead between bouts, refuses; the next round of the four tries again.
    constexpr int kFrames = 1400;
    Script s;
    s.Pad(1, "connect");
    // Walk in toward the middle a while.
    s.Pad(5, "axis leftx -32767");
    s.Pad(60, "axis leftx 0");
    for (int frame = 70; frame + 10 < kFrames; frame += 25) {
        s.Button(frame, "rb");
        s.Pad(frame + 4, "axis lt 32767");
        s.Pad(frame + 4, "axis righty 16000");
        s.Pad(frame + 6, "axis righty 0");
        s.Button(frame + 7, "a");
        s.Pad(frame + 10, "axis lt 0");
    }
    const std::string log = ScratchPath("match.log");
    ASSERT_EQ(RunHarness("--start single --still-camera --step 5 --frames " +
                         std::to_string(kFrames) + " --match-log " + log +
                         " --event '0 resize 64 48'" + s.text),
              0);

    struct Logged {
        int frame, side, value;
    };
    std::vector<Logged> casts, bouts;
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        Logged e;
        if (std::sscanf(line.c_str(), "%d cast %d %d", &e.frame, &e.side, &e.value) == 3)
            casts.push_back(e);
        if (std::sscanf(line.c_str(), "%d bout %d %d", &e.frame, &e.side, &e.value) == 3)
            bouts.push_back(e);
    }
    for (int spell = 0; spell < 4; ++spell) {
        SCOPED_TRACE(spell);
        bool cast = false;
        for (const Logged& c : casts) cast = cast || (c.side == 0 && c.value == spell);
        EXPECT_TRUE(cast);
    }
    // A bout ended, and the pad's wizard cast again in the next one, after
    // the five seconds between bouts.
    ASSERT_FALSE(bouts.empty());
    bool castAfter = false;
    for (const Logged& c : casts)
        castAfter = castAfter || (c.side == 0 && c.frame > bouts[0].frame + 100);
    EXPECT_TRUE(castAfter);
}

TEST(GamepadHarness, AKeyReboundOnTheOptionsPageIsKeptAcrossARestartAndOneBoundTwiceIsRefused) {
    const std::string folder = ScratchPath("settings");
    // The main menu, Options, Controls; Walk forward takes G. Walk back then
    // asks for G too and is refused.
    Script rebind;
    int f = 20;
    for (int key :
         {kEscape, kDown, kDown, kEnter, kDown, kDown, kEnter, kEnter, kG, kDown, kEnter, kG}) {
        rebind.Key(f, key);
        f += 4;
    }
    ASSERT_EQ(RunHarness("--settings " + folder + " --start single --still-camera --frames " +
                         std::to_string(f + 10) + " --event '0 resize 64 48'" + rebind.text),
              0);
    const std::string kept = ReadText(folder + "/settings.cfg");
    EXPECT_NE(kept.find("key_walk_forward=G | W | none\n"), std::string::npos) << kept;
    EXPECT_EQ(kept.find("key_walk_back="), std::string::npos) << kept;

    // The next run walks forward on G as the first walked on Up; Up is free.
    auto walk = [&](const std::string& name, int key, bool keptSettings) {
        Script s;
        s.Event(30, "keydown " + std::to_string(key));
        return WalkedTo(name, (keptSettings ? " --settings " + folder : std::string()) + s.text);
    };
    const Place byG = walk("g", kG, true), byUp = walk("up", kUp, false);
    EXPECT_LT(Apart(byG, byUp), 0.01f);
    EXPECT_LT(Apart(walk("up-after", kUp, true), WalkedTo("still", "")), 0.01f);
}
