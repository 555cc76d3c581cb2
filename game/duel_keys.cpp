// The duel's keys, most of them debugging switches that work only with
// --debug-keys, and the camera control with the mouse, the wheel, the keys
// bound to zooming and the right stick.
#include "game/main_gm.h"

#include "game/game_menus.h"
#include "math/angles.h"
#include "math/frame_time.h"
#include "media/console_text.h"
#include "media/key_bindings.h"
#include "media/keyboard.h"
#include "media/mouse.h"
#include "media/screen.h"
#include "media/viewport.h"
#include "net/game_client.h"
#include "platform/controller.h"
#include "platform/events.h"
#include "platform/gl.h"
#include "platform/window.h"
#include "world/sea.h"

#include <cmath>

namespace {
// A row that runs every frame rather than on a key press.
constexpr int kEveryFrame = 0;

// The testers' switches, which only --debug-keys lets through: W, where a
// player reaches to walk, among them.
bool IsDebugKey(int key) {
    for (int k : {DIK_Y, DIK_E, DIK_I, DIK_O, DIK_8, DIK_W, DIK_R, DIK_L, DIK_M, DIK_T})
        if (key == k) return true;
    return false;
}
// A row whose key is the player's choice (media/key_bindings.h).
constexpr int kBound = -1;

constexpr int kCentreX = 320;
constexpr int kCentreY = 240;         // counted from the bottom, as the mouse counts
constexpr float kMouseTurn = 0.4f;    // degrees per pixel and frame unit
constexpr float kCameraEasing = 0.3f; // of the remaining difference per frame
constexpr float kMinPitch = 2.0f, kMaxPitch = 178.0f;
constexpr float kMinDistance = 30.0f, kMaxDistance = 500.0f;
constexpr float kWheelStep = 25.0f;
constexpr float kZoomKeyStep = 4.0f;
constexpr float kWaveEasing = 0.01f;
// Degrees per centisecond with the right stick at full throw.
constexpr float kPadTurn = 1.5f;
} // namespace

struct mainGM_c::DuelKey {
    int key;
    void (mainGM_c::*action)();
    PlayerAction bound = PlayerAction::Menu; // for kBound rows
};

// In the order they run. W walks (players/user_player.cpp) and takes the
// wireframe only for testers.
const mainGM_c::DuelKey mainGM_c::kDuelKeys[] = {
    {DIK_F2, &mainGM_c::LeaveNetworkDuel},
    {kBound, &mainGM_c::ShowHelp, PlayerAction::Help},
    {DIK_Y, &mainGM_c::PrintPointUnderMouse},
    {DIK_E, &mainGM_c::SendTestCode},
    {kEveryFrame, &mainGM_c::EaseWaveFactor},
    {DIK_I, &mainGM_c::TogglePhysics},
    {DIK_O, &mainGM_c::ToggleDebugPhysics},
    {kEveryFrame, &mainGM_c::ApplyWaveFactor},
    {kBound, &mainGM_c::ToggleFrameRate, PlayerAction::FrameRate},
    {kEveryFrame, &mainGM_c::ShowFrameRate},
    {DIK_8, &mainGM_c::PrintLightOn},
    {kBound, &mainGM_c::Pause, PlayerAction::Pause},
    {DIK_W, &mainGM_c::ToggleWireframe},
    {DIK_R, &mainGM_c::ToggleInitMoved},
    {kEveryFrame, &mainGM_c::CameraControl},
    {kBound, &mainGM_c::OpenMainMenu, PlayerAction::Menu},
    {DIK_L, &mainGM_c::ToggleLightFollowsCamera},
    {kEveryFrame, &mainGM_c::FollowCameraWithLight},
    {DIK_M, &mainGM_c::PrintServerAddress},
    {DIK_T, &mainGM_c::ClearConsole},
    {DIK_I, &mainGM_c::ToggleInfoMode}, // I also toggles the physics above
};

// A replay plays the keys' effects on the duel and nothing that reaches
// past it: the network, the menus, the real pointer, a pick on the picture;
// the camera control's outcome comes back recorded.
bool mainGM_c::ReachesOutside(void (mainGM_c::*action)()) {
    return action == &mainGM_c::LeaveNetworkDuel || action == &mainGM_c::SendTestCode ||
           action == &mainGM_c::PrintPointUnderMouse || action == &mainGM_c::CameraControl ||
           action == &mainGM_c::OpenMainMenu;
}

