// The duel as the harness runs it: started as the menus start a
// single-player duel, seen in its pictures, and followed in its match log.
#include "support/duel_pictures.h"
#include "support/harness_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

TEST(DuelHarness, TheDefaultCameraLooksAtTheUsersWizardStandingOnTheIsland) {
    const std::string shot = ScratchPath("duel.png");
    ASSERT_EQ(RunHarness("--start single --frames 151" + kDefaultCamera + SmallExcept({150}) +
                         "--shot 150:" + shot),
              0);
    const RgbaPicture picture = Shot(shot);
    const auto [x0, y0, x1, y1] = kWizardBox;
    EXPECT_GT(Count(picture, x0, y0, x1, y1, RedRobe), 60);
    // Below the wizard the island, green.
    const uint8_t* ground = picture.At(320, 120);
    EXPECT_GT(ground[1], ground[2]);
}

TEST(DuelHarness, TheCameraTurnedBackShowsBothWizardsOnTheIsland) {
    // Right-drag as soon as they have landed, before the computer's wizard
    // has gone far: 23 frames of ten pixels right of the centre turn the
    // camera 90 degrees toward the other start point, the first six lower
    // it; then the wheel backs it off.
    std::string events = " --event '20 down right'";
    for (int f = 21; f <= 43; ++f)
        events +=
            " --event '" + std::to_string(f) + (f <= 26 ? " move 330 249'" : " move 330 239'");
    events += " --event '45 up right'";
    for (int f = 46; f <= 48; ++f) events += " --event '" + std::to_string(f) + " wheel -1'";
    const std::string shot = ScratchPath("both.png");
    ASSERT_EQ(RunHarness("--start single --still-camera --frames 81" + SmallExcept({80}) + events +
                         " --shot 80:" + shot),
              0);
    const RgbaPicture picture = Shot(shot);
    // The user's wizard near the middle, the other far beyond it, blue.
    EXPECT_GT(Count(picture, 290, 180, 350, 260, RedRobe), 10);
    EXPECT_GT(Count(picture, 200, 260, 440, 340,
                    [](const uint8_t* p) { return p[2] > 70 && p[2] > p[0] + 50 && p[1] < 70; }),
              3);
}

TEST(DuelHarness, TheCameraFollowsTheWalkingWizard) {
    const std::string before = ScratchPath("walk-0.png");
    const std::string after = ScratchPath("walk-100.png");
    ASSERT_EQ(RunHarness("--start single --frames 251" + kDefaultCamera + SmallExcept({150, 250}) +
                         "--event '150 keydown 200' "
                         "--event '250 keyup 200' --shot 150:" +
                         before + " --shot 250:" + after),
              0);
    const RgbaPicture first = Shot(before), last = Shot(after);
    const auto [x0, y0, x1, y1] = kWizardBox;
    EXPECT_GT(Count(first, x0, y0, x1, y1, RedRobe), 60);
    EXPECT_GT(Count(last, x0, y0, x1, y1, RedRobe), 60);
    // The island moved under it.
    int changed = 0;
    for (int y = 0; y < 480; y += 4)
        for (int x = 0; x < 640; x += 4) {
            const uint8_t* a = first.At(x, y);
            const uint8_t* b = last.At(x, y);
            changed += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 40;
        }
    EXPECT_GT(changed, 160 * 120 / 10);
}

TEST(DuelHarness, ABurningWizardShowsItsFlames) {
    const std::string cold = ScratchPath("cold.png");
    const std::string burning = ScratchPath("burning.png");
    ASSERT_EQ(RunHarness("--mode duel-burning --frames 76" + SmallExcept({25, 75}) +
                         "--shot 25:" + cold + " --shot 75:" + burning),
              0);
    const int before = Count(Shot(cold), 260, 40, 400, 220, Flame);
    const int after = Count(Shot(burning), 260, 40, 400, 220, Flame);
    EXPECT_GT(after, before + 30) << before;
}

