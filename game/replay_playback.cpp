/*
 * Feeds recorded frames to the duel in place of the devices, the clock and the network. In a turn
 * FrameBegins saves the viewer's input and acts on it, then Step loads a frame, installs its input
 * and delivers its first events; the frame loop goes on to DeliverInUpdate, UpdateEnds and
 * FrameEnds. One frame is read ahead, so FrameEnds can draw with the step that follows. The
 * advancing flag tells these later calls whether the turn plays a recorded frame, and installed
 * tells whether the viewer's input still has to be put back.
 */
#include "game/replay_playback.h"

#include "frontend/mi_menu.h"
#include "game/game_menus.h"
#include "game/main_gm.h"
#include "math/angles.h"
#include "math/frame_time.h"
#include "media/console_text.h"
#include "media/keyboard.h"
#include "media/mouse.h"
#include "media/screen.h"
#include "net/game_client.h"
#include "platform/error_box.h"
#include "platform/event_source.h"
#include "platform/events.h"
#include "platform/replay_files.h"

#include <cmath>
#include <cstdio>

namespace {
constexpr int kFastest = 3;  // 8 frames a turn
constexpr int kSlowest = -3; // a frame every 8 turns
constexpr int kScanC = 46;
constexpr int kScanS = 31;
constexpr int kScanD = 32;
constexpr float kTurn = 0.4f;  // degrees a pixel
constexpr float kMove = 1.5f;  // units a frame
constexpr float kZoom = 25.0f; // units a wheel step
} // namespace

ReplayPlayback::ReplayPlayback()
    : frame(std::make_unique<ReplayFrame>()), next(std::make_unique<ReplayFrame>()) {}

ReplayPlayback::~ReplayPlayback() = default;

// The first frame is read into next, so frame stays blank until the first Load swaps it in. A file
// with a good header but no readable frame is refused here.
bool ReplayPlayback::Open(const char* path, std::string& error) {
    if (!path || !*path) {
        error = "no replay to watch yet";
        return false;
    }
    if (!ReadWholeFile(path, kLongestReplayFile, bytes, error)) return false;
    // bytes is a member, so the buffer handed over here is still there for the later calls to
    // Next.
    if (!reader.Open(bytes.data(), bytes.size(), VESK_VERSION)) {
        error = std::string(path) + ": " + reader.Error();
        return false;
    }
    const ReplayReader::Result first = reader.Next(*next);
    haveNext = first == ReplayReader::kFrame;
    if (!haveNext) {
        error =
            std::string(path) + ": " +
            (reader.Error().empty() ? std::string("the replay holds no frame") : reader.Error());
        return false;
    }
    view = screen.camera;
    lastMouseX = Mouse.x;
    lastMouseY = Mouse.y;
    return true;
}

bool ReplayPlayback::Load() {
    if (!haveNext) {
        // haveNext goes false while the last frame is put in place, so that frame still plays and
        // the following call ends up here. ended keeps the message to one showing; later calls
        // just return false.
        if (!ended) {
            ended = true;
            endMessage = reader.Complete() ? "the replay is over" : reader.Error();
            // Damage is the player's to know; a whole replay just ends.
            if (reader.Complete())
                ConsolePrintf("%s\n", endMessage.c_str());
            else
                ErrorBox("%s", endMessage.c_str());
        }
        return false;
    }
    // A reference taken from Frame() is good only until the next Load, since the swap turns its
    // buffer into the read-ahead one.
    std::swap(frame, next);
    ++played;
    haveNext = reader.Next(*next) == ReplayReader::kFrame;
    return true;
}

void ReplayPlayback::SaveViewerInput() {
    GetKeyState(viewerDown, viewerPresses);
    viewerPad = GetPadFrame();
    for (int i = 0; i < 3; ++i) {
        viewerHeld[i] = Mouse.buttons[i].held;
        viewerPressed[i] = Mouse.buttons[i].pressed;
        viewerReleased[i] = Mouse.buttons[i].released;
    }
    viewerWheel = Mouse.wheel;
}