void mainGM_c::DuelKeys() {
    for (const DuelKey& row : kDuelKeys) {
        if (!debugKeys && IsDebugKey(row.key)) continue;
        const bool due = row.key == kEveryFrame ? true
                         : row.key == kBound    ? keyBindings.Pressed(row.bound)
                                                : KeyPressed(row.key);
        if (!due) continue;
        if (playback && ReachesOutside(row.action)) continue;
        (this->*row.action)();
    }
}

void mainGM_c::LeaveNetworkDuel() {
    gameClient.Leave();
}

void mainGM_c::SendTestCode() {
    ConsolePrintf("attempting to send something:\n");
    gameClient.SendCode(kCodeDebug);
}

void mainGM_c::ShowHelp() {
    helpMode = true;
}

// The duel stands still while a menu is open.
void mainGM_c::OpenMainMenu() {
    mainMenu.Open();
}

void mainGM_c::PrintPointUnderMouse() {
    int px, py;
    Mouse.PickPixel(px, py);
    const WorldPoint point = PickPoint(currentView ? *currentView : *camera, px, py);
    ConsolePrintf("%f %f %f", point.x, point.y, point.z);
}

void mainGM_c::EaseWaveFactor() {
    float& factor = duel->waveFactor;
    const float target = duel->waveFactorTarget;
    if (factor != target) factor += (target > factor ? kWaveEasing : -kWaveEasing) * speedmod();
    if (std::fabs(target - factor) < kWaveEasing) factor = target;
}

void mainGM_c::TogglePhysics() {
    bool& enabled = duel->physics.enabled;
    enabled = !enabled;
    ConsolePrintf("Physics : %d\n", enabled ? 1 : 0);
}

void mainGM_c::ToggleDebugPhysics() {
    debugPhysics = !debugPhysics;
    ConsolePrintf("Debug Physics : %d\n", debugPhysics ? 1 : 0);
}

void mainGM_c::ApplyWaveFactor() {
    if (sea) sea->SetWaveAmplitude(duel->waveFactor);
}

void mainGM_c::ToggleFrameRate() {
    switches.frameRateShown = !switches.frameRateShown;
    switches.frameRateCount = 0;
    switches.frameRateSum = 0.0f;
    switches.frameRate = -1;
}

// Fifty frames' times in centiseconds make 50 frames per sum / 100 seconds.
// The count is drawn in its own corner, large and shadowed (DrawFrameRate),
// rather than as the console's small text, and leaves the console alone.
void mainGM_c::ShowFrameRate() {
    if (!switches.frameRateShown) return;
    if (switches.frameRateCount >= 50) {
        switches.frameRate = int(5000.0f / switches.frameRateSum);
        switches.frameRateCount = 0;
        switches.frameRateSum = 0.0f;
    }
    switches.frameRateSum += float(speedmod());
    switches.frameRateCount += 1;
}

void mainGM_c::PrintLightOn() {
    ConsolePrintf("lighton %d", switches.lightOn ? 1 : 0);
    switches.lightOn = !switches.lightOn;
}

void mainGM_c::Pause() {
    ConsolePrintf("Game paused. Press any key");
    // A replay shows the picture the pause showed, and the rest of the
    // frame runs with no time passing, as it did after the wait.
    if (playback) {
        screen.Render();
        PresentFrame();
        SetSpeedmod(0.0);
        return;
    }
    WaitForKey();
}

void mainGM_c::ToggleWireframe() {
    switches.wireframe = !switches.wireframe;
    // Back faces keep their mode. OpenGL holds the setting until it is changed, so one call on the
    // key press is enough.
    glPolygonMode(GL_FRONT, switches.wireframe ? GL_LINE : GL_FILL);
}

void mainGM_c::ToggleInitMoved() {
    switches.initMoved = !switches.initMoved;
    ConsolePrintf("initMoved=%d", switches.initMoved ? 1 : 0);
}

void mainGM_c::ToggleLightFollowsCamera() {
    switches.lightFollowsCamera = !switches.lightFollowsCamera;
}

void mainGM_c::FollowCameraWithLight() {
    // Once switched off, the light stays at the last eye position copied here.
    if (!switches.lightFollowsCamera) return;
    Vector3 eye = {0, 0, 0};
    (currentView ? currentView : camera)->GetEye(eye);
    switches.sunPosition[0] = eye.x;
    switches.sunPosition[1] = eye.y;
    switches.sunPosition[2] = eye.z;
    // In an OpenGL light position a fourth component of 1 means a place, where 0 would mean a
    // direction.
    switches.sunPosition[3] = 1.0f;
}

