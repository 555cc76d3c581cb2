// Damaged or missing game files, each in a copy of the game's data: the duel
// starts and runs on, and the file says what is wrong with it in one line.
// And the harness's own files: one it cannot write is named as such.
#include "support/harness_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The command's exit code and everything it printed; -1 when it did not end
// by itself within the time given.
int RunCommand(const std::string& command, std::string& output) {
    const std::string log = ScratchPath("run.log");
    const int status = std::system((command + " > '" + log + "' 2>&1").c_str());
    output = ReadText(log);
    if (status == -1 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

} // namespace

TEST(BadData, EachDamagedOrMissingFileSaysSoInOneLineAndTheDuelPlaysOn) {
    struct Case {
        const char* name;
        const char* file; // in the data folder
        // What the file becomes: its first `keep` bytes (0 takes it away),
        // or `text` in its place when not null.
        double keep;
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"a missing model", "objects/wizard.b3d", 0, nullptr,
         "vesk: Cannot read file: objects\\wizard.b3d file not found.\n"},
        {"a model cut short", "objects/trees.b3d", 0.5, nullptr,
         "vesk: Cannot read file: objects\\trees.b3d file is not of correct format.\n"},
        {"a font width table cut short", "textures/text/impactVerdana16.dat", 100.0 / 256, nullptr,
         "vesk: FontSize file text\\impactVerdana16.dat is damaged: 100 of its 256 widths are "
         "there, the rest are drawn as nothing\n"},
        {"a missing effect", "sounds/thunder.wav", 0, nullptr,
         "vesk: the sound sounds\\thunder.wav: Error opening sound file\n"},
        {"an effect that is no WAV file", "sounds/slide.wav", 0, "RIFF, but nothing of a wave",
         "vesk: the sound sounds\\slide.wav: FILE IS NOT WAVE FILE\n"},
        {"a missing tune", "music/wizard3.mid", 0, nullptr,
         "vesk: The tune music\\wizard3.mid was not found; playing without music\n"},
        // The synthesiser used to spin on this one inside the mixer's lock:
        // the duel froze at its first sound effect and ignored SIGTERM.
        {"a tune cut in half", "music/wizard3.mid", 0.5, nullptr,
         "vesk: The tune music\\wizard3.mid was refused: track 7 runs past the end of the file; "
         "playing without music\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The game's data, linked rather than copied, with the one file changed.
        const std::string data = ScratchPath("data");
        fs::remove_all(data);
        fs::copy(VESK_DATA_DIR, data,
                 fs::copy_options::recursive | fs::copy_options::create_hard_links);
        const std::string file = data + "/" + c.file;
        const std::string whole = ReadText(file);
        fs::remove(file);
        if (c.text)
            WriteText(file, c.text);
        else if (c.keep > 0)
            WriteText(file, whole.substr(0, size_t(double(whole.size()) * c.keep)));

        std::string output;
        const int code =
            RunCommand("SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + ScratchPath("mixed.raw") +
                           "' timeout -s KILL 60 " + VESK_HARNESS + " --data '" + data +
                           "' --start single --frames 150",
                       output);
        EXPECT_EQ(code, 0) << output;
        EXPECT_EQ(Occurrences(output, c.line), 1) << output;
        EXPECT_EQ(output.find("fluidsynth"), std::string::npos) << output;
    }
}

TEST(BadData, AHarnessFileThatCannotBeWrittenIsNamedAsSuch) {
    const std::string folder = ScratchPath("missing-folder");
    const std::string taken = ScratchPath("a-folder");
    fs::create_directories(taken);
    struct Case {
        std::string arguments;
        std::string line;
    };
    const Case cases[] = {
        {"--match-log " + folder + "/match.log", "vesk-harness: cannot write the match log " +
                                                     folder +
                                                     "/match.log: No such file or directory\n"},
        {"--shot 5:" + folder + "/shot.png", "vesk-harness: cannot write the shot " + folder +
                                                 "/shot.png: No such file or directory\n"},
        {"--shot 5:" + taken,
         "vesk-harness: cannot write the shot " + taken + ": Is a directory\n"},
        {"--shot 5", "vesk-harness: bad option --shot 5 (see --help)\n"},
    };
    for (const Case& c : cases) {
        std::string output;
        EXPECT_EQ(RunCommand(std::string(VESK_HARNESS) + " " + c.arguments, output), 2)
            << c.arguments;
        EXPECT_EQ(output, c.line) << c.arguments;
    }
    EXPECT_FALSE(fs::exists(folder));
    std::string output;
    const std::string shot = ScratchPath("shot.png");
    ASSERT_EQ(RunCommand(std::string(VESK_HARNESS) + " --frames 3 --shot 1:" + shot, output), 0)
        << output;
    EXPECT_TRUE(fs::exists(shot)) << "a file that can be written is written";
}
