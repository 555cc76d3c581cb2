#include "app/main_loop.h"

#include "app/lifetimes.h"
#include "app/picture_fit.h"
#include "frontend/font.h"
#include "game/game_hooks.h"
#include "game/game_mode.h"
#include "math/frame_time.h"
#include "math/random_generator.h"
#include "media/console_text.h"
#include "media/extensions.h"
#include "media/keyboard.h"
#include "media/mouse.h"
#include "media/music.h"
#include "media/screen.h"
#include "media/sound.h"
#include "media/user_options.h"
#include "net/game_client.h"
#include "net/net_client.h"
#include "platform/clock.h"
#include "platform/controller.h"
#include "platform/error_box.h"
#include "platform/event_source.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/port_mapping.h"
#include "platform/settings_store.h"
#include "platform/system.h"
#include "platform/termination.h"
#include "platform/window.h"

#include <cstdio>
#include <ctime>

namespace {
// The player's last choice of full screen or the window, Alt+Enter's.
constexpr BoolSetting kFullscreen{"fullscreen", true};

bool quitFlag = false;
int64_t lastFrameMark = 0;
int64_t currentFrameMark = 0;

// Held follows the button, while pressed and released are only ever set here. A click that goes
// down and up before the next frame therefore still leaves both marks for it.
void PressButton(int button, bool down) {
    if (button < 0 || button > 2) return;
    ButtonState& state = Mouse.buttons[button];
    state.held = down ? 1 : 0;
    if (down)
        state.pressed = 1;
    else
        state.released = 1;
}

// Draws and shows a frame without a game step: a pause's picture, an echo.
void PresentOneFrame() {
    screen.Render();
    PresentFrame();
}

int RunLoop() {
    int exitCode = 0;
    while (!quitFlag) {
        // Ended from outside: as by QUIT, through the shutdown.
        if (TerminationRequested()) break;
        Event event;
        if (TakeEvent(event)) {
            if (event.kind == EventKind::Quit) {
                exitCode = event.code;
                quitFlag = true;
                break;
            }
            HandleWindowEvent(event);
            continue;
        }
        RunFrame();
    }
    return exitCode;
}
} // namespace

void HandleWindowEvent(const Event& event) {
    switch (event.kind) {
    case EventKind::Activate:
        if (event.code != 0)
            AcquireKeyboard();
        else
            UnacquireKeyboard();
        break;
    case EventKind::Resize:
        screen.Resize(event.x, event.y);
        break;
    case EventKind::WindowSize:
        FitPictureToWindow();
        break;
    case EventKind::Close:
        PostQuit(0);
        break;
    case EventKind::ButtonDown:
        PressButton(event.code, true);
        break;
    case EventKind::ButtonUp:
        PressButton(event.code, false);
        break;
    case EventKind::Wheel:
        Mouse.wheel = event.code > 0 ? 1 : -1;
        break;
    case EventKind::SocketReady:
        gameClient.handlemsg(event.code, kSocketRead);
        break;
    default:
        break;
    }
}

void RunFrame() {
    SetFrameClock(ClockCounter(), ClockFrequency());
    ReadKeyboard();
    ReadController();
    SwitchPendingMode();
    const bool first = PresentedFrameCount() == 0;
    if (first) MarkStartUp("entered");
    ReplayFrameBegins();
    GameUpdate();
    ReplayUpdateEnds();
    if (first) MarkStartUp("updated");
    // Whatever the game did this frame (a menu, the help), a connection is
    // kept alive and a silent peer noticed.
    gameClient.Tick();
    ComputeFrameTime();
    ReplayFrameEnds();
    screen.Render();
    PresentFrame();
    // A new size first, so the pointer is read on the picture now drawn.
    CountFrameForPictureSize();
    Mouse.Update();
}

void ComputeFrameTime() {
    currentFrameMark = ClockCounter();
    // Gives the frame in hundredths of a second: 16000 ticks at 1000000 a second are 0.016 * 100 =
    // 1.6. A speedmod of 0 marks a wait, whose length is dropped in favour of 0.001.
    if (speedmod() > 0.0)
        SetSpeedmod(double(currentFrameMark - lastFrameMark) / double(ClockFrequency()) * 100.0);
    else
        SetSpeedmod(0.001);
    lastFrameMark = ClockCounter();
}

void ResetFrameMarks() {
    lastFrameMark = ClockCounter();
    currentFrameMark = ClockCounter();
}

void ResetFrameLoop() {
    quitFlag = false;
    ResetTermination();
    lastFrameMark = 0;
    currentFrameMark = 0;
    ClearFrameClock();
}

void RequestQuit() {
    quitFlag = true;
}

void InstallBlockingReadHooks() {
    BlockingReadHooks hooks;
    // However long the wait, the next frame measures 0.001 (ComputeFrameTime).
    hooks.waitBegins = [] { SetSpeedmod(0.0); };
    hooks.showFrame = PresentOneFrame;
    SetBlockingReadHooks(hooks);
}