void ReplayPlayback::RestoreViewerInput() {
    // UpdateEnds calls this on held turns too, when no recorded input is in place; the devices'
    // state is then left as it is.
    if (!installed) return;
    SetKeyState(viewerDown, viewerPresses);
    SetPadFrame(viewerPad);
    for (int i = 0; i < 3; ++i) {
        Mouse.buttons[i].held = viewerHeld[i];
        Mouse.buttons[i].pressed = viewerPressed[i];
        Mouse.buttons[i].released = viewerReleased[i];
    }
    Mouse.wheel = viewerWheel;
    installed = false;
}

// Needs SaveViewerInput first, or the viewer's keys and buttons are lost. The mouse position is
// not replaced, so ViewerKeys can go on measuring the viewer's own movement.
void ReplayPlayback::Install() {
    const ReplayFrame& f = *frame;
    SetKeyState(f.keysDown, f.presses);
    SetPadFrame(f.pad);
    for (int i = 0; i < 3; ++i) {
        Mouse.buttons[i].held = f.buttons.held[i];
        Mouse.buttons[i].pressed = f.buttons.pressed[i];
        Mouse.buttons[i].released = f.buttons.released[i];
    }
    Mouse.wheel = f.buttons.wheel;
    SetSpeedmod(f.step);
    SetFrameClock(f.clock, Header().clockFrequency);
    installed = true;
}

// Gives the duel the frame's events of one phase, in the order they were recorded. Without a duel
// they are passed over.
void ReplayPlayback::Deliver(ReplayPhase phase) {
    Duel* duel = duelMode.duel.get();
    if (!duel) return;
    for (int i = 0; i < frame->netCount; ++i) {
        const ReplayNetEvent& e = frame->net[i];
        if (e.phase != phase) continue;
        if (e.kind == ReplayNetKind::Record) {
            duel->ApplyRemote(e.record);
        } else {
            duel->replayedConnection = e.kind == ReplayNetKind::Connected;
            duel->ConnectionChanged(duel->replayedConnection, e.silentSeconds);
        }
    }
}

void ReplayPlayback::ViewerKeys() {
    if (KeyPressed(DIK_ESCAPE)) {
        mainMenu.Open();
        return;
    }
    if (KeyPressed(DIK_SPACE) && !ended) {
        paused = !paused;
        ConsolePrintf("%s\n", Status().c_str());
    }
    if (KeyPressed(DIK_UP) && speedStep < kFastest) {
        ++speedStep;
        ConsolePrintf("%s\n", Status().c_str());
    }
    if (KeyPressed(DIK_DOWN) && speedStep > kSlowest) {
        --speedStep;
        ConsolePrintf("%s\n", Status().c_str());
    }
    if (KeyPressed(kScanC)) {
        freeCamera = !freeCamera;
        ConsolePrintf("%s\n", Status().c_str());
    }
    // Taken before the freeCamera test, so movement made while the camera follows does not add up
    // and swing the view once it is freed.
    const int dx = Mouse.x - lastMouseX, dy = Mouse.y - lastMouseY;
    lastMouseX = Mouse.x;
    lastMouseY = Mouse.y;
    if (!freeCamera) return;
    if (Mouse.buttons[kMouseRight].held) {
        // A drag of 100 pixels turns the view by 40 degrees; downwards from a pitch of 170 that
        // gives 210, which is held at 178.
        view.yaw -= float(dx) * kTurn;
        view.pitch += float(dy) * kTurn;
        if (view.pitch < 2.0f) view.pitch = 2.0f;
        if (view.pitch > 178.0f) view.pitch = 178.0f;
        WrapAngleInPlace(&view.yaw);
    }
    if (Mouse.wheel != 0) {
        view.distance -= float(Mouse.wheel) * kZoom;
        if (view.distance < 10.0f) view.distance = 10.0f;
        if (view.distance > 800.0f) view.distance = 800.0f;
    }
    // Along the ground, as the camera looks.
    const float yaw = view.yaw * 0.0174532925f;
    // Opposite keys cancel out. At yaw 0 the sine is 0 and the cosine 1, so forward moves the
    // target along -z and side along +x.
    const float forward = float(KeyDown(DIK_W)) - float(KeyDown(kScanS));
    const float side = float(KeyDown(kScanD)) - float(KeyDown(DIK_A));
    view.target.x += (-std::sin(yaw) * forward + std::cos(yaw) * side) * kMove;
    view.target.z += (-std::cos(yaw) * forward - std::sin(yaw) * side) * kMove;
}

