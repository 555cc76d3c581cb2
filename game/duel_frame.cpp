// The duel's frame: what advances in which order, the screen that runs, and
// the drawing.
#include "game/main_gm.h"

#include "game/game_menus.h"
#include "math/frame_time.h"
#include "media/console_text.h"
#include "media/screen.h"
#include "media/shared_quadric.h"
#include "media/viewport.h"
#include "net/game_client.h"
#include "particles/particle_manager.h"
#include "platform/gl.h"
#include "players/user_player.h"
#include "world/island_layout.h"
#include "world/sea.h"
#include "world/skybox.h"

namespace {
// The console empties this long after it last changed, in centiseconds.
constexpr double kConsoleIdleTime = 1000.0;
// The camera's eye stays at least this far above the ground under it.
constexpr float kCameraClearance = 10.0f;

// The debug view's sphere of a body.
void DrawBodySphere(const Vector3& centre, float radius) {
    glPushMatrix();
    glTranslatef(centre.x, centre.y, centre.z);
    DrawSphere(radius, 10, 10);
    glPopMatrix();
}
} // namespace

void mainGM_c::Update() {
    if (!duel) return;
    // A pad pulled out mid-duel: everything stands, as under a menu (and a
    // replay records the frame as one whose update did not run).
    if (!playback && controllerPause.Holds(Screen() == DuelScreen::Play)) return;
    // A replay runs the update only in the frames whose update ran when it
    // was recorded, with the help pages and the camera as they were then.
    if (playback) {
        if (!playback->Advancing() || !playback->Frame().updated) return;
        helpMode = playback->Frame().help;
        RestoreCamera(playback->Frame().camera);
    }
    if (duel->recorder) {
        duel->recorder->UpdateBegins(helpMode);
        duel->recorder->Camera(*camera);
    }
    land.ClearStamps();
    // A network duel's step comes first: it may connect, and the screen
    // follows from that. In a replay the network's events of the update
    // come in here.
    if (!helpMode && state == 0 && duel->networked) {
        if (playback)
            playback->DeliverInUpdate();
        else
            gameClient.Update();
    }
    switch (Screen()) {
    case DuelScreen::Help:
        UpdateHelp();
        break;
    case DuelScreen::Waiting:
        UpdateWaiting();
        break;
    case DuelScreen::Play:
        UpdatePlay();
        break;
    case DuelScreen::Intro:
        UpdateIntro();
        break;
    }
    // In every screen, so the scene behind the intro and the menus lives.
    duel->spells.Update();
    KeepCameraAboveGround();
    glPushMatrix();
    camera->Apply();
    frustum.Extract();
    glPopMatrix();
    if (sea) sea->Cull(frustum);
    particleManager.Update();
    duel->physics.Step();
    duel->EndBoutWhenAWizardDies();
}

void mainGM_c::UpdatePlay() {
    ClearConsoleWhenIdle();
    DuelKeys();
    // The camera as the user player walks by it and the point its click
    // picked: recorded here, and given back in a replay in place of the
    // camera control and the picture the click landed on.
    UserPlayer* user = LocalUser();
    if (playback) {
        RestoreCamera(playback->Frame().camera);
        if (user) user->UseReplayPick(playback->Frame().picked, playback->Frame().pick);
    } else if (duel->recorder) {
        duel->recorder->Camera(*camera);
    }
    for (auto& player : duel->players)
        if (player) player->update();
    if (duel->recorder && user && user->Picked()) duel->recorder->Picked(user->PickedPoint());
    for (Wizard& wizard : duel->wizards) wizard.Update();
}

UserPlayer* mainGM_c::LocalUser() {
    VeskPlayer* player = duel ? duel->players[duel->localSide].get() : nullptr;
    return player && player->kind() == VeskPlayer::kUser ? static_cast<UserPlayer*>(player)
                                                         : nullptr;
}

void mainGM_c::RestoreCamera(const ReplayCamera& recorded) {
    camera->target = recorded.target;
    camera->yaw = recorded.yaw;
    camera->pitch = recorded.pitch;
    camera->roll = recorded.roll;
    camera->distance = recorded.distance;
}

void mainGM_c::UpdateIntro() {
    intro.Update();
}

void mainGM_c::UpdateHelp() {
    help.HandleInput();
}

// The players and wizards wait.
void mainGM_c::UpdateWaiting() {
    if (!playback) gameClient.waitingScreen.Update([] { mainMenu.Open(); });
}

void mainGM_c::ClearConsoleWhenIdle() {
    consoleTimer -= speedmod();
    if (ConsoleLength() != lastConsoleLength) {
        lastConsoleLength = ConsoleLength();
        consoleTimer = kConsoleIdleTime;
    } else if (consoleTimer <= 0.0) {
        consoleTimer = kConsoleIdleTime;
        ConsoleClear();
    }
}

void mainGM_c::KeepCameraAboveGround() {
    Vector3 eye;
    camera->GetEye(eye);
    const float lift = land.heightmap.GetHeight(eye.x, eye.z) + kCameraClearance - eye.y;
    if (lift > 0.0f) camera->target.y += lift;
}

void mainGM_c::Render() {
    if (!duel) return;
    glLightfv(GL_LIGHT0, GL_POSITION, switches.sunPosition);
    lights.ApplyAll();
    // The sky goes in after the opaque ground, where only the clear depth is
    // left, not over the whole screen first; until then the state it leaves
    // is set as it would have been.
    if (skybox.visible) Skybox::SetStateRenderLeaves();
    if (sea) sea->Animate();
    // Under the intro's opening black nothing of the scene shows: the game's
    // first frame comes without drawing (and the renderer compiling) it.
    const bool hidden = state == 1 && intro.HidesTheScene();
    if (state != 1)
        for (Wizard& wizard : duel->wizards) wizard.Draw();
    glColor3f(1.0f, 1.0f, 1.0f);
    if (!hidden) {
        glPushMatrix();
        glTranslatef(0.0f, kTreesModelLift, 0.0f);
        treesModel.Render(0);
        glPopMatrix();
    }
    glColor3f(1.0f, 1.0f, 1.0f);
    if (debugPhysics) duel->physics.DebugDraw(DrawBodySphere);
    if (!hidden) {
        glPushMatrix();
        land.Render();
        if (skybox.visible) skybox.Render();
        if (sea) sea->Render();
        glPopMatrix();
        duel->spells.Render();
    }
    Viewport* view = currentView ? currentView : camera;
    Vector3 eye = {0, 0, 0}, direction = {0, 0, -1};
    view->GetEye(eye);
    view->GetViewDirection(direction);
    if (state == 0) hud.Render(duel->wizards, duel->localSide, duel->scores);
    if (state == 1) intro.Render();
    particleManager.Render(eye, direction);
    if (pendingState != state) SetState(pendingState);
    if (helpMode) help.Draw();
    if (duel->networked && !duel->Connected() && !currentMenu) gameClient.waitingScreen.Draw();
}