namespace {

// A line for the player goes to the terminal and the game's console alike:
// the console is wiped by the next menu, the terminal keeps it.
void TellPlayer(const std::string& line) {
    std::fprintf(stderr, "vesk: %s\n", line.c_str());
    ConsolePrintf("%s\n", line.c_str());
}

// Full screen asked for and refused: the game plays in its window, and says why.
void SwitchScreen(bool fullscreen) {
    if (!SetFullscreen(fullscreen) && !FullscreenProblem().empty())
        TellPlayer("full screen: " + FullscreenProblem() + "; playing in a window");
}

// From start-up through the loop to shutdown; every way out leaves the
// platform stopped.
int StartRunAndStop(const LaunchOptions& options) {
    MarkStartUp("start");
    settings.SetReporter(TellPlayer);
    settings.Open(options.settingsFolder);
    NetStartup();
    // A host over the internet asks its router for the port through UPnP.
    gameClient.router = MakeUpnpRouter;
    // Without a display nothing of the game can be seen: say so and stop.
    const char* noDisplay = "no display: the game needs a desktop to draw in (is DISPLAY set?)";
    if (!StartPlatform()) {
        ShowMessageBox(noDisplay, "", true);
        return 1;
    }
    CatchTerminationSignals();
    if (!EnterDataFolder())
        ShowMessageBox("The game's data folder was not found; running without assets.", "", false);

    WindowSettings settings;
    settings.hidden = options.hiddenWindow;
    settings.icon = "icons/vesk.bmp";
    if (options.windowWidth > 0 && options.windowHeight > 0) {
        settings.width = options.windowWidth;
        settings.height = options.windowHeight;
    }
    switch (OpenGameWindow(settings)) {
    case WindowResult::Ok:
        break;
    case WindowResult::NoVideo:
        ShowMessageBox(noDisplay, "", true);
        StopPlatform();
        return 1;
    case WindowResult::WindowFailed:
        ErrorBox("fail: the game window could not be made");
        StopPlatform();
        return 0;
    case WindowResult::ContextFailed:
        ShowMessageBox("Failed to Create OpenGL Rendering Context.", "ERROR", true);
        StopPlatform();
        return 0;
    }
    // (`settings` here is the window's; the kept ones are ::settings.)
    const bool fullscreen =
        options.screenFromSettings ? ::settings.Get(kFullscreen) : !options.windowed;
    if (fullscreen) SwitchScreen(true);
    // Alt+Enter: the choice is kept, and a refusal told.
    SetFullscreenSwitchHook([](bool on) {
        ::settings.Set(kFullscreen, on);
        if (on && !IsFullscreen() && !FullscreenProblem().empty())
            TellPlayer("full screen: " + FullscreenProblem() + "; playing in a window");
    });
    MarkStartUp("window");

    if (ClockFrequency() == 0) {
        CloseGameWindow();
        StopPlatform();
        return 14;
    }
    ResetFrameMarks();
    userOptions.stencilInUse = 0;
    // The game's own streams, not the C library's: the music synthesiser's
    // set-up below draws from that one. Each duel seeds them again.
    SetFixedDuelSeed(options.fixedSeed, options.seed);
    SeedDuelRandom(options.fixedSeed ? options.seed : unsigned(std::time(nullptr)));
    StartRenderer();
    pictureSizing.Choose(options.resolutionFromSettings
                             ? ResolutionChoice(::settings.Get(kResolutionSetting))
                             : options.resolution);
    FitPictureToWindow();
    MarkStartUp("renderer");
    InitDirectInput();
    CreateInputDevice(DEVICE_KEYBOARD);
    InstallBlockingReadHooks();
    // The pause runs no frames; the peer must still hear from this machine.
    SetKeyWaitHook([] {
        gameClient.KeepAlive();
        if (TerminationRequested()) PostQuit(0);
    });
    // Without a device the game goes on silent; the console says why.
    if (userOptions.soundOn != 0) InitSound();
    MarkStartUp("sound");
    if (!HasExtension("GL_ARB_multitexture")) ErrorBox("No ARB_multitexture");
    InitFont();
    SetQuitRequest(RequestQuit);
    GameInit();
    // Every setting has been read by now.
    ::settings.ReportProblems();
    MarkStartUp("game");

    int exitCode = RunLoop();

    GameShutdown();
    NetShutdown(gameClient, gameClient.drops);
    if (userOptions.soundOn != 0) ShutdownSound();
    ShutdownDirectInput();
    StopRenderer();
    CloseGameWindow();
    // Whatever the sound option: the music owns the device.
    music.ShutdownMusic();
    StopPlatform();
    return exitCode;
}

} // namespace

int RunGame(const LaunchOptions& options) {
    const int exitCode = StartRunAndStop(options);
    ResetRun();
    return exitCode;
}
