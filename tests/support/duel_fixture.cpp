/*
 * Brings the game up to a playable duel and then steps it without the frame loop. EnterDuel comes
 * first; after it, keys scheduled with Key reach the game at the next InputAndUpdate.
 */
#include "support/duel_fixture.h"

#include "game/game_mode.h"
#include "game/main_gm.h"
#include "harness/scripted_events.h"
#include "math/frame_time.h"
#include "media/keyboard.h"
#include "media/screen.h"
#include "media/viewport.h"
#include "platform/controller.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/gl.h"
#include "world/skybox.h"

void DuelFixture::EnterDuel(gameMode& mode) {
    SetDataFolder(VESK_DATA_DIR);
    // A failed ASSERT leaves this method only, so the calling test runs on unless it checks for a
    // fatal failure.
    ASSERT_TRUE(EnterDataFolder());
    UseScriptedEvents();
    ASSERT_TRUE(InitDirectInput());
    ASSERT_EQ(CreateInputDevice(DEVICE_KEYBOARD), 0);
    SetSpeedmod(1.0);
    LoadGameSkybox();
    SetPendingMode(&mode);
    SwitchPendingMode();
}

void DuelFixture::BeginSmallView() {
    currentView = &screen.camera;
    glViewport(0, 0, 64, 48);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    screen.camera.Apply();
}

void DuelFixture::InputAndUpdate() {
    Event event;
    // The queue is emptied before the keyboard is read, so the step sees the keys scheduled for
    // this frame.
    while (TakeEvent(event)) {
    }
    ReadKeyboard();
    ReadController();
    GameUpdate();
}

void DuelFixture::Key(int code, bool down) {
    ASSERT_TRUE(ScheduleEvent(0, {down ? EventKind::KeyDown : EventKind::KeyUp, 0, code, 0, 0}));
}

void DuelFixture::StartSingle(double skill) {
    duelMode.StartDuel(false, false, false, skill);
    duelMode.SetState(duelMode.pendingState);
}
