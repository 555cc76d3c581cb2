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

// A tree that uses every edge of the table, directly or through another
// layer (app reaches media and platform through world), so a case's one file
// is all that can break it.
const char* const kTree[][2] = {
    {"platform/base.h", "// the bottom"},
    {"media/base.h", "#include \"platform/base.h\""},
    {"world/base.h", "#include \"media/base.h\""},
    {"physics/base.h", "#include \"media/base.h\""},
    {"app/base.h", "#include \"world/base.h\"\n#include \"physics/base.h\""},
    {"tests/support/base.h", "// shared by the tests"},
};

// Creates each parent folder from the top down and stops at the last slash. For
// "tests/world/sea_test.cpp" it makes tests, then tests/world, but not the file. The root must
// already exist, and a folder that is already there does no harm because the result of mkdir is
// ignored.
void MakeFolders(const std::string& root, const std::string& file) {
    for (size_t slash = file.find('/'); slash != std::string::npos;
         slash = file.find('/', slash + 1))
        mkdir((root + "/" + file.substr(0, slash)).c_str(), 0755);
}

void WriteFile(const std::string& root, const std::string& file, const std::string& text) {
    MakeFolders(root, file);
    std::ofstream(root + "/" + file) << text << "\n";
}

// The status is the exit code of the check, or -1 if the command did not exit normally.
struct Checked {
    int status;
    std::string output;
};

// Runs the check over the tree with one more file, against the table with
// `tableLines` after it (a later set() wins).
Checked CheckTree(const std::string& name, const std::string& file, const std::string& text,
                  const std::string& tableLines = "") {
    const std::string root = ScratchPath(name);
    mkdir(root.c_str(), 0755);
    for (const auto& entry : kTree) WriteFile(root, entry[0], entry[1]);
    WriteFile(root, file, text);
    const std::string table = root + ".table.cmake";
    std::ofstream(table) << kTable << tableLines;
    const std::string log = root + ".log";
    const std::string command = std::string(VESK_CMAKE) + " -DVESK_SOURCE_DIR=" + root +
                                " -DVESK_LAYER_TABLE=" + table + " -P " VESK_LAYER_CHECK " > " +
                                log + " 2>&1";
    const int status = std::system(command.c_str());
    std::stringstream output;
    output << std::ifstream(log).rdbuf();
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

// What the check must not miss: a stand-in used by a layer, project headers
// in angle brackets or behind a macro or a "..", every file kind, a folder's
// local header used outside it, and a table edge nothing needs.
TEST(LayerCheck, LeavesNoWayAroundTheTable) {
    struct Case {
        const char* file;
        const char* text;
        bool refused;
        const char* tableLines; // after the table's own, or null
        const char* named;      // in the refusal; null: the file
    };
    // The scripted event source beside the layers: for the tests, no layer.
    const char* const standIn = "set(VESK_LAYERS platform media world physics app harness)\n"
                                "set(VESK_USES_harness platform)\n"
                                "set(VESK_STAND_INS harness)\n";
    const Case cases[] = {
        {"tests/world/sea_test.cpp", "#include \"harness/script.h\"", false, standIn, nullptr},
        {"world/sea.cpp", "#include \"harness/script.h\"", true, standIn, nullptr},
        {"app/loop.cpp", "#include \"harness/script.h\"", true, standIn, nullptr},
        // A project header in angle brackets is found through the same
        // include path, but would pass by the table.
        {"world/sea.cpp", "#include <app/base.h>", true, nullptr, "<app/base.h>"},
        {"world/sea.cpp", "#include <media/base.h>", true, nullptr, nullptr}, // even allowed
        {"tests/world/sea_test.cpp", "#include <support/base.h>", true, nullptr, nullptr},
        // A system header in a folder named like one of ours is the system's.
        {"platform/net.cpp", "#include <world/if.h>", false, nullptr, nullptr},
        // Every file kind a compiler takes.
        {"media/view.hpp", "#include \"world/base.h\"", true, nullptr, nullptr},
        {"media/view.inl", "#include \"world/base.h\"", true, nullptr, nullptr},
        {"media/view.hh", "#include \"world/base.h\"", true, nullptr, nullptr},
        {"media/view.hxx", "#include \"world/base.h\"", true, nullptr, nullptr},
        {"media/view.ipp", "#include \"world/base.h\"", true, nullptr, nullptr},
        {"media/view.tpp", "#include \"world/base.h\"", true, nullptr, nullptr},
        {"media/view.cc", "#include \"world/base.h\"", true, nullptr, nullptr},
        {"media/view.cxx", "#include \"world/base.h\"", true, nullptr, nullptr},
        {"media/view.c", "#include \"world/base.h\"", true, nullptr, nullptr},
        {"tests/media/view_test.cc", "#include \"world/base.h\"", true, nullptr, nullptr},
        {"media/view.cc", "#include \"media/base.h\"", false, nullptr, nullptr},
        // The other spellings of an include.
        {"media/view.cpp", "#include_next \"world/base.h\"", true, nullptr, nullptr},
        {"media/view.cpp", "#import \"world/base.h\"", true, nullptr, nullptr},
        {"media/view.cpp", "#include\"world/base.h\"", true, nullptr, nullptr},
        // A path that climbs out of an allowed folder.
        {"world/sea.cpp", "#include \"world/../app/base.h\"", true, nullptr, "app/base.h"},
        {"world/sea.cpp", "#include \"media/./base.h\"", true, nullptr, nullptr},
        // Behind a macro: ours could name any header, a library's passes.
        {"world/sea.cpp", "#define SEA_NEEDS \"app/base.h\"\n#include SEA_NEEDS", true, nullptr,
         "SEA_NEEDS"},
        {"programs/font.cpp", "#include <ft2build.h>\n#include FT_FREETYPE_H", false, nullptr,
         nullptr},
        // A local header stays with its folder, its tests and the test support.
        {"media/texture.cpp", "#include \"media/texture_local.h\"", false, nullptr, nullptr},
        {"world/sea.cpp", "#include \"media/texture_local.h\"", true, nullptr, "media/"},
        {"programs/mode.cpp", "#include \"media/texture_local.h\"", true, nullptr, nullptr},
        {"tests/media/texture_test.cpp", "#include \"media/texture_local.h\"", false, nullptr,
         nullptr},
        {"tests/world/sea_test.cpp", "#include \"media/texture_local.h\"", true, nullptr, nullptr},
        {"tests/support/pictures.cpp", "#include \"media/texture_local.h\"", false, nullptr,
         nullptr},
        // Only edges something needs: physics may use world, but nothing in
        // it does; a layer with no files yet keeps what it was declared with.
        {"world/sea.cpp", "#include \"media/base.h\"", true,
         "set(VESK_USES_physics world media platform)\n", "physics use world"},
        {"world/sea.cpp", "#include \"media/base.h\"", false,
         "set(VESK_LAYERS platform media world physics app models)\n"
         "set(VESK_USES_models world media platform)\n",
         nullptr},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string extra = c.tableLines ? c.tableLines : "";
        const Checked checked = CheckTree("gaps-" + std::to_string(n++), c.file, c.text, extra);
        EXPECT_EQ(checked.status != 0, c.refused) << c.file << ": " << c.text << "\n"
                                                  << extra << checked.output;
        if (c.refused) {
            const char* named = c.named ? c.named : c.file;
            EXPECT_NE(checked.output.find(named), std::string::npos) << named << "\n"
                                                                     << checked.output;
        }
    }
}
