#include "players/user_player.h"

#include "math/angles.h"
#include "media/keyboard.h"
#include "media/mouse.h"
#include "media/screen.h"
#include "media/viewport.h"
#include "models/wizard.h"
#include "platform/events.h"

#include <cmath>

namespace {
// The sphere around the opponent a click lands on.
constexpr float kAimAidRadius = 5.0f;
} // namespace

UserPlayer::UserPlayer(OrbitalCamera& camera_) : camera(camera_) {}

void UserPlayer::UseReplayPick(bool havePoint, const Vector3& point) {
    replayed = true;
    picked = havePoint;
    pickedPoint = point;
}

void UserPlayer::update() {
    if (!replayed) picked = false;
    if (!wizard) return;
    if (Mouse.buttons[kMouseLeft].pressed) Aim();
    SelectSpell();
    Walk();
    if (const PhysicsObject* body = wizard->Body()) {
        camera.target = {body->position.x, body->position.y + 10.0f, body->position.z};
    }
}

// Through a sphere around the opponent, so that a click near the opponent
// picks a point on it rather than the ground behind.
void UserPlayer::Aim() {
    if (replayed) {
        if (picked) Cast(pickedPoint);
        return;
    }
    Viewport* view = currentView ? currentView : screen.view;
    const PhysicsObject* target = wizard->opponent ? wizard->opponent->Body() : nullptr;
    PickAid aid;
    if (target) {
        aid.centre = target->position;
        aid.radius = kAimAidRadius;
    }
    int px, py;
    Mouse.PickPixel(px, py);
    const WorldPoint hit = PickPoint(*view, px, py, target ? &aid : nullptr);
    const Vector3 point = {float(hit.x), float(hit.y), float(hit.z)};
    picked = true;
    pickedPoint = point;
    Cast(point);
}

void UserPlayer::Cast(const Vector3& point) {
    if (!wizard->Cast(point, false)) return;
    record.casting = 1;
    record.castTarget = point;
    record.spell = wizard->selectedSpell;
}

void UserPlayer::SelectSpell() {
    int32_t& spell = wizard->selectedSpell;
    if (KeyPressed(DIK_NUMPAD0)) spell = spell + 1 == kSpellCount ? 0 : spell + 1;
    if (KeyPressed(DIK_NUMPAD1)) spell = spell == 0 ? kSpellCount - 1 : spell - 1;
    if (Mouse.buttons[kMouseMiddle].pressed) spell = spell == 0 ? kSpellCount - 1 : spell - 1;
}

void UserPlayer::Walk() {
    Vector3 input = {0, 0, 0};
    if (KeyDown(DIK_UP)) input.z += 1.0f;
    if (KeyDown(DIK_DOWN)) input.z -= 1.0f;
    if (KeyDown(DIK_RIGHT)) input.x -= 1.0f;
    if (KeyDown(DIK_LEFT)) input.x += 1.0f;
    float length = 0.0f;
    Vector3 angles;
    VecToAngles(input, length, angles);
    if (length <= 0.01f) {
        wizard->StopWalking();
        record.walking = 0;
        return;
    }
    // The keys walk relative to the way the camera looks.
    float heading = 180.0f - camera.yaw + angles.y;
    WrapAngleInPlace(&heading);
    wizard->SetTargetHeading(int(heading));
    wizard->StartWalking();
    record.walking = 1;
}

void UserPlayer::Send(bool connected, PlayerUpdateSender& sender) {
    if (connected && wizard) {
        record.dead = wizard->alive ? 0 : 1;
        record.drowned = wizard->drowned ? 1 : 0;
        record.health = wizard->health;
        if (const PhysicsObject* body = wizard->Body()) {
            record.position = body->position;
            record.velocity = body->velocity;
        }
        record.heading = wizard->targetHeading;
        sender.SendPlayerUpdate(record);
    }
    // A cast and a death are sent once.
    record.drowned = 0;
    record.casting = 0;
    record.dead = 0;
}
