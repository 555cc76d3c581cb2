// Replays as the harness makes and plays them: a duel recorded as it is
// played and played back gives the same match log, line for line; a replay
// cut off or changed plays up to the damage and says what it found; and a
// new duel's dice are its seed's, whatever was drawn before it.
#include "game/main_gm.h"

#include "math/random_generator.h"
#include "math/utility.h"
#include "platform/replay_files.h"
#include "support/data_home.h"
#include "support/duel_fixture.h"
#include "support/harness_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The lines of a log, and the frame each begins with.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

int FrameOf(const std::string& line) {
    return std::atoi(line.c_str());
}

// A user who turns the camera, walks two ways, casts twice (once after
// changing spell), flips the physics off and on, zooms, opens and leaves
// the help pages, pauses and goes on, and at last opens the main menu,
// under which the duel stands still.
const char* const kScriptedUser =
    "--event '100 down right' --event '101 move 400 200' --event '130 up right' "
    "--event '150 keydown 200' --event '300 keyup 200' --event '320 keydown 203' "
    "--event '400 keyup 203' --event '450 move 320 250' --event '451 down left' "
    "--event '452 up left' --event '500 keydown 82' --event '501 keyup 82' "
    "--event '550 move 300 260' --event '551 down left' --event '552 up left' "
    "--event '600 keydown 23' --event '601 keyup 23' --event '650 keydown 23' "
    "--event '651 keyup 23' --event '700 wheel 1' --event '750 keydown 59' "
    "--event '751 keyup 59' --event '800 keydown 1' --event '801 keyup 1' "
    "--event '820 keydown 25' --event '821 keyup 25' --event '825 keydown 57' "
    "--event '826 keyup 57' --event '850 keydown 1' --event '851 keyup 1' "
    "--event '900 down middle' --event '901 up middle'";

// The same kind of duel played with the pad alone: the stick walks, the
// right shoulder changes the spell, the trigger holds the aim and A casts.
const char* const kScriptedPad =
    " --event '1 pad connect' --event '5 pad axis leftx -32767' --event '60 pad axis leftx 0'"
    " --event '70 pad down rb' --event '72 pad up rb' --event '74 pad axis lt 32767'"
    " --event '74 pad axis righty 16000' --event '76 pad axis righty 0'"
    " --event '77 pad down a' --event '79 pad up a' --event '80 pad axis lt 0'"
    " --event '300 pad axis lefty 32767' --event '340 pad axis lefty 0'"
    " --event '350 pad down a' --event '352 pad up a'";

// Under the sanitizers a frame costs some twelve times more: shorter runs.
constexpr int kShorter = VESK_SANITIZED ? 5 : 1;

class ReplayRun : public ::testing::Test {
protected:
    void SetUp() override {
        dataHome = ScratchPath("data");
        std::filesystem::create_directories(dataHome);
        home = std::make_unique<ScopedDataHome>(dataHome);
    }

    // Plays `arguments` for `frames` frames, recording; the replay it left.
    std::string Record(const std::string& arguments, int frames, const std::string& log) {
        EXPECT_EQ(RunHarness(arguments + " --frames " + std::to_string(frames) +
                             " --event '0 resize 64 48' --positions 50 --match-log " + log),
                  0);
        const std::vector<std::string> replays = ListReplays(ReplayFolder(false));
        EXPECT_EQ(replays.size(), 1u) << "one duel, one replay";
        return replays.empty() ? "" : replays.back();
    }
    // Plays the replay back for that many frames; what the harness printed.
    std::string Play(const std::string& replay, int frames, const std::string& log) {
        const std::string output = ScratchPath("output.txt");
        RunHarness("--replay " + replay + " --frames " + std::to_string(frames) +
                   " --event '0 resize 64 48' --positions 50 --match-log " + log + " > " + output);
        return ReadText(output);
    }

    std::string dataHome;
    std::unique_ptr<ScopedDataHome> home;
};

} // namespace

