// The configuration file as the duel reads it: the key is never looked at,
// the value stands between the first two quotes after "=", and the address
// holds at most 15 characters.
#include "platform/config.h"
#include "platform/files.h"
#include "platform/settings_store.h"
#include "support/bmp_fixture.h"
#include "support/harness_run.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string ReadAddress(const std::string& text, const char* before = "") {
    const std::string path = ScratchPath("config.cfg");
    EXPECT_TRUE(WriteBytes(path, std::vector<uint8_t>(text.begin(), text.end())));
    Config config;
    std::strcpy(config.serverAddress, before);
    EXPECT_TRUE(config.Read(path.c_str()));
    return config.serverAddress;
}

} // namespace

TEST(Config, ReadsTheValueBetweenTheQuotes) {
    struct Case {
        const char* text;
        const char* address;
    };
    const Case cases[] = {
        {"serverip=\"192.168.1.20\"\n", "192.168.1.20"},
        {"anything at all=\"192.168.1.20\"\n", "192.168.1.20"}, // the key is not read
        {"serverip=   \"10.0.0.1\"", "10.0.0.1"},               // spaces before the quote skipped
        {"serverip=\" 10.0.0.1 \"", " 10.0.0.1 "},              // but kept inside it
        {"serverip=\"12345678901234567890\"", "123456789012345"},
        {"serverip=\"\"", ""},
        {"serverip=\"1.2.3.4\"\nserverip=\"5.6.7.8\"\n", "1.2.3.4"}, // the first setting only
        {"serverip=\"1.2.3", "1.2.3"}, // no closing quote: up to the end
        {"serverip 1.2.3.4", ""},      // no "=": nothing
        {"serverip=1.2.3.4", ""},      // no quotes: nothing
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadAddress(c.text, "old"), c.address) << c.text;
}

TEST(Config, ReadingStopsAtItsBoundsInALongFile) {
    // A key of 126 characters ends the key even without "="; the rest up to
    // the quote is skipped.
    EXPECT_EQ(ReadAddress(std::string(126, 'k') + "xx\"1.2.3.4\""), "1.2.3.4");
    // After 127 skipped characters the value starts wherever the file is.
    EXPECT_EQ(ReadAddress("k=" + std::string(127, ' ') + "1.2.3.4\""), "1.2.3.4");
}

TEST(Config, AMissingFileLeavesTheAddressAsItWas) {
    Config config;
    std::strcpy(config.serverAddress, "10.1.1.1");
    EXPECT_TRUE(config.Read(ScratchPath("no-such-config.cfg").c_str()));
    EXPECT_STREQ(config.serverAddress, "10.1.1.1");
    Config fresh;
    EXPECT_STREQ(fresh.serverAddress, "");
}

TEST(Config, TheFileWhereTheGameStartedWinsOverTheDataFolders) {
    const std::string start = ScratchPath("start"), data = ScratchPath("data");
    ASSERT_TRUE(std::filesystem::create_directories(start));
    ASSERT_TRUE(std::filesystem::create_directories(data));
    const std::string mine = "serverip=\"10.1.1.1\"", shipped = "serverip=\"10.2.2.2\"";
    ASSERT_TRUE(WriteBytes(start + "/config.cfg", std::vector<uint8_t>(mine.begin(), mine.end())));
    ASSERT_TRUE(
        WriteBytes(data + "/config.cfg", std::vector<uint8_t>(shipped.begin(), shipped.end())));
    const std::string before = std::filesystem::current_path();
    ASSERT_TRUE(ChangeDirectory(start.c_str()));
    SetDataFolder(data.c_str());
    ASSERT_TRUE(EnterDataFolder());

    Config config;
    config.Read(PreferStartFolder("config.cfg").c_str());
    EXPECT_STREQ(config.serverAddress, "10.1.1.1");
    std::filesystem::remove(start + "/config.cfg");
    config.Read(PreferStartFolder("config.cfg").c_str());
    EXPECT_STREQ(config.serverAddress, "10.2.2.2");

    LeaveDataFolder();
    ASSERT_TRUE(ChangeDirectory(before.c_str()));
}

TEST(Config, TheStartFolderWinsOverTheSettingsFolderAndThatOverTheData) {
    const std::string start = ScratchPath("start"), kept = ScratchPath("kept"),
                      data = ScratchPath("data");
    for (const std::string& folder : {start, kept, data})
        ASSERT_TRUE(std::filesystem::create_directories(folder));
    const std::string before = std::filesystem::current_path();
    ASSERT_TRUE(ChangeDirectory(start.c_str()));
    SetDataFolder(data.c_str());
    ASSERT_TRUE(EnterDataFolder());
    struct Case {
        std::vector<std::string> holding; // the folders with a config.cfg
        bool keptRun;                     // the run keeps settings
        std::string address;
    };
    const Case cases[] = {
        {{start, kept, data}, true, "start"},
        {{kept, data}, true, "kept"},
        {{data}, true, "data"},
        {{kept, data}, false, "data"}, // a run that keeps no settings has no such folder
        {{}, true, ""},
    };
    for (const Case& c : cases) {
        for (const std::string& folder : {start, kept, data})
            std::filesystem::remove(folder + "/config.cfg");
        for (const std::string& folder : c.holding) {
            const std::string text = "serverip=\"" + folder.substr(folder.rfind('/') + 1) + "\"";
            ASSERT_TRUE(
                WriteBytes(folder + "/config.cfg", std::vector<uint8_t>(text.begin(), text.end())));
        }
        settings.Open(c.keptRun ? kept : "");
        Config config;
        config.Read(ConfigFilePath().c_str());
        EXPECT_EQ(std::string(config.serverAddress), c.address) << c.holding.size();
    }
    LeaveDataFolder();
    ASSERT_TRUE(ChangeDirectory(before.c_str()));
}