TEST(DuelHarness, KeyOShowsThePhysicsSpheres) {
    const std::string plain = ScratchPath("plain.png");
    const std::string spheres = ScratchPath("spheres.png");
    const std::string small = SmallExcept({160});
    ASSERT_EQ(
        RunHarness("--start single --frames 161" + kDefaultCamera + small + "--shot 160:" + plain),
        0);
    ASSERT_EQ(RunHarness("--start single --debug-keys --frames 161" + kDefaultCamera + small +
                         "--event '150 keydown 24' "
                         "--event '151 keyup 24' --shot 160:" +
                         spheres),
              0);
    const RgbaPicture a = Shot(plain), b = Shot(spheres);
    // The wizard's three spheres cover its robe.
    const auto [x0, y0, x1, y1] = kWizardBox;
    EXPECT_GT(Count(a, x0, y0, x1, y1, RedRobe), 60);
    EXPECT_LT(Count(b, x0, y0, x1, y1, RedRobe), 20);
}

TEST(DuelHarness, TheMatchLogTellsTheSameMatchTheSameWay) {
    // The user walks into the sea, drowns slowly in it, the other side
    // scores, and after the pause the wizard is back and walks in again;
    // at 20 frames a second.
    const std::string script = "--start single --still-camera --step 5 --frames 400" +
                               SmallExcept({}) + "--event '30 keydown 200' --match-log ";
    const std::string first = ScratchPath("first.log");
    const std::string second = ScratchPath("second.log");
    ASSERT_EQ(RunHarness(script + first), 0);
    ASSERT_EQ(RunHarness(script + second), 0);
    const std::string log = ReadText(first);
    EXPECT_EQ(log, ReadText(second));
    EXPECT_EQ(log.rfind("0 start\n", 0), 0u);
    const size_t death = log.find(" death 0 0\n");
    ASSERT_NE(death, std::string::npos);
    EXPECT_NE(log.find(" hit 0 0.9850\n"), std::string::npos); // 0.003 a centisecond
    EXPECT_NE(log.find(" hit 0 -"), std::string::npos);        // the last hit takes it below 0
    EXPECT_NE(log.find(" bout 0 1\n", death), std::string::npos);
}

TEST(DuelHarness, TenThousandFramesOfWalkingAndTurningEndNormally) {
    const int frames = VESK_SANITIZED ? 1000 : 10000;
    std::string events = SmallExcept({});
    const int walkKeys[] = {200, 203, 208, 205};
    for (int f = 200, k = 0; f < frames - 200; f += 400, ++k) {
        const std::string key = std::to_string(walkKeys[k % 4]);
        events += " --event '" + std::to_string(f) + " keydown " + key + "'";
        events += " --event '" + std::to_string(f + 300) + " keyup " + key + "'";
        events += " --event '" + std::to_string(f + 20) + " down right'";
        for (int m = 1; m <= 10; ++m)
            events += " --event '" + std::to_string(f + 20 + m) + " move " +
                      std::to_string(320 + (k % 2 ? 15 : -15)) + " " + std::to_string(239 + k % 3) +
                      "'";
        events += " --event '" + std::to_string(f + 31) + " up right'";
        events += " --event '" + std::to_string(f + 50) + " wheel " + (k % 2 ? "1" : "-1") + "'";
        // A click: the cast gesture, with its aim through the depth buffer.
        events += " --event '" + std::to_string(f + 100) + " down left'";
        events += " --event '" + std::to_string(f + 101) + " up left'";
    }
    const std::string log = ScratchPath("long.log");
    ASSERT_EQ(RunHarness("--start single --frames " + std::to_string(frames) + events +
                         " --match-log " + log),
              0);
    std::ifstream in(log);
    std::string line;
    int lines = 0, lastFrame = -1;
    const std::set<std::string> words = {"start", "cast", "hit", "death", "bout"};
    while (std::getline(in, line)) {
        int frame = -1;
        char word[16] = {};
        ASSERT_EQ(std::sscanf(line.c_str(), "%d %15s", &frame, word), 2) << line;
        EXPECT_GE(frame, lastFrame) << line;
        EXPECT_LT(frame, frames) << line;
        EXPECT_TRUE(words.count(word)) << line;
        lastFrame = frame;
        ++lines;
    }
    EXPECT_GE(lines, 2); // the start and at least one cast
}
