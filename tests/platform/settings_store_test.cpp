// The settings kept between runs: what a spoiled, missing or oversized file
// gives, that a failed write leaves the old file whole, and that two games
// writing at once keep each other's changes.
#include "platform/settings_file.h"
#include "platform/settings_store.h"
#include "support/harness_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The key comes first, then the default and the lowest and highest value allowed: a store without
// a usable music_volume gives 4, and 0 to 6 are accepted, both ends included.
constexpr IntSetting kVolume{"music_volume", 4, 0, 6};
constexpr FloatSetting kSkill{"ai_skill", 1.0f, 0.0f, 1.0f};
constexpr BoolSetting kInvert{"invert_mouse_x", false};
const char* const kConnections[] = {"internet", "lan"};
// The program handles this setting as an index, while the file holds the name: 1 is written as
// connection=lan. The last number is the length of kConnections, so index 2 is already refused; a
// name added to the list needs that number raised too.
constexpr ChoiceSetting kConnection{"connection", 0, kConnections, 2};
// Checks characters only, not the shape of an address. The empty default passes as well, since
// find_first_not_of finds nothing in it.
bool Dotted(const std::string& value) {
    return value.find_first_not_of("0123456789.") == std::string::npos;
}
constexpr TextSetting kAddress{"server_address", "", 15, Dotted};

// Shared by the whole file, because Collect is a plain function with no object to write to. A test
// that counts reports must clear it first; OpenedStore does so when it is built.
std::vector<std::string> reports;
void Collect(const std::string& line) {
    reports.push_back(line);
}

std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The unnamed stream is closed at the end of the statement, so the text is in the file before the
// caller goes on. An existing file is replaced, not added to.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A folder with the given settings file in it, opened by a store whose
// reports are collected.
struct OpenedStore {
    std::string folder;
    SettingsStore store;
    // The folder is made first, since an ofstream creates no folders. With writeFile false the
    // folder stays empty, which differs from an empty settings file. The reports are cleared
    // before the store opens, so that what a test counts comes from this store alone.
    explicit OpenedStore(const std::string& text, bool writeFile = true) {
        folder = ScratchPath("vesk");
        std::filesystem::create_directories(folder);
        if (writeFile) WriteText(folder + "/settings.cfg", text);
        reports.clear();
        store.Open(folder);
        store.SetReporter(Collect);
    }
    std::string File() const { return ReadText(folder + "/settings.cfg"); }
};

// The iterator leaves out "." and ".." but promises no order, so compare the result as it stands
// only where one name is expected.
std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename());
    return names;
}

} // namespace

TEST(SettingsStore, EachSpoiledFileGivesTheDefaultsOfWhatCouldNotBeReadAndOneLine) {
    struct Case {
        const char* name;
        std::string text;
        bool writeFile;
        int volume;           // what music_volume reads as
        bool invert;          // what invert_mouse_x reads as
        const char* reported; // in the one line, or null for no line at all
    };
    // One byte over the limit, so the size alone must be what is complained of.
    std::string huge(SettingsStore::kFileLimit + 1, '#');
    std::string garbled = "music_volume=2\n";
    for (int i = 0; i < 256; ++i) garbled += char(i * 37);
    // The nul case passes its length, 16, because a string built from the bare literal would end
    // at the nul and look like a good file. The number beyond 32 bits counts as no whole number
    // rather than as out of range, and two bad values in one file share one line, parted by a
    // semicolon.
    const Case cases[] = {
        {"missing", "", false, 4, false, nullptr},
        {"empty", "", true, 4, false, nullptr},
        {"good", "music_volume=2\ninvert_mouse_x=yes\n", true, 2, true, nullptr},
        {"spaces and CRLF", "  music_volume = 5 \r\n invert_mouse_x=On\r\n", true, 5, true,
         nullptr},
        {"truncated mid-line", "invert_mouse_x=yes\nmusic_vol", true, 4, true,
         "line 2 is not key=value"},
        {"truncated after =", "invert_mouse_x=yes\nmusic_volume=", true, 4, true,
         "music_volume= is not a whole number"},
        {"huge", huge, true, 4, false, "too large"},
        {"garbled", garbled, true, 2, false, "lines are not key=value (the first is line 2)"},
        {"wrong type", "music_volume=loud\ninvert_mouse_x=maybe\n", true, 4, false,
         "music_volume=loud is not a whole number; invert_mouse_x=maybe is not yes or no"},
        {"out of range", "music_volume=7\n", true, 4, false,
         "music_volume=7 is out of range (0 to 6)"},
        {"beyond 32 bits", "music_volume=99999999999\n", true, 4, false, "is not a whole number"},
        {"a nul byte", std::string("music_volume=3\0\n", 16), true, 4, false,
         "line 1 is not key=value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenedStore opened(c.text, c.writeFile);
        EXPECT_EQ(opened.store.Get(kVolume), c.volume);
        EXPECT_EQ(opened.store.Get(kInvert), c.invert);
        opened.store.ReportProblems();
        if (!c.reported) {
            // The streamed text is evaluated only when the check fails, so reports[0] is never
            // read from an empty list.
            EXPECT_TRUE(reports.empty()) << reports[0];
            continue;
        }
        // An assertion that ends the test here, because the lines below index reports[0].
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].find(c.reported), std::string::npos) << reports[0];
        // Position 0 means that the line starts with the full path of the file.
        EXPECT_EQ(reports[0].find("settings: " + opened.folder + "/settings.cfg: "), 0u);
        // Told once: reading again says nothing more.
        opened.store.Get(kVolume);
        opened.store.Get(kInvert);
        opened.store.ReportProblems();
        EXPECT_EQ(reports.size(), 1u);
    }
}