void ReplayPlayback::FrameBegins(bool menuOpen) {
    advancing = false;
    SaveViewerInput();
    if (!menuOpen) {
        ViewerKeys();
        // Escape opened the menu: it takes this frame's keys, the viewer's.
        menuOpen = currentMenu != nullptr;
    }
    bool play = !menuOpen && !paused && !ended;
    int frames = 1;
    if (play && speedStep < 0) {
        // At speedStep -2 the count must reach 1 << 2 = 4, so three turns hold the picture and the
        // fourth plays. With >= a count left from a slower speed still plays after the speed goes
        // up.
        play = ++slowCount >= (1 << -speedStep);
        if (play) slowCount = 0;
    } else if (play) {
        // At speedStep 3 this is 8: the loop below plays seven frames whole, and Step leaves the
        // eighth to the frame loop's own update and picture.
        frames = 1 << speedStep;
    }
    // The frames a faster turn passes over: each runs whole, picture too,
    // since drawing moves the sea and the wizards' animations on.
    for (int i = 1; play && i < frames; ++i) {
        if (!Load()) {
            play = false;
            break;
        }
        Install();
        Deliver(ReplayPhase::BeforeUpdate);
        // Set before the update, because DeliverInUpdate gives nothing without it, and FrameEnds
        // would set a step of zero.
        advancing = true;
        if (frame->updated)
            duelMode.Update();
        else
            Deliver(ReplayPhase::InUpdate);
        Deliver(ReplayPhase::AfterUpdate);
        FrameEnds();
        screen.Render();
        advancing = false;
    }
    // Step fails when no frame is left; the turn then falls through and is held like a pause.
    if (play && Step()) return;
    // The same moment again: no time passes in the picture.
    RestoreViewerInput();
    SetSpeedmod(0.0);
    if (played > 0) SetFrameClock(frame->clock, Header().clockFrequency);
}

bool ReplayPlayback::Step() {
    if (!Load()) return false;
    Install();
    Deliver(ReplayPhase::BeforeUpdate);
    // A frame recorded without an update will not reach DeliverInUpdate from one, so its events of
    // that phase go in now.
    if (!frame->updated) Deliver(ReplayPhase::InUpdate);
    advancing = true;
    return true;
}

void ReplayPlayback::FirstFrame() {
    shownBefore = PresentedFrameCount();
    SaveViewerInput();
    Step();
}

void ReplayPlayback::DeliverInUpdate() {
    if (advancing) Deliver(ReplayPhase::InUpdate);
}

void ReplayPlayback::UpdateEnds() {
    if (advancing) Deliver(ReplayPhase::AfterUpdate);
    RestoreViewerInput();
}

void ReplayPlayback::FrameEnds() {
    if (advancing)
        SetSpeedmod(haveNext ? next->step : frame->step);
    else
        SetSpeedmod(0.0);
    // While it follows, view keeps up with the recorded camera, so a freed camera starts from
    // where that one stood.
    if (!freeCamera) view = screen.camera;
}

int ReplayPlayback::FrameNumber() const {
    // With a startFrame of 120, 40 frames presented before the replay and 45 by now, this gives
    // 120 + 45 - 40 = 125.
    return int(Header().startFrame) + PresentedFrameCount() - shownBefore;
}

std::string ReplayPlayback::Status() const {
    char text[160];
    // Indexed from kSlowest: speedStep 0 gives 0 - (-3) = 3, which is "1". A change to kSlowest or
    // kFastest needs the matching entries here.
    const char* speeds[] = {"1/8", "1/4", "1/2", "1", "2", "4", "8"};
    std::snprintf(text, sizeof text, "replay: %s, speed %s, %s camera",
                  paused ? "paused" : "playing", speeds[speedStep - kSlowest],
                  freeCamera ? "free" : "recorded");
    return ended ? endMessage : text;
}
