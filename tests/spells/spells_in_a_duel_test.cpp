// A minute of a single-player duel as the harness plays it: a scripted user
// walks round the island against the computer at skill 1.0 and casts each
// spell where the camera sees it; the pictures of each spell in flight are
// looked at, and the match log tells who cast what.
//
// VESK_SPELL_SHOTS names a folder to keep the pictures in (the test's
// scratch folder otherwise), to look at them:
//   VESK_SPELL_SHOTS=$PWD/shots xvfb-run -a build/bin/vesk_tests
//       --gtest_filter='SpellsInADuel.*'
#include "support/duel_pictures.h"
#include "support/harness_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// Scan codes: the arrow keys walk relative to the camera (at its default
// yaw: left toward the island's middle, south-west; up south-east; right
// north-east; down north-west), numpad 0 and 1 step the selected spell.
constexpr int kLeft = 203, kUp = 200, kRight = 205, kDown = 208;
constexpr int kNextSpell = 82, kPreviousSpell = 79;

// A minute; under the sanitizers only its first seconds, the fireball's
// and the quicksand's.
constexpr int kFrames = VESK_SANITIZED ? 700 : 6000;
constexpr bool kWholeMinute = kFrames == 6000;

class Script {
public:
    void Event(int frame, const std::string& what) {
        events += " --event '" + std::to_string(frame) + " " + what + "'";
    }
    void Press(int frame, int key) {
        Event(frame, "keydown " + std::to_string(key));
        Event(frame + 1, "keyup " + std::to_string(key));
    }
    void Walk(int from, int to, int key) {
        Event(from, "keydown " + std::to_string(key));
        Event(to, "keyup " + std::to_string(key));
    }
    // A left click at a pixel (from the top left); the cast is asked for in
    // the next frame.
    void Click(int frame, int x, int y) {
        Event(frame, "move " + std::to_string(x) + " " + std::to_string(y));
        Event(frame + 1, "down left");
        Event(frame + 2, "up left");
        whole.push_back(frame + 1);
    }
    void Shot(int frame, const std::string& path) {
        events += " --shot " + std::to_string(frame) + ":" + path;
        whole.push_back(frame);
    }
    std::string Arguments() const { return SmallExcept(whole) + events; }

private:
    std::string events;
    std::vector<int> whole;
};

// A diamond round the island's middle, well inside its shore, walked
// counter-clockwise from its north corner for as long as the script runs,
// so that no patch of quicksand is crossed twice while it lasts.
void WalkTheDiamond(Script& script, int from, int to) {
    const int legs[] = {kLeft, kUp, kRight, kDown};
    constexpr int kLeg = 370; // frames along one side, about 155 units
    for (int f = from, i = 0; f < to; f += kLeg + 2, ++i)
        script.Walk(f, std::min(f + kLeg, to), legs[i % 4]);
}

struct Cast {
    int frame, side, spell;
};

std::vector<Cast> Casts(const std::string& log) {
    std::vector<Cast> casts;
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        Cast c;
        if (std::sscanf(line.c_str(), "%d cast %d %d", &c.frame, &c.side, &c.spell) == 3)
            casts.push_back(c);
    }
    return casts;
}

// The first cast of `spell` by `side` at or after `frame`; -1 for none.
int CastFrame(const std::vector<Cast>& casts, int side, int spell, int frame) {
    for (const Cast& c : casts)
        if (c.side == side && c.spell == spell && c.frame >= frame) return c.frame;
    return -1;
}

std::string PicturePath(const std::string& name) {
    const char* folder = std::getenv("VESK_SPELL_SHOTS");
    if (!folder || !*folder) return ScratchPath(name + ".png");
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return std::string(folder) + "/" + name + ".png";
}

// Whole-picture counts of a kind of pixel.
int Everywhere(const RgbaPicture& picture, const PixelTest& test) {
    return Count(picture, 0, 0, picture.width - 1, picture.height - 1, test);
}

// Fire at its hottest: yellow to white.
bool Blaze(const uint8_t* p) {
    return p[0] > 230 && p[1] > 170;
}
bool Water(const uint8_t* p) {
    return p[2] > p[0] + 40 && p[2] > p[1] + 10;
}
// The quicksand's painted sand: brown, redder than it is green.
bool Sand(const uint8_t* p) {
    return p[0] > 100 && p[0] > p[1] + 12 && p[1] > p[2] + 20;
}
// The highest a side's wizard stood in the log's places between two frames.
float Highest(const std::string& log, int side, int from, int to) {
    std::ifstream in(log);
    std::string line;
    float highest = -1e9f;
    while (std::getline(in, line)) {
        int frame = 0, who = 0;
        float x = 0, y = 0, z = 0;
        if (std::sscanf(line.c_str(), "%d where %d %f %f %f", &frame, &who, &x, &y, &z) == 5 &&
            who == side && frame >= from && frame <= to)
            highest = std::max(highest, y);
    }
    return highest;
}

} // namespace