TEST(SettingsStore, EachKindReadsWhatItWroteAndRefusesWhatItDoesNotAllow) {
    OpenedStore opened("");
    SettingsStore& store = opened.store;
    EXPECT_TRUE(store.Set(kVolume, 6));
    EXPECT_FALSE(store.Set(kVolume, 7));
    EXPECT_FALSE(store.Set(kVolume, -1));
    // As floats, 0.1f + 0.2f rounds to the same value as 0.3f. The short text 0.3 in the file
    // therefore reads back as exactly this number, and the comparison further down can be exact.
    EXPECT_TRUE(store.Set(kSkill, 0.1f + 0.2f));
    EXPECT_FALSE(store.Set(kSkill, 1.5f));
    // NaN is neither below the minimum nor above the maximum, so a check for those two alone would
    // let it in.
    EXPECT_FALSE(store.Set(kSkill, std::nanf("")));
    EXPECT_TRUE(store.Set(kInvert, true));
    EXPECT_TRUE(store.Set(kConnection, 1));
    EXPECT_FALSE(store.Set(kConnection, 2));
    EXPECT_TRUE(store.Set(kAddress, "10.0.0.2"));
    EXPECT_FALSE(store.Set(kAddress, "10.0.0.2\nmusic_volume=0")); // no line of its own
    EXPECT_FALSE(store.Set(kAddress, "1234567890123456"));         // longer than 15
    EXPECT_FALSE(store.Set(kAddress, "host.example"));             // refused by its check

    // A second store has none of the first one's values in memory, so what it returns has been
    // through the file. It also shows that a refused Set leaves the earlier value: music_volume is
    // still 6 after 7 and -1.
    SettingsStore again;
    again.Open(opened.folder);
    EXPECT_EQ(again.Get(kVolume), 6);
    EXPECT_EQ(again.Get(kSkill), 0.1f + 0.2f);
    EXPECT_TRUE(again.Get(kInvert));
    EXPECT_EQ(again.Get(kConnection), 1);
    EXPECT_EQ(again.Get(kAddress), "10.0.0.2");
    const std::string file = opened.File();
    // The newline in front of the key makes the match start at the beginning of a line, so a key
    // that merely ends in the same letters cannot pass.
    EXPECT_NE(file.find("\nconnection=lan\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\ninvert_mouse_x=yes\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\nai_skill=0.3\n"), std::string::npos) << file;
    EXPECT_TRUE(reports.empty());
}

TEST(SettingsStore, AValueNotStoredIsTheFallbackAndLookupSaysSo) {
    OpenedStore opened("ai_skill=2\n");
    // A number outside the setting's range, so that any write by the failed Lookup would show.
    float skill = -1.0f;
    EXPECT_FALSE(opened.store.Lookup(kSkill, skill)); // out of range
    EXPECT_EQ(skill, -1.0f);
    EXPECT_EQ(opened.store.Get(kSkill), 1.0f);
    int connection = -1;
    EXPECT_FALSE(opened.store.Lookup(kConnection, connection)); // not there
    EXPECT_EQ(opened.store.Get(kConnection), 0);
}

TEST(SettingsStore, KeysItDoesNotKnowAndOtherGamesChangesAreKept) {
    OpenedStore opened("# a player's note\nresolution=1920x1080\nmusic_volume=1\n");
    // Another game changes the file after this one read it.
    WriteText(opened.folder + "/settings.cfg", "resolution=1920x1080\nmusic_volume=1\nbright=5\n");
    // Set has to take up the file as it is now, not as it was at Open. Writing back the earlier
    // copy would lose bright=5.
    ASSERT_TRUE(opened.store.Set(kVolume, 3));
    const std::string file = opened.File();
    // One search for three lines in a row proves the order too: the volume is changed in its
    // place, between two keys the store does not know.
    EXPECT_NE(file.find("\nresolution=1920x1080\nmusic_volume=3\nbright=5\n"), std::string::npos)
        << file;
    // Searching backwards from position 0 matches only at the very start. The replaced text had no
    // such line, so this write put it there.
    EXPECT_EQ(file.rfind("# ", 0), 0u) << "the file opens with a word to the player";
}

