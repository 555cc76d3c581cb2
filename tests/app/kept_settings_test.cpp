// The settings from one run of the game to the next, through its own start-up
// and menus: a spoiled line is told once and gives its default, a change in
// the Options menu is in the file when the run ends, and the next run reads
// the file without a word.
#include "support/harness_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Escape ends the intro and opens the main menu; Down, Down, Enter open the
// options; Down and Left move the Music slider one step down.
std::string MusicOneStepDown() {
    const int keys[] = {1, 208, 208, 28, 208, 203};
    std::string events;
    int frame = 60;
    for (int key : keys) {
        events += " --event '" + std::to_string(frame) + " keydown " + std::to_string(key) + "'";
        events += " --event '" + std::to_string(frame + 2) + " keyup " + std::to_string(key) + "'";
        frame += 10;
    }
    return events + " --frames " + std::to_string(frame + 5);
}

} // namespace

TEST(KeptSettings, ASpoiledLineIsToldOnceAndAChangeLastsIntoTheNextRun) {
    const std::string folder = ScratchPath("vesk");
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/settings.cfg") << "music_volume=loud\nai_skill=0.5\n";
    const std::string log = ScratchPath("first.log");
    ASSERT_EQ(RunHarness("--settings '" + folder + "'" + MusicOneStepDown() + " > '" + log + "'"),
              0);
    const std::string first = ReadText(log);
    const std::string told = "vesk: settings: " + folder +
                             "/settings.cfg: music_volume=loud is not a number; defaults are "
                             "used for what could not be read\n";
    EXPECT_NE(first.find(told), std::string::npos) << first;
    EXPECT_EQ(first.find("settings:"), first.rfind("settings:")) << "told once: " << first;

    // The default (0.94) shows as the slider's top; one step down is 5 / 6.
    const std::string file = ReadText(folder + "/settings.cfg");
    EXPECT_NE(file.find("\nmusic_volume=0.8333333\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\nai_skill=0.5\n"), std::string::npos) << file;

    const std::string second = ScratchPath("second.log");
    ASSERT_EQ(RunHarness("--settings '" + folder + "' --frames 5 > '" + second + "'"), 0);
    EXPECT_EQ(ReadText(second).find("settings:"), std::string::npos) << ReadText(second);
}
