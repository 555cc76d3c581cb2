// The duel's frame: what advances in which order, the screen that runs, and
// the drawing.
#include "game/main_gm.h"

#include "frontend/font.h"
#include "game/game_menus.h"
#include "math/angles.h"
#include "math/frame_time.h"
#include "media/console_text.h"
#include "media/mouse.h"
#include "media/screen.h"
#include "media/shared_quadric.h"
#include "media/viewport.h"
#include "net/game_client.h"
#include "particles/particle_manager.h"
#include "platform/events.h"
#include "platform/gl.h"
#include "players/user_player.h"
#include "world/island_layout.h"
#include "world/sea.h"
#include "world/skybox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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

// The swing behind the local wizard at a duel's start and each new bout:
// within a second, to a view a little from above, near enough to see the
// wizard and far enough to keep the opponent, ahead, in the picture.
constexpr double kLeadTime = 80.0; // centiseconds
constexpr float kLeadPitch = 15.0f;
constexpr float kLeadDistance = 90.0f;
// In a bout's pause the camera comes in on the fallen wizard.
constexpr float kWatchDistance = 60.0f;
constexpr float kWatchPitch = 35.0f;  // looking down on it
constexpr float kWatchEasing = 0.08f; // of the remaining way a frame unit
constexpr float kWatchLift = 6.0f;
// A hit sounds once this much health is lost, at most once in this long.
constexpr float kHitSoundDamage = 0.1f;
constexpr double kHitSoundGap = 100.0;

// A line of text at `y`, centred across the 640-pixel screen (or at `x`
// when it is 0 or more), in `cell`-pixel glyphs over a dark shadow; the
// font's settings are as before afterwards.
void PrintShadowed(const char* text, int cell, int x, int y, float r, float g, float b) {
    const float cellWidth = gameFont.cellWidth, cellHeight = gameFont.cellHeight;
    const bool secondGlyphs = gameFont.glyphOffset != 0;
    gameFont.SetGlyphOffset(false);
    gameFont.SetCellSize(cell, cell);
    float width = 0.0f;
    for (const char* c = text; *c; ++c)
        width += GlyphAdvance(static_cast<unsigned char>(*c), float(cell), gameFont);
    if (x < 0) x = int((640.0f - width) / 2.0f);
    gameFont.SetColour(0.0f, 0.0f, 0.0f);
    PrintAt(x + 2, y - 2, "%s", text);
    gameFont.SetColour(r, g, b);
    PrintAt(x, y, "%s", text);
    gameFont.SetCellSize(int(cellWidth), int(cellHeight));
    gameFont.SetGlyphOffset(secondGlyphs);
    gameFont.SetColour(1.0f, 1.0f, 1.0f);
}
} // namespace

float YawToward(const Vector3& from, const Vector3& to) {
    // The camera looks along (sin yaw, -cos yaw) on the ground.
    return float(std::atan2(double(to.x - from.x), double(from.z - to.z)) * 180.0 /
                 3.14159265358979);
}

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
    FollowTheBouts();
}

void mainGM_c::StartCameraLead() {
    duelCamera = DuelCamera();
    duelCamera.boutsSeen = duel ? duel->boutsStarted : 0;
    // Only a user's camera: a match between two computers is nobody's view.
    VeskPlayer* local = duel ? duel->players[duel->localSide].get() : nullptr;
    duelCamera.leading = cameraLeads && local && local->kind() == VeskPlayer::kUser;
    duelCamera.fromYaw = camera->yaw;
    duelCamera.fromPitch = camera->pitch;
    duelCamera.fromDistance = camera->distance;
}

void mainGM_c::FollowTheBouts() {
    if (duel->boutsStarted == duelCamera.boutsSeen) return;
    duelCamera.boutsSeen = duel->boutsStarted;
    duelCamera.watching = false;
    if (state == 0) StartCameraLead();
}