TEST(SettingsStore, ASpoiledValueGivesWayToItsDefaultAtTheNextWrite) {
    OpenedStore opened("music_volume=99\nresolution=huge\n");
    EXPECT_EQ(opened.store.Get(kVolume), 4);
    // Changing one setting rewrites the file, and that is when the unreadable value of another
    // one, 99 against a highest of 6, is dropped.
    ASSERT_TRUE(opened.store.Set(kInvert, true));
    // The value this version could not read is gone; the key it does not
    // know stays for the version that wrote it.
    EXPECT_EQ(opened.File().find("music_volume"), std::string::npos) << opened.File();
    EXPECT_NE(opened.File().find("\nresolution=huge\n"), std::string::npos) << opened.File();
    SettingsStore again;
    again.SetReporter(Collect);
    reports.clear();
    again.Open(opened.folder);
    EXPECT_EQ(again.Get(kVolume), 4);
    again.ReportProblems();
    EXPECT_TRUE(reports.empty());
}

TEST(SettingsStore, AFolderThatCannotBeMadeOrWrittenKeepsTheRunsValuesAndSaysSoOnce) {
    // A file where a folder should be: the folder cannot be made, even by root.
    const std::string blocker = ScratchPath("blocker");
    WriteText(blocker, "not a folder");
    // The settings file's name taken by a folder: the file cannot be put there.
    const std::string taken = ScratchPath("taken");
    std::filesystem::create_directories(taken + "/settings.cfg");
    struct Case {
        std::string folder;
        std::vector<const char*> lines; // the start's, then the first failed write's
    };
    const Case cases[] = {
        {blocker + "/vesk", {"the folder cannot be made (Not a directory); settings are not kept"}},
        {taken,
         {"the file cannot be read (not a regular file)",
          "the file cannot be written (Is a directory); settings are not kept"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        reports.clear();
        SettingsStore store;
        store.SetReporter(Collect);
        store.Open(c.folder);
        store.ReportProblems();
        // True says that the value was accepted, not that it reached the disk: in both cases here
        // the write fails and the value lives on in memory.
        EXPECT_TRUE(store.Set(kVolume, 2));
        EXPECT_TRUE(store.Set(kVolume, 3));
        EXPECT_EQ(store.Get(kVolume), 3);
        // Two writes fail in each case, yet the count has room for one complaint about keeping the
        // settings.
        ASSERT_EQ(reports.size(), c.lines.size());
        for (size_t i = 0; i < reports.size(); ++i)
            EXPECT_NE(reports[i].find(c.lines[i]), std::string::npos) << reports[i];
    }
    EXPECT_EQ(FolderNames(taken), std::vector<std::string>{"settings.cfg"})
        << "nothing left beside";
}

TEST(SettingsStore, AWriteCutShortLeavesTheOldFileWholeAndNothingBesideIt) {
    OpenedStore opened("music_volume=1\n");
    ASSERT_TRUE(opened.store.Set(kVolume, 2));
    const std::string before = opened.File();
    // The process may write no file longer than a few bytes: the new file is
    // cut short, as on a full disk.
    rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with EFBIG instead, the "File too large" expected below.
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = old;
    // Only the soft limit is lowered, so the old one can be put back without special rights. Eight
    // bytes are too few even for the line music_volume=2, which has 14.
    tiny.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    opened.store.Set(kAddress, "10.0.0.9");
    // Put back before any check, since the limit holds for every file this process writes, a log
    // of the test's output included.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(opened.File(), before);
    EXPECT_EQ(FolderNames(opened.folder), std::vector<std::string>{"settings.cfg"});
    ASSERT_EQ(reports.size(), 0u) << "held until the start has read everything";
    opened.store.ReportProblems();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("the file cannot be written (File too large)"), std::string::npos)
        << reports[0];
}

TEST(SettingsStore, TwoGamesWritingAtOnceKeepBothTheirChangesInAWholeFile) {
    const std::string folder = ScratchPath("vesk");
    constexpr IntSetting kFirst{"first", 0, 0, 1000};
    constexpr IntSetting kSecond{"second", 0, 0, 1000};
    constexpr int kWrites = 200;
    pid_t children[2];
    for (int game = 0; game < 2; ++game) {
        children[game] = fork();
        ASSERT_GE(children[game], 0);
        // The parent goes on to start the next child; only a child, for which fork returned 0,
        // runs the lines below, and it leaves through _Exit without returning to the loop.
        if (children[game] != 0) continue;
        // A game of its own: opens the folder and changes its own setting
        // again and again while the other does the same. A reader in between
        // must always find a whole file.
        SettingsStore store;
        store.Open(folder);
        bool whole = true;
        for (int i = 1; i <= kWrites; ++i) {
            store.Set(game == 0 ? kFirst : kSecond, i);
            // A new reader each round takes its values from the file, not from this child's
            // memory. As no one else writes this child's key, any number but i means that the
            // other game wrote back an older copy.
            SettingsStore reader;
            reader.Open(folder);
            // Any complaint about the file ends the child with code 3, while code 4 stands for a
            // lost change. _Exit skips the exit handlers and the flushing of output buffers copied
            // from the parent.
            reader.SetReporter([](const std::string&) { std::_Exit(3); });
            if (reader.Get(game == 0 ? kFirst : kSecond) != i) whole = false;
            reader.ReportProblems();
        }
        std::_Exit(whole ? 0 : 4);
    }
    // Both children must have ended before the final values are read; until then either could
    // still be writing.
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    SettingsStore store;
    store.Open(folder);
    EXPECT_EQ(store.Get(kFirst), kWrites);
    EXPECT_EQ(store.Get(kSecond), kWrites);
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"settings.cfg"});
}