TEST(SpellsInADuel, AScriptedUserCastsEachSpellAgainstTheComputerForAMinute) {
    Script script;
    std::map<std::string, std::string> shots;
    auto shot = [&](int frame, const std::string& name) {
        shots[name] = PicturePath(name);
        script.Shot(frame, shots[name]);
    };
    // The camera at its default aim, a step nearer.
    script.Event(100, "down right");
    script.Event(130, "up right");
    script.Event(135, "wheel 1");
    // From the start point in toward the middle, north to the diamond's
    // corner, then round it.
    script.Walk(10, 250, kLeft);
    script.Walk(252, 455, kDown);
    WalkTheDiamond(script, 457, kFrames);

    // A fireball at the ground ahead, on the way.
    script.Press(270, kPreviousSpell); // flood -> fireball
    script.Click(300, 250, 330);
    shot(322, "fireball-flight");
    shot(340, "fireball-explosion");
    // Quicksand just ahead, to walk through and sink in.
    script.Press(360, kPreviousSpell); // -> tornado
    script.Press(364, kPreviousSpell); // -> quicksand
    shot(479, "quicksand-before");
    script.Click(480, 275, 285);
    shot(590, "quicksand-sinking");
    if (kWholeMinute) {
        // A tornado ahead while the wizard walks north-east: it wanders inland
        // and catches the wizard on the way.
        script.Press(1200, kNextSpell); // -> tornado
        shot(1249, "tornado-before");
        script.Click(1250, 420, 270);
        shot(1400, "tornado-near");
        shot(1550, "tornado-lifting");
        // The flood once its power is full: rain, then the sea up at 38.
        script.Press(2390, kNextSpell); // -> fireball
        script.Press(2394, kNextSpell); // -> flood
        shot(2399, "flood-before");
        for (int c = 2400; c <= 2600; c += 50) script.Click(c, 320, 300);
        shot(2600, "flood-rain");
        shot(2800, "flood-sea");
        // Fireballs at the ground round the wizard for the rest of the minute.
        script.Press(2700, kPreviousSpell); // -> fireball
        const int xs[] = {250, 390, 320, 200, 440}, ys[] = {330, 330, 380, 300, 300};
        for (int c = 2800, k = 0; c < kFrames - 100; c += 150, ++k)
            script.Click(c, xs[k % 5], ys[k % 5]);
    }

    const std::string log = ScratchPath("match.log");
    ASSERT_EQ(RunHarness("--start single --still-camera --frames " + std::to_string(kFrames) +
                         script.Arguments() + " --positions 10 --match-log " + log),
              0);

    // Each of the user's spells left its hands soon after its click.
    const std::vector<Cast> casts = Casts(log);
    struct Expected {
        int spell, click;
    };
    std::vector<Expected> expected = {{2, 301}, {0, 481}};
    if (kWholeMinute) expected.insert(expected.end(), {{1, 1251}, {3, 2401}});
    for (const Expected& e : expected) {
        const int frame = CastFrame(casts, 0, e.spell, e.click);
        EXPECT_GE(frame, e.click) << "spell " << e.spell;
        EXPECT_LT(frame, e.click + 40) << "spell " << e.spell;
    }
    // The computer fought back.
    if (kWholeMinute) {
        EXPECT_TRUE(
            std::any_of(casts.begin(), casts.end(), [](const Cast& c) { return c.side == 1; }));
    }

    // What the camera saw.
    const RgbaPicture flight = Shot(shots["fireball-flight"]);
    EXPECT_GT(Count(flight, 240, 150, 330, 230, Flame), 40) << "the ball and its trail";
    const RgbaPicture blast = Shot(shots["fireball-explosion"]);
    EXPECT_GT(Count(blast, 200, 110, 300, 190, Blaze), 400) << "the explosion";

    const int sandBefore = Count(Shot(shots["quicksand-before"]), 220, 120, 420, 260, Sand);
    const int sandAfter = Count(Shot(shots["quicksand-sinking"]), 220, 120, 420, 260, Sand);
    EXPECT_GT(sandAfter, sandBefore + 2000) << "the patch round the wizard";

    if (!kWholeMinute) return;
    // The funnel's dust is the beach's colour, so the picture of it is the
    // particle view's to check; here the wizard it caught rose off the ground.
    EXPECT_GT(Highest(log, 0, 1400, 1600), Highest(log, 0, 1150, 1250) + 10.0f) << "lifted";

    const int waterBefore = Everywhere(Shot(shots["flood-before"]), Water);
    EXPECT_GT(Everywhere(Shot(shots["flood-sea"]), Water), waterBefore + 640 * 480 / 5)
        << "the island under the raised sea";
}
