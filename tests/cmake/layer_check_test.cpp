// The build's include check against a small layer table: what it lets
// through and what it refuses, file by file.
#include "support/harness_run.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// platform < media < world, physics < app; programs above them all.
const char* const kTable = "set(VESK_LAYERS platform media world physics app)\n"
                           "set(VESK_USES_platform)\n"
                           "set(VESK_USES_media platform)\n"
                           "set(VESK_USES_world media platform)\n"
                           "set(VESK_USES_physics media platform)\n"
                           "set(VESK_USES_app world physics media platform)\n"
                           "set(VESK_TOP_FOLDERS programs)\n";

// Creates each parent folder from the top down and stops at the last slash. For
// "tests/world/sea_test.cpp" it makes tests, then tests/world, but not the file. The root must
// already exist, and a folder that is already there does no harm because the result of mkdir is
// ignored.
void MakeFolders(const std::string& root, const std::string& file) {
    for (size_t slash = file.find('/'); slash != std::string::npos;
         slash = file.find('/', slash + 1))
        mkdir((root + "/" + file.substr(0, slash)).c_str(), 0755);
}

// The status is the exit code of the check, or -1 if the command did not exit normally.
struct Checked {
    int status;
    std::string output;
};

// Runs the check over a tree holding one file with one line.
Checked CheckTree(const std::string& name, const std::string& file, const std::string& line) {
    // The name must differ for each case, or a file left by an earlier case would be checked along
    // with the new one.
    const std::string root = ScratchPath(name);
    mkdir(root.c_str(), 0755);
    MakeFolders(root, file);
    // The temporary stream closes at the end of the statement, so the file is complete on disk
    // before the command reads it.
    std::ofstream(root + "/" + file) << line << "\n";
    // The table and the log sit beside the root, not in it, so the tree under check holds nothing
    // but the one source file.
    const std::string table = root + ".table.cmake";
    std::ofstream(table) << kTable;
    const std::string log = root + ".log";
    // CMake needs the -D definitions before -P for the script to see them. Standard error goes
    // into the log too, since that is where CMake writes its error messages.
    const std::string command = std::string(VESK_CMAKE) + " -DVESK_SOURCE_DIR=" + root +
                                " -DVESK_LAYER_TABLE=" + table + " -P " VESK_LAYER_CHECK " > " +
                                log + " 2>&1";
    const int status = std::system(command.c_str());
    std::stringstream output;
    output << std::ifstream(log).rdbuf();
    // std::system returns a wait status, not an exit code, so it has to be unpacked first.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output.str()};
}

} // namespace

TEST(LayerCheck, RefusesIncludesAgainstTheTableAndOnlyThose) {
    struct Case {
        const char* file;
        const char* line;
        bool refused;
    };
    // The table decides the layer cases: world lists media and platform, so media/texture.h passes
    // from world and physics/body.h does not. A test folder named after a layer keeps that layer's
    // limits but may use support, while tests/support and tests/tools may reach app.
    const Case cases[] = {
        {"world/sea.cpp", "#include \"media/texture.h\"", false},
        {"world/sea.h", "#include \"world/land.h\"", false},
        {"media/texture.cpp", "#include \"world/sea.h\"", true},      // upward
        {"world/sea.cpp", "#include \"physics/body.h\"", true},       // sideways
        {"platform/clock.cpp", "#include \"media/texture.h\"", true}, // from the bottom
        {"app/loop.cpp", "#include \"programs/mode.h\"", true},       // into a program
        {"programs/mode.cpp", "#include \"app/loop.h\"", false},
        {"programs/mode.cpp", "#include \"support/fixture.h\"", true}, // tests' support
        {"tests/world/sea_test.cpp", "#include \"support/fixture.h\"", false},
        {"tests/world/sea_test.cpp", "#include \"media/texture.h\"", false},
        {"tests/world/sea_test.cpp", "#include \"app/loop.h\"", true},
        {"tests/support/fixture.cpp", "#include \"app/loop.h\"", false},
        {"tests/tools/asset_test.cpp", "#include \"app/loop.h\"", false},
        {"world/sea.cpp", "#include \"sea.h\"", true}, // not from the source root
        {"media/window.cpp", "#include <SDL.h>", true},
        {"world/net.cpp", "#  include <sys/socket.h>", true},
        {"platform/window.cpp", "#include <SDL.h>", false},
        {"world/sea.cpp", "#include <cmath>", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const Checked checked = CheckTree("layers-" + std::to_string(n++), c.file, c.line);
        EXPECT_EQ(checked.status != 0, c.refused) << c.file << ": " << c.line << "\n"
                                                  << checked.output;
        if (c.refused) {
            // A command that could not run at all would also give a non-zero status. Finding the
            // file's name in the output ties the refusal to the include check.
            EXPECT_NE(checked.output.find(c.file), std::string::npos) << c.file;
        }
    }
}