TEST_F(ReplayRun, ARecordedDuelPlaysBackToTheSameMatchLog) {
    struct Case {
        const char* what;
        std::string arguments;
        int frames;
        const char* mustHappen; // a line the duel's log must hold, or it proves little
    };
    const Case cases[] = {
        {"a scripted user against the computer",
         std::string("--start single --seed 3 ") + kScriptedUser, 1000, " cast 0 "},
        {"a scripted gamepad user against the computer",
         std::string("--start single --seed 5 --still-camera --step 5") + kScriptedPad, 400,
         " cast 0 "},
        {"a match between computers", "--start computers --seed 7", 3000 / kShorter,
         VESK_SANITIZED ? " cast 1 " : " death "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(ReplayFolder(false));
        const std::string live = ScratchPath("live.log"), played = ScratchPath("played.log");
        const std::string replay = Record(c.arguments, c.frames, live);
        ASSERT_FALSE(replay.empty());
        const std::string output = Play(replay, c.frames, played);
        const std::string want = ReadText(live);
        EXPECT_NE(want.find(c.mustHappen), std::string::npos) << want;
        EXPECT_TRUE(ReadText(played) == want) << output;
        EXPECT_EQ(output.find("damaged"), std::string::npos) << output;
    }
}

// A file cut short or changed plays what comes before the damage, exactly
// as it went, then stops with the reason; one that is no replay, or of
// another format, plays nothing.
TEST_F(ReplayRun, DamagedReplaysPlayUpToTheDamageAndSayWhy) {
    const std::string live = ScratchPath("live.log");
    const int frames = 1000 / kShorter;
    const std::string replay = Record("--start computers --seed 7", frames, live);
    ASSERT_FALSE(replay.empty());
    const std::string whole = ReadText(replay);
    const std::vector<std::string> liveLines = Lines(ReadText(live));
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
        bool plays; // some frames come before the damage
    };
    // Where the frames begin: after the magic, the format, the header's
    // length and checksum, and the header.
    ASSERT_GT(whole.size(), 20u);
    const size_t framesAt = 20 + (uint8_t(whole[12]) | uint8_t(whole[13]) << 8 |
                                  uint8_t(whole[14]) << 16 | size_t(uint8_t(whole[15])) << 24);
    ASSERT_LT(framesAt, whole.size());
    std::string changed = whole;
    changed[framesAt + (whole.size() - framesAt) * 3 / 4] ^= 0x20;
    std::string otherFormat = whole;
    otherFormat[8] = 9;
    const Case cases[] = {
        {"cut off mid-way", whole.substr(0, framesAt + (whole.size() - framesAt) * 2 / 3),
         "cut off inside a chunk", true},
        {"a byte changed", changed, "checksum does not match", true},
        {"another format", otherFormat, "format version 9", false},
        {"not a replay", "serverip=\"1.2.3.4\"\n", "not a replay file", false},
        {"empty", "", "not a replay file", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = ScratchPath("damaged.replay");
        WriteBytes(file, c.bytes);
        const std::string played = ScratchPath("played.log");
        std::remove(played.c_str());
        const std::string output = Play(file, c.plays ? frames : 3, played);
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
        const std::vector<std::string> lines = Lines(ReadText(played));
        if (!c.plays) {
            // No duel starts: the intro's island stands as it was.
            EXPECT_EQ(ReadText(played).find(" start"), std::string::npos) << ReadText(played);
            continue;
        }
        // What played is the live log's beginning, line for line, and
        // nothing after the frame the damage stopped it at.
        ASSERT_FALSE(lines.empty());
        ASSERT_LE(lines.size(), liveLines.size());
        for (size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i], liveLines[i]) << i;
        EXPECT_LT(lines.size(), liveLines.size());
        EXPECT_GT(FrameOf(lines.back()), 100 / kShorter);
    }
}

namespace {

class DuelDice : public DuelFixture {
protected:
    void SetUp() override {
        GLTest::SetUp();
        EnterDuel(duelMode);
        SetFixedDuelSeed(true, 11);
    }
    void TearDown() override {
        SetFixedDuelSeed(false, 1);
        duelMode.Shutdown();
        GLTest::TearDown();
    }
    // What the duel's dice will show next, read off a copy.
    static std::vector<int32_t> NextDice() {
        RandomGenerator copy = DuelRandom();
        std::vector<int32_t> dice;
        for (int i = 0; i < 32; ++i) dice.push_back(copy.Next());
        return dice;
    }
};

} // namespace

// The music synthesiser draws some 96,000 numbers from the C library at its
// set-up, and a duel draws its own as it goes: neither reaches the next duel.
TEST_F(DuelDice, AFirstAndALaterDuelInOneProcessDrawTheSameDice) {
    duelMode.StartDuel(false, false, false, 1.0);
    const std::vector<int32_t> first = NextDice();
    for (int i = 0; i < 200; ++i) RandomInt(100);
    for (int i = 0; i < 95998; ++i) (void)std::rand();
    duelMode.StartDuel(false, false, false, 0.5);
    EXPECT_EQ(NextDice(), first);
}
