// The replays' folder: where XDG_DATA_HOME or the home puts it, files made
// new and never through a link, and only the newest twenty of the game's
// own kept.
#include "platform/replay_files.h"

#include "support/data_home.h"
#include "support/harness_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// HOME set to `folder` while this lives.
class ScopedHome {
public:
    explicit ScopedHome(const std::string& folder) {
        const char* now = std::getenv("HOME");
        if (now) before = now;
        setenv("HOME", folder.c_str(), 1);
    }
    ~ScopedHome() { setenv("HOME", before.c_str(), 1); }

private:
    std::string before;
};

void Touch(const std::string& path) {
    std::ofstream(path) << "x";
}

} // namespace

TEST(ReplayFiles, TheFolderIsUnderAnAbsoluteXdgDataHomeOrElseTheHome) {
    const std::string scratch = ScratchPath("homes");
    std::filesystem::create_directories(scratch);
    const ScopedHome home(scratch + "/home");
    struct Case {
        const char* dataHome;
        std::string folder;
    };
    const Case cases[] = {
        {"/DATA", scratch + "/data/vesk/replays"},
        {"", scratch + "/home/.local/share/vesk/replays"},
        // Relative: ignored, as the standard says (the game changes folders).
        {"relative/data", scratch + "/home/.local/share/vesk/replays"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataHome);
        std::string value = c.dataHome;
        if (value == "/DATA") value = scratch + "/data/";
        const ScopedDataHome data(value);
        EXPECT_EQ(ReplayFolder(true), c.folder);
        EXPECT_TRUE(std::filesystem::is_directory(c.folder));
        const auto mode = std::filesystem::status(c.folder).permissions();
        EXPECT_EQ(mode & std::filesystem::perms::group_all, std::filesystem::perms::none);
    }
    // A file where a folder should be: no folder, and no replay.
    const ScopedDataHome blocked(scratch + "/blocked");
    Touch(scratch + "/blocked");
    EXPECT_EQ(ReplayFolder(true), "");
    ReplayOutputFile file;
    EXPECT_FALSE(file.CreateIn(ReplayFolder(true)));
}

TEST(ReplayFiles, NewFilesNeverReplaceOneAndTheNewestTwentyAreKept) {
    const std::string folder = ScratchPath("replays");
    std::filesystem::create_directories(folder);
    // Older replays, one that is a link, and files of others.
    for (int day = 1; day <= 25; ++day) {
        char name[64];
        std::snprintf(name, sizeof name, "/duel-202601%02d-120000-00.replay", day);
        Touch(folder + name);
    }
    std::filesystem::create_symlink(folder + "/duel-20260101-120000-00.replay",
                                    folder + "/duel-20250101-120000-00.replay");
    Touch(folder + "/notes.txt");
    Touch(folder + "/duel-2026-bad.replay");

    ReplayOutputFile a, b;
    ASSERT_TRUE(a.CreateIn(folder));
    ASSERT_TRUE(b.CreateIn(folder));
    EXPECT_NE(a.Path(), b.Path());
    const uint8_t bytes[] = {1, 2, 3};
    EXPECT_TRUE(a.Write(bytes, sizeof bytes));
    a.Close();
    EXPECT_EQ(std::filesystem::file_size(a.Path()), 3u);

    PruneReplays(folder, kReplaysKept, b.Path());
    const std::vector<std::string> kept = ListReplays(folder);
    ASSERT_EQ(kept.size(), kReplaysKept);
    EXPECT_EQ(kept.back(), b.Path());
    EXPECT_EQ(kept[kept.size() - 2], a.Path());
    // The oldest went; the newest of the old ones stayed.
    EXPECT_FALSE(std::filesystem::exists(folder + "/duel-20260107-120000-00.replay"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/duel-20260108-120000-00.replay"));
    // Nothing that is not the game's own replay was touched.
    EXPECT_TRUE(std::filesystem::exists(folder + "/notes.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/duel-2026-bad.replay"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder + "/duel-20250101-120000-00.replay"));
}

TEST(ReplayFiles, ReadingRefusesWhatIsNoFileOrTooLong) {
    const std::string folder = ScratchPath("read");
    std::filesystem::create_directories(folder);
    Touch(folder + "/small");
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(ReadWholeFile(folder + "/small", 16, bytes, error));
    EXPECT_EQ(bytes.size(), 1u);
    EXPECT_FALSE(ReadWholeFile(folder + "/small", 0, bytes, error));
    EXPECT_NE(error.find("too long"), std::string::npos) << error;
    EXPECT_FALSE(ReadWholeFile(folder, 16, bytes, error));
    EXPECT_NE(error.find("not a file"), std::string::npos) << error;
    EXPECT_FALSE(ReadWholeFile(folder + "/missing", 16, bytes, error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}