void mainGM_c::PrintServerAddress() {
    ConsolePrintString(config.serverAddress);
}

void mainGM_c::ClearConsole() {
    ConsoleClear();
}

void mainGM_c::ToggleInfoMode() {
    switches.infoMode = !switches.infoMode;
    ConsolePrintf("%s", switches.infoMode ? "Info mode on\n\n" : "Info mode off\n\n");
}

void mainGM_c::CameraControl() {
    const float frame = float(speedmod());
    // The input bound to turning (the right button at first), as the mouse
    // reports a button: a press and release within one frame is both.
    struct {
        bool pressed, held, released;
    } right;
    right.pressed = keyBindings.Pressed(PlayerAction::CameraTurn);
    right.held = keyBindings.Down(PlayerAction::CameraTurn);
    right.released = (switches.cameraTurnHeld || right.pressed) && !right.held;
    switches.cameraTurnHeld = right.held;
    // While it is held the pointer is kept at the centre and each frame's
    // offset from it turns the camera.
    if (right.pressed) {
        switches.savedCursorX = Mouse.x;
        switches.savedCursorY = Mouse.y;
        Mouse.Warp(kCentreX, kCentreY - 1);
        Mouse.x = kCentreX;
        Mouse.y = kCentreY;
        Mouse.Hide();
    }
    // The right stick turns the camera too, unless the left trigger has it
    // moving the aim point.
    PadStick stick = {0.0f, 0.0f};
    if (PadConnected() && PadTrigger(false) < kPadTriggerPulled) stick = PadStickPosition(true);
    const bool stickTurns = stick.x != 0.0f || stick.y != 0.0f;
    if (right.held || stickTurns) {
        if (right.held) {
            const int dx = invertMouseX ? kCentreX - Mouse.x : Mouse.x - kCentreX;
            const int dy = invertMouseY ? kCentreY - Mouse.y : Mouse.y - kCentreY;
            Mouse.Warp(kCentreX, kCentreY - 1);
            Mouse.x = kCentreX;
            Mouse.y = kCentreY;
            switches.targetYaw -= dx * frame * kMouseTurn;
            switches.targetPitch += dy * frame * kMouseTurn;
        }
        // Pushed right turns as the mouse moved right does; pushed up as up.
        switches.targetYaw -= stick.x * frame * kPadTurn;
        switches.targetPitch -= stick.y * frame * kPadTurn;
        WrapAngleInPlace(&switches.targetYaw);
        WrapAngleInPlace(&switches.targetPitch);
        // Not scaled by the frame time.
        camera->pitch += AngleDiff(switches.targetPitch, camera->pitch) * kCameraEasing;
        camera->yaw += AngleDiff(switches.targetYaw, camera->yaw) * kCameraEasing;
        if (camera->pitch > kMaxPitch) camera->pitch = switches.targetPitch = kMaxPitch;
        if (camera->pitch < kMinPitch) camera->pitch = switches.targetPitch = kMinPitch;
        WrapAngleInPlace(&camera->pitch);
        WrapAngleInPlace(&camera->yaw);
        WrapAngleInPlace(&camera->roll);
    }
    if (right.released) {
        Mouse.Warp(switches.savedCursorX, 479 - switches.savedCursorY);
        Mouse.x = switches.savedCursorX;
        Mouse.y = switches.savedCursorY;
        Mouse.Show();
    }
    float& target = switches.targetDistance;
    if (Mouse.wheel == 1) {
        target -= frame * kWheelStep;
        if (target < kMinDistance) target = kMinDistance;
    } else if (Mouse.wheel == -1) {
        target += frame * kWheelStep;
        if (target > kMaxDistance) target = kMaxDistance;
    }
    if (keyBindings.Down(PlayerAction::ZoomIn)) {
        camera->distance -= frame * kZoomKeyStep;
        if (camera->distance < kMinDistance) camera->distance = kMinDistance;
        target = camera->distance;
    }
    if (keyBindings.Down(PlayerAction::ZoomOut)) {
        camera->distance += frame * kZoomKeyStep;
        if (camera->distance > kMaxDistance) camera->distance = kMaxDistance;
        target = camera->distance;
    }
    camera->distance += (target - camera->distance) * kCameraEasing;
}
