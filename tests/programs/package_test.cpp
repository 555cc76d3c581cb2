// The Debian package as a user gets it: made by CPack from this build,
// unpacked into a scratch root, its files where the desktop looks for them,
// passed by the desktop's, AppStream's and Debian's checkers, and its harness
// run from a folder that has nothing to do with the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "support/command_run.h"
#include "support/harness_run.h"
#include "support/png_reader.h"

namespace {

namespace fs = std::filesystem;

class InstalledPackage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (VESK_SANITIZED) return;
        folder = ::testing::TempDir() + "vesk-package-" + std::to_string(getpid());
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        fs::create_directories(folder + "/root", ignored);
        made = RunCommand(std::string(VESK_CPACK) +
                          " --config " VESK_BUILD_DIR "/CPackConfig.cmake -B " + folder);
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored))
            if (entry.path().extension() == ".deb") deb = entry.path().string();
        if (made.code == 0 && deb.empty()) made = {1, "no package made:\n" + made.output};
        if (made.code == 0) made = RunCommand("dpkg-deb -x " + deb + " " + folder + "/root");
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        if (!folder.empty()) fs::remove_all(folder, ignored);
        folder.clear();
        deb.clear();
    }
    void SetUp() override {
        if (VESK_SANITIZED) GTEST_SKIP() << "the package is made and checked in the plain build";
        ASSERT_EQ(made.code, 0) << made.output;
    }

    static std::string Deb() { return deb; }
    static std::string Root() { return folder + "/root"; }

    static std::string folder;
    static std::string deb;
    static CommandRun made;
};

std::string InstalledPackage::folder;
std::string InstalledPackage::deb;
CommandRun InstalledPackage::made;

TEST_F(InstalledPackage, HoldsTheGameWhereTheDesktopLooksAndPassesItsCheckers) {
    const char* files[] = {
        "usr/games/vesk",
        "usr/games/vesk-harness",
        "usr/share/vesk/music/wizard3.mid",
        "usr/share/vesk/objects/wizard.b3d",
        "usr/share/vesk/icons/vesk.bmp",
        "usr/share/applications/vesk.desktop",
        "usr/share/metainfo/org.vesk.Vesk.metainfo.xml",
        "usr/share/icons/hicolor/16x16/apps/vesk.png",
        "usr/share/icons/hicolor/22x22/apps/vesk.png",
        "usr/share/icons/hicolor/24x24/apps/vesk.png",
        "usr/share/icons/hicolor/32x32/apps/vesk.png",
        "usr/share/icons/hicolor/48x48/apps/vesk.png",
        "usr/share/icons/hicolor/64x64/apps/vesk.png",
        "usr/share/icons/hicolor/128x128/apps/vesk.png",
        "usr/share/icons/hicolor/256x256/apps/vesk.png",
        "usr/share/man/man6/vesk.6.gz",
        "usr/share/man/man6/vesk-harness.6.gz",
        "usr/share/doc/vesk/copyright",
        "usr/share/doc/vesk/changelog.gz",
    };
    for (const char* file : files) EXPECT_TRUE(fs::is_regular_file(Root() + "/" + file)) << file;
    // The theme's icons are not also left among the data.
    EXPECT_FALSE(fs::exists(Root() + "/usr/share/vesk/icons/hicolor"));

    // Each checker as CI runs it: any error fails, and so does any warning,
    // which would have to be mended or explained.
    const std::string checks[] = {
        "desktop-file-validate " + Root() + "/usr/share/applications/vesk.desktop",
        "appstreamcli validate --no-net --explain " + Root() +
            "/usr/share/metainfo/org.vesk.Vesk.metainfo.xml",
        "lintian --fail-on error,warning " + Deb(),
    };
    for (const std::string& check : checks) {
        const CommandRun run = RunCommand(check, 120);
        EXPECT_EQ(run.code, 0) << check << "\n" << run.output;
        // It prints its warnings and still succeeds.
        if (check.rfind("desktop-file-validate", 0) == 0) {
            EXPECT_EQ(run.output, "") << check;
        }
    }
}

TEST_F(InstalledPackage, DependsOnTheLibrariesItLinksAndTheSoundfontItPlays) {
    const CommandRun run = RunCommand("dpkg-deb -f " + Deb() + " Depends");
    ASSERT_EQ(run.code, 0) << run.output;
    // libgl1 and the soundfont are opened at run time, not linked: they are
    // named by hand; the rest come from the programs' own links.
    const char* needed[] = {
        "libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libgl1", "libglu1-mesa",      "libjpeg62-turbo",
        "libpng16-16",   "libstdc++6",          "libc6",  "timgm6mb-soundfont"};
    for (const char* package : needed)
        EXPECT_NE(run.output.find(package), std::string::npos) << package << " in " << run.output;
    // Freetype draws the font when the game is built; the game never needs it.
    EXPECT_EQ(run.output.find("libfreetype"), std::string::npos) << run.output;
}

TEST_F(InstalledPackage, TheInstalledHarnessFindsItsDataFromAnUnrelatedFolder) {
    const std::string elsewhere = ScratchPath("elsewhere");
    fs::create_directories(elsewhere);
    const std::string shot = "--frames 31 --shot 30:intro.png";
    const CommandRun installed =
        RunCommand("cd " + elsewhere + " && " + Root() + "/usr/games/vesk-harness " + shot);
    ASSERT_EQ(installed.code, 0) << installed.output;
    // Nothing to say: no missing data folder, no missing icon.
    EXPECT_EQ(installed.output, "");
    ASSERT_EQ(RunHarnessIn(ScratchPath(""), shot), 0);

    RgbaPicture fromPackage, fromBuild;
    ASSERT_TRUE(ReadPng(elsewhere + "/intro.png", fromPackage));
    ASSERT_TRUE(ReadPng(ScratchPath("intro.png"), fromBuild));
    EXPECT_EQ(fromPackage.rgba, fromBuild.rgba) << "the installed game drew another intro";

    const CommandRun version = RunCommand("cd / && " + Root() + "/usr/games/vesk --version");
    EXPECT_EQ(version.output, "vesk " VESK_VERSION "\n");
}

// What scripts/install.sh does, under a scratch prefix: the programs in bin/
// find the data in share/vesk beside it, from anywhere.
TEST(InstallUnderAPrefix, TheHarnessFindsItsDataFromAnUnrelatedFolder) {
    if (VESK_SANITIZED) GTEST_SKIP() << "installing is checked in the plain build";
    const std::string prefix = ScratchPath("prefix"), elsewhere = ScratchPath("elsewhere");
    fs::create_directories(elsewhere);
    const CommandRun install =
        RunCommand(std::string(VESK_CMAKE) + " --install " VESK_BUILD_DIR " --prefix " + prefix);
    ASSERT_EQ(install.code, 0) << install.output;
    EXPECT_TRUE(fs::is_regular_file(prefix + "/share/applications/vesk.desktop"));
    EXPECT_TRUE(fs::is_regular_file(prefix + "/share/icons/hicolor/48x48/apps/vesk.png"));
    const CommandRun run = RunCommand("cd " + elsewhere + " && " + prefix +
                                      "/bin/vesk-harness --frames 31 --shot 30:intro.png");
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_EQ(run.output, "");
    RgbaPicture picture;
    EXPECT_TRUE(ReadPng(elsewhere + "/intro.png", picture));
}

} // namespace
