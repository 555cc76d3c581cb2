// The picture at other sizes and shapes than 640 x 480: the 2D layout fitted
// into it, Auto's steps and their rule, the harness's choice of size, and
// the pointer landing where it points near each corner of a 16:9 window.
#include "app/lifetimes.h"
#include "app/main_loop.h"
#include "app/picture_fit.h"
#include "game/game_hooks.h"
#include "game/game_mode.h"
#include "game/main_gm.h"
#include "harness/scripted_events.h"
#include "math/frame_time.h"
#include "media/mouse.h"
#include "media/picture_sizing.h"
#include "media/screen.h"
#include "media/viewport.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/gl.h"
#include "platform/message_box.h"
#include "platform/system.h"
#include "platform/window.h"
#include "players/user_player.h"
#include "support/duel_fixture.h"
#include "support/harness_run.h"
#include "support/png_reader.h"
#include "world/sea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

TEST(Layout2D, TheBoxIsScaledAsOneAndCentredWithTheEdgesBeyondIt) {
    struct Case {
        int w, h;
        double scale, left, right, bottom, top;
    };
    const Case cases[] = {
        {640, 480, 1.0, 0.0, 640.0, 0.0, 480.0},
        {1920, 1080, 2.25, -320.0 / 3, 640.0 + 320.0 / 3, 0.0, 480.0}, // wider: more at the sides
        {1280, 1024, 2.0, 0.0, 640.0, -16.0, 496.0}, // taller: more above and below
        {64, 48, 0.1, 0.0, 640.0, 0.0, 480.0},
        {800, 480, 1.0, -80.0, 720.0, 0.0, 480.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const Layout2D layout = LayoutFor(c.w, c.h);
        EXPECT_NEAR(layout.scale, c.scale, 1e-9);
        EXPECT_NEAR(layout.left, c.left, 1e-9);
        EXPECT_NEAR(layout.right, c.right, 1e-9);
        EXPECT_NEAR(layout.bottom, c.bottom, 1e-9);
        EXPECT_NEAR(layout.top, c.top, 1e-9);
        // The picture's corners are the layout's edges, and back.
        EXPECT_NEAR(layout.ToLayoutX(0), c.left, 1e-9);
        EXPECT_NEAR(layout.ToLayoutY(c.h), c.top, 1e-9);
        EXPECT_NEAR(layout.ToPixelX(layout.ToLayoutX(17.25)), 17.25, 1e-9);
        EXPECT_NEAR(layout.ToPixelY(layout.ToLayoutY(3.5)), 3.5, 1e-9);
    }
}

TEST(PictureSizing, NamesAndWordsOfTheThreeChoices) {
    struct Case {
        const char* word;
        bool known;
        ResolutionChoice choice;
    };
    const Case cases[] = {
        {"640x480", true, ResolutionChoice::Fixed640},
        {"native", true, ResolutionChoice::Native},
        {"NATIVE", true, ResolutionChoice::Native},
        {"Auto", true, ResolutionChoice::Auto},
        {"nativex", false, {}},
        {"nativ", false, {}},
        {"800x600", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        ResolutionChoice choice = ResolutionChoice::Auto;
        EXPECT_EQ(ParseResolution(c.word, choice), c.known) << c.word;
        if (c.known) {
            EXPECT_EQ(choice, c.choice) << c.word;
        }
    }
    ResolutionChoice unchanged = ResolutionChoice::Native;
    EXPECT_FALSE(ParseResolution(nullptr, unchanged));
    EXPECT_EQ(unchanged, ResolutionChoice::Native);
    EXPECT_STREQ(ResolutionName(ResolutionChoice::Fixed640), "640x480");
    EXPECT_STREQ(ResolutionName(ResolutionChoice::Native), "Native");
    EXPECT_STREQ(ResolutionName(ResolutionChoice::Auto), "Auto");
}

TEST(PictureSizing, EachChoiceGivesItsSize) {
    PictureSizing sizing;
    int w = 0, h = 0;
    sizing.SizeFor(1920, 1080, w, h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    sizing.Choose(ResolutionChoice::Native);
    EXPECT_TRUE(sizing.refit);
    sizing.SizeFor(1920, 1080, w, h);
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
    sizing.Choose(ResolutionChoice::Auto);
    sizing.SizeFor(1920, 1080, w, h); // Auto starts at the window's own size
    EXPECT_EQ(w, 1920);
    EXPECT_EQ(h, 1080);
}

TEST(AutoResolution, StepsRunFromTheWindowDownToTheSmallestHolding640x480) {
    struct Case {
        int w, h;
        int lastW, lastH;
    };
    const Case cases[] = {
        {1920, 1080, 853, 480}, {1280, 1024, 640, 512}, {2560, 1080, 1138, 480},
        {800, 600, 640, 480},   {640, 480, 640, 480},   {320, 200, 320, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        AutoResolution steps;
        steps.SetWindow(c.w, c.h);
        int w, h;
        steps.StepSize(0, w, h);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        steps.StepSize(steps.StepCount() - 1, w, h);
        EXPECT_EQ(w, c.lastW);
        EXPECT_EQ(h, c.lastH);
        int previousW = c.w + 1;
        for (int i = 0; i < steps.StepCount(); ++i) {
            steps.StepSize(i, w, h);
            EXPECT_LT(w, previousW) << "step " << i;
            EXPECT_GE(w, std::min(c.w, 640)) << "step " << i;
            // The window's shape, to a pixel.
            EXPECT_NEAR(double(w) / h, double(c.w) / c.h, 2.0 / h) << "step " << i;
            previousW = w;
        }
    }
}

namespace {

// Frames of a given time for some seconds, with the step each second ends on.
struct Feed {
    AutoResolution steps;
    int changes = 0;
    void Run(double seconds, double frame) {
        for (double t = 0.0; t < seconds; t += frame)
            if (steps.AddFrame(frame)) ++changes;
    }
};

} // namespace

TEST(AutoResolution, TooSlowStepsDownASecondAtATimeAndHeadroomStepsBackUp) {
    Feed feed;
    feed.steps.SetWindow(1920, 1080);
    ASSERT_EQ(feed.steps.StepCount(), 5);
    feed.Run(1.5, 0.030); // 33 frames a second at the window's size
    EXPECT_EQ(feed.steps.Step(), 1);
    feed.Run(10.0, 0.030); // however long it stays slow, it ends at the smallest
    EXPECT_EQ(feed.steps.Step(), 4);
    feed.changes = 0;
    feed.Run(5.0, 0.030);
    EXPECT_EQ(feed.changes, 0);
    // Frames far quicker than the goal: back up, a step a second.
    feed.Run(1.5, 0.004);
    EXPECT_EQ(feed.steps.Step(), 3);
    feed.Run(10.0, 0.004);
    EXPECT_EQ(feed.steps.Step(), 0);
    // A stall is no measure.
    EXPECT_FALSE(feed.steps.AddFrame(2.0));
    EXPECT_EQ(feed.steps.Step(), 0);
}

TEST(AutoResolution, JustUnderTheGoalNeitherHuntsNorStepsUpWithoutRoomForTheLargerStep) {
    // 14 ms a frame: under 60 a second's 16.7, but the next step up has
    // 1.56 times the pixels, about 22 ms if they cost alike: stay.
    Feed feed;
    feed.steps.SetWindow(1920, 1080);
    feed.Run(1.2, 0.030);
    ASSERT_EQ(feed.steps.Step(), 1);
    feed.changes = 0;
    feed.Run(60.0, 0.014);
    EXPECT_EQ(feed.changes, 0);
    EXPECT_EQ(feed.steps.Step(), 1);
}

TEST(AutoResolution, FramesHeldAt60AreTriedOneStepUpLessOftenEachTimeItFails) {
    // A display's refresh holds the frames at 60 a second whatever the
    // headroom: Auto tries the next step now and then; each time it drops
    // back it waits twice as long before the next try.
    Feed feed;
    feed.steps.SetWindow(1920, 1080);
    feed.Run(1.2, 0.030);
    feed.Run(1.2, 0.030);
    ASSERT_EQ(feed.steps.Step(), 2);
    std::vector<double> tries;
    double t = 0.0;
    const double held = 1.0 / 60.0;
    while (t < 120.0) {
        const int before = feed.steps.Step();
        // At step 1 the frames miss 60; at step 2 they hold it.
        const double frame = before <= 1 ? 0.021 : held;
        if (feed.steps.AddFrame(frame) && feed.steps.Step() < before) tries.push_back(t);
        t += frame;
    }
    ASSERT_GE(tries.size(), 3u);
    for (size_t i = 2; i < tries.size(); ++i)
        EXPECT_GT(tries[i] - tries[i - 1], 1.5 * (tries[i - 1] - tries[i - 2]) - 1.0)
            << "try " << i;
    EXPECT_EQ(feed.steps.Step() >= 1 && feed.steps.Step() <= 2, true);
    // A try that holds is kept.
    Feed kept;
    kept.steps.SetWindow(1920, 1080);
    kept.Run(1.2, 0.030);
    ASSERT_EQ(kept.steps.Step(), 1);
    kept.Run(6.0, held);
    EXPECT_EQ(kept.steps.Step(), 0);
    kept.Run(30.0, held);
    EXPECT_EQ(kept.steps.Step(), 0);
}

TEST(Harness, TheResolutionOptionChoosesThePictureSize) {
    struct Case {
        const char* options;
        int width, height; // the shot's
    };
    const Case cases[] = {
        {"--window 1280x720", 640, 480},
        {"--window 1280x720 --resolution native", 1280, 720},
        {"--window 1280x1024 --resolution Native", 1280, 1024},
        {"--window 1280x720 --resolution 640x480", 640, 480},
        // Auto starts at the window's own size.
        {"--window 1280x720 --resolution auto", 1280, 720},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const std::string shot = ScratchPath("shot.png");
        ASSERT_EQ(RunHarness(std::string("--mode world-default --frames 2 --shot 1:") + shot + " " +
                             c.options),
                  0);
        RgbaPicture picture;
        ASSERT_TRUE(ReadPng(shot, picture));
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
    }
    EXPECT_EQ(RunHarness("--frames 1 --resolution 800x600"), 2);
    EXPECT_EQ(RunHarness("--frames 1 --resolution"), 2);
}

namespace {

// What the picture was drawn at, as the first frame's mode sees it.
class SizeProbe : public gameMode {
public:
    void Render() override { GetPictureSize(width, height); }
    int width = 0, height = 0;
};

} // namespace

TEST(PictureSizing, TheGameStartsWithTheChoiceItsSettingsKept) {
    struct Case {
        const char* file;
        int width, height; // in an 800 x 600 window
    };
    const Case cases[] = {
        {"resolution=native\n", 800, 600},
        {"resolution=640x480\n", 640, 480},
        {"resolution=auto\n", 800, 600}, // Auto starts at the window's size
        {"", 800, 600},                  // none kept: Auto
        {"resolution=1x1\n", 800, 600},  // unreadable: Auto
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string folder = ScratchPath("settings");
        ASSERT_EQ(std::system(("mkdir -p '" + folder + "'").c_str()), 0);
        FILE* file = std::fopen((folder + "/settings.cfg").c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs(c.file, file);
        std::fclose(file);
        SizeProbe probe;
        SetMessageBoxesLogOnly(true);
        UseScriptedEvents();
        UseFixedStepClock();
        SetFrameLimit(2);
        SetStartupMode(&probe);
        LaunchOptions options;
        options.windowed = true;
        options.hiddenWindow = true;
        options.fixedSeed = true;
        options.windowWidth = 800;
        options.windowHeight = 600;
        options.settingsFolder = folder;
        options.resolutionFromSettings = true;
        ASSERT_EQ(RunGame(options), 0);
        EXPECT_EQ(probe.width, c.width);
        EXPECT_EQ(probe.height, c.height);
    }
}

namespace {

// The duel camera's matrices and the viewport, for projecting points.
struct CameraView {
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
};
CameraView ViewOfCamera() {
    CameraView view;
    glPushMatrix();
    screen.camera.Apply();
    glGetDoublev(GL_MODELVIEW_MATRIX, view.modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, view.projection);
    glGetIntegerv(GL_VIEWPORT, view.viewport);
    glPopMatrix();
    return view;
}

// A hidden 1280 x 720 window with the renderer started in it.
void OpenWideWindow() {
    SetMessageBoxesLogOnly(true);
    ASSERT_TRUE(StartPlatform());
    WindowSettings settings;
    settings.hidden = true;
    settings.width = 1280;
    settings.height = 720;
    ASSERT_EQ(OpenGameWindow(settings), WindowResult::Ok) << "no GL context (is DISPLAY set?)";
    StartRenderer();
}

// The duel in play in a hidden 1280 x 720 window.
class WidePicture : public DuelFixture {
protected:
    void SetUp() override {
        OpenWideWindow();
        if (HasFatalFailure()) return;
        EnterDuel(duelMode);
        StartSingle(1.0);
        for (int i = 0; i < 150; ++i) GameUpdate();
        player.wizard = &duelMode.duel->wizards[0];
    }
    void TearDown() override {
        duelMode.Shutdown();
        ResetPictureFit();
        GLTest::TearDown();
    }
    // Draws at w x h, shown in the window as the game shows it.
    void DrawAt(int w, int h) {
        ASSERT_TRUE(SetPictureSize(w, h));
        screen.Resize(w, h);
        // Looking down on the island's middle, land in every corner.
        screen.camera.target = {0.0f, 20.0f, 0.0f};
        screen.camera.pitch = 80.0f;
        screen.camera.yaw = 30.0f;
        screen.camera.distance = 70.0f;
        SetSpeedmod(1.0);
        screen.Render();
    }
    // The pointer on picture pixel (x, y from the top), then a left click.
    Vector3 ClickAt(int x, int y) {
        double px = x + 0.5, py = y + 0.5;
        WarpCursor(px, py);
        Mouse.Update();
        Wizard& wizard = *player.wizard;
        wizard.power[wizard.selectedSpell] = 1.0f;
        // Ready to cast again: no gesture playing, nothing waiting.
        wizard.castPending = false;
        wizard.actions.SetCurrent(Wizard::kStand);
        Mouse.buttons[kMouseLeft].pressed = 1;
        // The user's camera follows its wizard; the picture stays as drawn.
        const OrbitalCamera drawnFrom = screen.camera;
        player.update();
        screen.camera = drawnFrom;
        Mouse.buttons[kMouseLeft].pressed = 0;
        EXPECT_TRUE(wizard.castPending);
        return wizard.castTarget;
    }
    // Picture pixels (from the top) near each corner.
    static std::vector<std::pair<int, int>> Corners(int w, int h) {
        return {{12, 12}, {w - 13, 12}, {12, h - 13}, {w - 13, h - 13}};
    }

    UserPlayer player{screen.camera};
};

struct PictureSize {
    int w, h;
};
// Straight into the window, one of Auto's smaller steps and 640 x 480 with
// bars at the sides: each through its own path from the pointer to a pixel.
const PictureSize kSizes[] = {{1280, 720}, {1024, 576}, {640, 480}};

} // namespace

TEST_F(WidePicture, AClickNearEachCornerLandsOnTheGroundUnderThePointer) {
    for (const PictureSize& size : kSizes) {
        DrawAt(size.w, size.h);
        for (auto [x, y] : Corners(size.w, size.h)) {
            SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h) + " at " +
                         std::to_string(x) + "," + std::to_string(y));
            const Vector3 p = ClickAt(x, y);
            // On the land or the sea where the pointer is.
            const float land = duelMode.land.heightmap.GetHeight(p.x, p.z);
            const float sea = duelMode.sea ? duelMode.sea->GetHeight(p.x, p.z) : land;
            EXPECT_NEAR(p.y, std::max(land, sea), 1.5f);
            // And that point is drawn at the pointer's pixel.
            const CameraView view = ViewOfCamera();
            GLdouble wx, wy, wz;
            gluProject(p.x, p.y, p.z, view.modelview, view.projection, view.viewport, &wx, &wy,
                       &wz);
            EXPECT_NEAR(wx, x + 0.5, 1.0);
            EXPECT_NEAR(wy, size.h - y - 0.5, 1.0);
        }
    }
}

TEST_F(WidePicture, AClickNearEachCornerPicksTheOpponentStandingThere) {
    Wizard& opponent = duelMode.duel->wizards[1];
    for (const PictureSize& size : kSizes) {
        DrawAt(size.w, size.h);
        for (auto [x, y] : Corners(size.w, size.h)) {
            SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h) + " at " +
                         std::to_string(x) + "," + std::to_string(y));
            // The opponent 60 units along the ray through the pixel's middle.
            const CameraView view = ViewOfCamera();
            GLdouble nx, ny, nz, fx, fy, fz;
            const double wy = size.h - y - 0.5;
            gluUnProject(x + 0.5, wy, 0.0, view.modelview, view.projection, view.viewport, &nx, &ny,
                         &nz);
            gluUnProject(x + 0.5, wy, 1.0, view.modelview, view.projection, view.viewport, &fx, &fy,
                         &fz);
            const double length =
                std::sqrt((fx - nx) * (fx - nx) + (fy - ny) * (fy - ny) + (fz - nz) * (fz - nz));
            Vector3 eye;
            screen.camera.GetEye(eye);
            const Vector3 at = {float(eye.x + (fx - nx) / length * 60.0),
                                float(eye.y + (fy - ny) / length * 60.0),
                                float(eye.z + (fz - nz) / length * 60.0)};
            PhysicsObject* body = opponent.Body();
            ASSERT_NE(body, nullptr);
            body->position = at;
            glClear(GL_DEPTH_BUFFER_BIT); // only the aiming sphere counts
            const Vector3 p = ClickAt(x, y);
            const float d = std::sqrt((p.x - at.x) * (p.x - at.x) + (p.y - at.y) * (p.y - at.y) +
                                      (p.z - at.z) * (p.z - at.z));
            EXPECT_LT(d, 5.5f);
            EXPECT_GT(d, 3.0f); // on the sphere's near side, not its middle
        }
    }
}

namespace {

// A hidden 1280 x 720 window drawn at its size: the layout's units are 1.5
// of its pixels.
class WideWindow : public GLTest {
protected:
    void SetUp() override {
        OpenWideWindow();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(SetPictureSize(1280, 720));
        screen.Resize(1280, 720);
        UseScriptedEvents();
    }
    // The player's pointer on picture pixel (x, y from the top).
    void MoveTo(int x, int y) {
        ASSERT_TRUE(ScheduleEvent(0, {EventKind::MouseMove, 0, 0, x, y}));
        Event event;
        while (TakeEvent(event)) {
        }
    }
};

} // namespace

TEST_F(WideWindow, ThePointerReadsInLayoutUnitsAndPicksItsOwnPixel) {
    CMouse mouse;
    MoveTo(0, 0); // the picture's top left corner, left of the layout's box
    mouse.Update();
    EXPECT_EQ(mouse.x, -107); // the box starts 160 pixels (106.7 units) in
    EXPECT_EQ(mouse.y, 479);
    MoveTo(1279, 719);
    mouse.Update();
    EXPECT_EQ(mouse.x, 746);
    EXPECT_EQ(mouse.y, 0);
    int px, py;
    mouse.PickPixel(px, py);
    EXPECT_EQ(px, 1279);
    EXPECT_EQ(py, 0);
    // A position the game set itself is picked in the middle of its unit.
    mouse.x = 320;
    mouse.y = 240;
    mouse.PickPixel(px, py);
    EXPECT_EQ(px, 640);
    EXPECT_EQ(py, 360);
}

TEST_F(WideWindow, WhileTheCameraTurnsSmallMovesAddUpInsteadOfVanishing) {
    // Each frame the pointer is put back in the middle (picture point 640.75,
    // 359.25) and the player moves it into pixel (641, 360): three quarters
    // of a pixel right (half a unit) and one and a quarter down (five sixths
    // of one). Ten frames make five units right and eight down, where
    // rounding each frame alone would make ten and ten.
    CMouse mouse;
    mouse.Warp(320, 239);
    int right = 0, up = 0;
    for (int frame = 0; frame < 10; ++frame) {
        MoveTo(641, 360);
        mouse.Update();
        right += mouse.x - 320;
        up += mouse.y - 240;
        mouse.Warp(320, 239);
    }
    EXPECT_NEAR(right, 5, 1);
    EXPECT_NEAR(up, -8, 1);
    // Held still, it stays put.
    int still = 0;
    for (int frame = 0; frame < 10; ++frame) {
        mouse.Update();
        still += std::abs(mouse.x - 320) + std::abs(mouse.y - 240);
        mouse.Warp(320, 239);
    }
    EXPECT_EQ(still, 0);
}