void mainGM_c::LeadCamera() {
    DuelCamera& c = duelCamera;
    // A duel whose user was replaced by a computer (the harness's matches)
    // is nobody's view either.
    VeskPlayer* user = duel->players[duel->localSide].get();
    if (!user || user->kind() != VeskPlayer::kUser) c.leading = false;
    if (!c.leading) return;
    // Whoever turns the camera has it at once.
    const ButtonState& right = Mouse.buttons[kMouseRight];
    if (right.pressed || right.held) {
        c.leading = false;
        return;
    }
    const PhysicsObject* local = duel->wizards[duel->localSide].Body();
    const PhysicsObject* other = duel->wizards[1 - duel->localSide].Body();
    if (!local || !other) return;
    c.leadTime += speedmod();
    const float f = c.leadTime >= kLeadTime ? 1.0f : float(c.leadTime / kLeadTime);
    const float s = f * f * (3.0f - 2.0f * f);
    camera->yaw = c.fromYaw + AngleDiff(YawToward(local->position, other->position), c.fromYaw) * s;
    camera->pitch = c.fromPitch + AngleDiff(kLeadPitch, c.fromPitch) * s;
    camera->distance = c.fromDistance + (kLeadDistance - c.fromDistance) * s;
    WrapAngleInPlace(&camera->yaw);
    WrapAngleInPlace(&camera->pitch);
    // The camera control eases toward these: it stays where the swing ends.
    switches.targetYaw = camera->yaw;
    switches.targetPitch = camera->pitch;
    switches.targetDistance = camera->distance;
    if (f >= 1.0f) c.leading = false;
}

void mainGM_c::WatchTheFallen() {
    DuelCamera& c = duelCamera;
    VeskPlayer* local = duel->players[duel->localSide].get();
    const bool users = cameraLeads && local && local->kind() == VeskPlayer::kUser;
    const int side = users && duel->bout.ending ? duel->FallenSide() : -1;
    const PhysicsObject* body = side >= 0 ? duel->wizards[side].Body() : nullptr;
    if (!body) {
        c.watching = false;
        return;
    }
    if (!c.watching) {
        c.watching = true;
        c.leading = false;
        c.watchTarget = camera->target;
        switches.targetDistance = kWatchDistance;
    }
    const float step = std::min(1.0f, kWatchEasing * float(speedmod()));
    c.watchTarget.x += (body->position.x - c.watchTarget.x) * step;
    c.watchTarget.y += (body->position.y + kWatchLift - c.watchTarget.y) * step;
    c.watchTarget.z += (body->position.z - c.watchTarget.z) * step;
    camera->target = c.watchTarget;
    camera->pitch += AngleDiff(kWatchPitch, camera->pitch) * step;
    switches.targetPitch = camera->pitch;
}

void mainGM_c::PlayHitSound() {
    const Wizard& wizard = duel->wizards[duel->localSide];
    HitSoundRate& h = hitSound;
    if (wizard.health < h.lastHealth) h.damage += h.lastHealth - wizard.health;
    h.lastHealth = wizard.health;
    h.wait -= speedmod();
    // A killing blow has the death's sound instead.
    if (!wizard.alive) {
        h.damage = 0.0f;
        return;
    }
    if (h.damage >= kHitSoundDamage && h.wait <= 0.0) {
        sounds.hit.Play();
        ++h.played;
        h.damage = 0.0f;
        h.wait = kHitSoundGap;
    }
}

void mainGM_c::DrawBoutMessage() {
    char text[96];
    duel->EndMessage(text, sizeof text);
    if (text[0]) PrintShadowed(text, 40, -1, 330, 1.0f, 0.95f, 0.7f);
}

void mainGM_c::FrameRateText(char* text, int size) const {
    if (size <= 0) return;
    text[0] = 0;
    // And the size the picture is drawn at, which Auto may change.
    if (switches.frameRateShown && switches.frameRate >= 0)
        std::snprintf(text, size_t(size), "%d fps at %dx%d", switches.frameRate, screen.width,
                      screen.height);
}

void mainGM_c::DrawFrameRate() {
    char text[48];
    FrameRateText(text, sizeof text);
    if (text[0]) PrintShadowed(text, 36, 16, 432, 1.0f, 1.0f, 1.0f);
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
    LeadCamera();
    WatchTheFallen();
    PlayHitSound();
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
    if (state == 0) {
        hud.Render(duel->wizards, duel->localSide, duel->scores);
        DrawBoutMessage();
        DrawFrameRate();
    }
    if (state == 1) intro.Render();
    particleManager.Render(eye, direction);
    if (pendingState != state) SetState(pendingState);
    if (helpMode) help.Draw();
    if (duel->networked && !duel->Connected() && !currentMenu) gameClient.waitingScreen.Draw();
}
