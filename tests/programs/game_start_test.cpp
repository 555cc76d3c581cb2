// How the game starts from a terminal: its options, and what it says when
// there is no display or no audio device to start with.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/command_run.h"
#include "support/harness_run.h"

namespace {

struct OptionCase {
    const char* arguments;
    int code;
    const char* says;
};

const OptionCase kOptions[] = {
    {"--version", 0, "vesk " VESK_VERSION "\n"},
    {"--help", 0, "--fullscreen"},
    {"--help", 0, "--windowed"},
    {"--windowed --help", 0, "--version"},
    // An unknown option neither starts the game nor goes by unnoticed.
    {"--windowd", 2, "vesk: unknown option \"--windowd\""},
    {"--fullscreen extra", 2, "unknown option \"extra\""},
};

TEST(GameStart, OptionsAreAnsweredWithoutStartingTheGame) {
    for (const OptionCase& c : kOptions) {
        // No display: an option that started the game would fail here.
        const CommandRun run = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY " +
                                          std::string(VESK_GAME) + " " + c.arguments);
        EXPECT_EQ(run.code, c.code) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.arguments << "\n" << run.output;
    }
}

TEST(GameStart, WithoutADisplayItSaysSoInOneLineAndFails) {
    // SDL would fall back to drawing into memory, where the game would run
    // on unseen.
    const char* programs[] = {VESK_GAME " --windowed", VESK_HARNESS " --frames 2"};
    for (const char* program : programs) {
        const CommandRun run = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " +
                                          std::string(program));
        SCOPED_TRACE(program);
        EXPECT_EQ(run.code, 1) << run.output;
        const std::vector<std::string> lines = Lines(run.output);
        ASSERT_EQ(lines.size(), 1u) << run.output;
        EXPECT_NE(lines[0].find("vesk: no display"), std::string::npos) << run.output;
    }
}

TEST(GameStart, WithoutAnAudioDeviceItSaysSoInOneLineAndPlaysOn) {
    // ALSA asked for a card that no machine has prints a screenful of its own.
    const std::string config = ScratchPath("asound.conf");
    std::ofstream(config) << "</usr/share/alsa/alsa.conf>\n"
                             "defaults.ctl.card 99\n"
                             "defaults.pcm.card 99\n";
    const CommandRun run = RunCommand("env SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH=" + config + " " +
                                      VESK_HARNESS + " --frames 5");
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(run.output, "vesk: no audio device: playing without sound\n");
    RemoveScratchFolder();
}

} // namespace