TEST(SettingsStore, WithoutAFolderTheValuesLastTheRunAndNothingIsWritten) {
    SettingsStore store;
    store.Open("");
    EXPECT_FALSE(store.Kept());
    // Set succeeds without a folder too, so Kept is what tells whether a value will outlast the
    // run.
    EXPECT_TRUE(store.Set(kVolume, 5));
    EXPECT_EQ(store.Get(kVolume), 5);
}

TEST(SettingsFolder, FollowsTheDesktopsRulesAndNeverTheTestersHome) {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    ASSERT_NE(xdg, nullptr) << "the test binary sets a scratch folder of its own";
    // Copied, because the setenv and unsetenv calls below may invalidate the pointer that getenv
    // returned.
    const std::string scratch = xdg;
    const char* homeWas = std::getenv("HOME");
    const std::string home = homeWas ? homeWas : "";
    struct Case {
        const char* xdg; // null: unset
        const char* home;
        const char* folder;
    };
    const Case cases[] = {
        {"/cfg", "/home/p", "/cfg/vesk"},
        {nullptr, "/home/p", "/home/p/.config/vesk"},
        {"", "/home/p", "/home/p/.config/vesk"},
        {"relative/cfg", "/home/p", "/home/p/.config/vesk"}, // relative: to be ignored
    };
    for (const Case& c : cases) {
        if (c.xdg)
            setenv("XDG_CONFIG_HOME", c.xdg, 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        setenv("HOME", c.home, 1);
        EXPECT_EQ(PlayerSettingsFolder(), c.folder) << (c.xdg ? c.xdg : "(unset)");
    }
    // The environment belongs to the whole process. Without this, later tests would look for
    // settings under the last case's folders instead of the scratch folder.
    setenv("XDG_CONFIG_HOME", scratch.c_str(), 1);
    if (homeWas)
        setenv("HOME", home.c_str(), 1);
    else
        unsetenv("HOME");
}

TEST(SettingsFile, ReadsOnlySmallRegularFiles) {
    const std::string folder = ScratchPath("files");
    std::filesystem::create_directories(folder + "/a-folder");
    WriteText(folder + "/small", "abc");
    WriteText(folder + "/large", std::string(101, 'x'));
    ASSERT_EQ(mkfifo((folder + "/pipe").c_str(), 0600), 0);
    struct Case {
        const char* name;
        FileReadResult result;
        const char* why;
    };
    const Case cases[] = {
        {"small", FileReadResult::Ok, ""},
        {"large", FileReadResult::TooLarge, "101 bytes, more than 100"},
        {"missing", FileReadResult::Missing, "No such file or directory"},
        {"a-folder", FileReadResult::Failed, "not a regular file"},
        {"pipe", FileReadResult::Failed, "not a regular file"}, // and no wait for a writer
    };
    for (const Case& c : cases) {
        // Filled beforehand to show that a failed read empties the bytes instead of leaving the
        // caller with old ones.
        std::string bytes = "left over", why;
        EXPECT_EQ(ReadSmallFile(folder + "/" + c.name, 100, bytes, why), c.result) << c.name;
        EXPECT_EQ(why, c.why) << c.name;
        EXPECT_EQ(bytes, c.result == FileReadResult::Ok ? "abc" : "") << c.name;
    }
}
