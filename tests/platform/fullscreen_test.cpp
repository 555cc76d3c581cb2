// Full screen as the player sees it, on an X server of its own at 1280 x 1024:
// bare, where nobody honours a full-screen request, and under a window
// manager. The whole screen is read back after a frame: the game's picture
// must cover it, scaled with its shape kept (black bars above and below),
// never a zoomed corner of it.
#include "support/harness_run.h"
#include "support/png_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>

namespace {

constexpr int kScreenWidth = 1280, kScreenHeight = 1024;
// The 640 x 480 picture doubled: 1280 x 960, centred.
constexpr int kBar = (kScreenHeight - 960) / 2;

// The mean difference of the screen from the picture doubled, over a grid of
// the picture's pixels, in levels of a channel.
double DifferenceFromDoubled(const RgbaPicture& screen, const RgbaPicture& picture) {
    double total = 0.0;
    int samples = 0;
    for (int y = 8; y < 480; y += 16) {
        for (int x = 8; x < 640; x += 16) {
            const uint8_t* want = picture.At(x, y);
            // Both counted from the bottom: the picture's row y is the
            // screen's row 2y from the bottom bar up.
            const uint8_t* seen = screen.At(2 * x, kBar + 2 * y);
            for (int c = 0; c < 3; ++c) total += std::abs(int(want[c]) - int(seen[c]));
            samples += 3;
        }
    }
    return total / samples;
}

bool BarsAreBlack(const RgbaPicture& screen) {
    for (int x = 0; x < kScreenWidth; x += 7) {
        for (int y : {0, kBar - 1, kScreenHeight - kBar, kScreenHeight - 1}) {
            const uint8_t* p = screen.At(x, y);
            if (p[0] > 8 || p[1] > 8 || p[2] > 8) return false;
        }
    }
    return true;
}

} // namespace

TEST(Fullscreen, ThePictureCoversTheScreenOnABareServerAndUnderAWindowManager) {
    struct Case {
        const char* name;
        const char* before; // started on the server first; waited for
    };
    const Case cases[] = {
        {"bare X server", ""},
        {"openbox", "openbox --startup 'touch wm-ready' &\n"
                    "for i in $(seq 200); do [ -e wm-ready ] && break; sleep 0.05; done"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = ScratchPath(std::string("run-") + (c.before[0] ? "wm" : "bare"));
        std::system(("mkdir -p '" + folder + "'").c_str());
        const std::string harness = std::string(VESK_HARNESS) +
                                    " --shown --fullscreen --mode world-default --frames 31"
                                    " --shot 30:picture.png --screen-shot 30:screen.png";
        const std::string script = folder + "/run.sh";
        std::ofstream(script) << "cd '" << folder << "'\n"
                              << c.before
                              << "\n"
                              // No sound: Mesa's softpipe (the sanitized runs') shows a
                              // scaled window black while an audio device is open.
                              << "SDL_AUDIODRIVER=none " << harness << " > run.log 2>&1\n"
                              << "code=$?\n"
                              << "[ -n \"$!\" ] && kill $!\n"
                              << "exit $code\n";
        const std::string command =
            "timeout -s KILL 120 xvfb-run -a -s '-screen 0 1280x1024x24' sh '" + script + "'";
        const int status = std::system(command.c_str());
        std::ifstream logFile(folder + "/run.log");
        const std::string log((std::istreambuf_iterator<char>(logFile)), {});
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << log;
        EXPECT_EQ(log.find("full screen:"), std::string::npos) << log;

        RgbaPicture screen, picture;
        ASSERT_TRUE(ReadPng(folder + "/screen.png", screen)) << log;
        ASSERT_TRUE(ReadPng(folder + "/picture.png", picture)) << log;
        ASSERT_EQ(screen.width, kScreenWidth);
        ASSERT_EQ(screen.height, kScreenHeight);
        // The island by day: a picture to tell apart, not a black one.
        double level = 0.0;
        for (size_t i = 0; i < picture.rgba.size(); i += 4) level += picture.rgba[i + 1];
        ASSERT_GT(level / (picture.rgba.size() / 4), 40.0);
        EXPECT_TRUE(BarsAreBlack(screen));
        // A window left at 640 x 480 shows the desktop around it; a zoomed
        // corner shows a quarter of the picture over the whole screen. Either
        // is far from the picture doubled.
        EXPECT_LT(DifferenceFromDoubled(screen, picture), 6.0);
    }
}
