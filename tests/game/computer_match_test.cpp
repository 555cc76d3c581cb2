// A long match between two computer players as the harness runs it: both
// wizards die and come back, nothing leaves the world, and the match log is
// the same bytes every time.
#include "support/harness_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// FNV-1a over the log's bytes. A change to the game's rules that changes
// how this match goes (a spell's numbers, the computer's choices, the bouts)
// records the new value here in the same commit; any other change that
// moves it has made the match depend on something it should not.
// 0x752854ec507f40f2 since the duel draws from its own generator, seeded at
// its start, and the particles from a stream of their own.
constexpr uint64_t kMatchHash = 0x752854ec507f40f2ull;

uint64_t Fnv1a(const std::string& bytes) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The frames cost mostly drawing, so the picture is drawn small; the match
// is the same at any size, since only the shape of the view reaches the game.
std::string MatchArguments(int frames, const std::string& log) {
    return "--start computers --seed 7 --frames " + std::to_string(frames) +
           " --event '0 resize 64 48' --positions 100 --match-log " + log;
}

struct SideRecord {
    int deaths = 0;
    int firstDeath = -1;
    int castsAfterDeath = 0; // casts a bout after its first death: it is back
};

} // namespace

TEST(ComputerMatch, BothWizardsDieAndReturnAndTheLogIsTheSameEveryTime) {
    // Under the sanitizers a frame costs some twelve times more: a shorter
    // match, run twice, stands in for the recorded one.
    const int frames = VESK_SANITIZED ? 1000 : 30000;
    const std::string path = ScratchPath("match.log");
    ASSERT_EQ(RunHarness(MatchArguments(frames, path)), 0);
    const std::string log = ReadText(path);

    std::istringstream lines(log);
    std::string line;
    SideRecord sides[2];
    int positions = 0;
    while (std::getline(lines, line)) {
        int frame = -1, used = 0;
        char word[16] = {};
        ASSERT_EQ(std::sscanf(line.c_str(), "%d %15s %n", &frame, word, &used), 2) << line;
        const char* rest = line.c_str() + used;
        const std::string what = word;
        EXPECT_NE(what, "outside") << line;
        EXPECT_EQ(line.find("nan"), std::string::npos) << line;
        EXPECT_EQ(line.find("inf"), std::string::npos) << line;
        int side = -1, value = 0;
        if (what == "where") {
            float x = 0, y = 0, z = 0;
            ASSERT_EQ(std::sscanf(rest, "%d %f %f %f", &side, &x, &y, &z), 4) << line;
            EXPECT_LE(std::fabs(x), 600.0f) << line;
            EXPECT_LE(std::fabs(z), 600.0f) << line;
            EXPECT_GT(y, -100.0f) << line;
            ++positions;
        } else if (what == "death") {
            ASSERT_EQ(std::sscanf(rest, "%d %d", &side, &value), 2) << line;
            ASSERT_TRUE(side == 0 || side == 1) << line;
            if (sides[side].deaths++ == 0) sides[side].firstDeath = frame;
        } else if (what == "cast") {
            ASSERT_EQ(std::sscanf(rest, "%d %d", &side, &value), 2) << line;
            ASSERT_TRUE(side == 0 || side == 1) << line;
            // A dead wizard casts nothing: a cast after the pause that
            // follows a death is the wizard of the next bout.
            const SideRecord& s = sides[side];
            if (s.deaths > 0 && frame > s.firstDeath + 500) ++sides[side].castsAfterDeath;
        }
    }
    EXPECT_EQ(positions, 2 * ((frames + 99) / 100));
    if (!VESK_SANITIZED) {
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE(side);
            EXPECT_GE(sides[side].deaths, 1);
            EXPECT_GE(sides[side].castsAfterDeath, 1);
        }
        char hash[32];
        std::snprintf(hash, sizeof hash, "0x%016llx", static_cast<unsigned long long>(Fnv1a(log)));
        char expected[32];
        std::snprintf(expected, sizeof expected, "0x%016llx",
                      static_cast<unsigned long long>(kMatchHash));
        EXPECT_STREQ(hash, expected) << "the match went differently";
    } else {
        const std::string again = ScratchPath("again.log");
        ASSERT_EQ(RunHarness(MatchArguments(frames, again)), 0);
        EXPECT_TRUE(log == ReadText(again)) << "the same match went two ways";
    }
}
