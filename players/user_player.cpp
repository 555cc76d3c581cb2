#include "players/user_player.h"

#include "math/angles.h"
#include "math/frame_time.h"
#include "media/key_bindings.h"
#include "media/keyboard.h"
#include "media/mouse.h"
#include "media/screen.h"
#include "media/viewport.h"
#include "models/wizard.h"
#include "platform/controller.h"
#include "platform/events.h"
#include "platform/window.h"

#include <cmath>

namespace {
// The sphere around the opponent a click lands on.
constexpr float kAimAidRadius = 5.0f;
// Pointer pixels per centisecond with the stick at full throw.
constexpr float kPadAimSpeed = 4.0f;
// A hit's rumble, and the least time between two, in centiseconds, so that
// a wizard sinking in quicksand is not shaken without end.
constexpr float kHitRumble = 0.6f;
constexpr int kHitRumbleMs = 200;
constexpr double kHitRumbleGap = 50.0;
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
    MoveAimPoint();
    if (keyBindings.Pressed(PlayerAction::Cast) || PadTriggerPulled(true)) Aim();
    SelectSpell();
    Walk();
    RumbleOnHit();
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

// While the left trigger is held the right stick moves the aim point, the
// pointer the mouse would move: the crosshair shows it, and a cast picks
// the ground or the opponent under it as a click does.
void UserPlayer::MoveAimPoint() {
    if (!PadConnected() || PadTrigger(false) < kPadTriggerPulled) return;
    const PadStick stick = PadStickPosition(true);
    if (stick.x == 0.0f && stick.y == 0.0f) return;
    const float step = kPadAimSpeed * float(speedmod());
    aimX += stick.x * step;
    aimY -= stick.y * step; // the pointer counts up from the bottom
    // Whole pixels reach the pointer; the rest waits for the next frame.
    const int dx = int(aimX), dy = int(aimY);
    aimX -= float(dx);
    aimY -= float(dy);
    int x = Mouse.x + dx, y = Mouse.y + dy;
    x = x < 0 ? 0 : x >= kPictureWidth ? kPictureWidth - 1 : x;
    y = y < 0 ? 0 : y >= kPictureHeight ? kPictureHeight - 1 : y;
    Mouse.x = x;
    Mouse.y = y;
    Mouse.Warp(x, kPictureHeight - 1 - y);
}

void UserPlayer::SelectSpell() {
    int32_t& spell = wizard->selectedSpell;
    // Each input of its own, as two of them in one frame both step.
    for (int i = keyBindings.PressedInputs(PlayerAction::NextSpell); i > 0; --i)
        spell = spell + 1 == kSpellCount ? 0 : spell + 1;
    for (int i = keyBindings.PressedInputs(PlayerAction::PreviousSpell); i > 0; --i)
        spell = spell == 0 ? kSpellCount - 1 : spell - 1;
    const PlayerAction chosen[kSpellCount] = {PlayerAction::Quicksand, PlayerAction::Tornado,
                                              PlayerAction::Fireball, PlayerAction::Flood};
    for (int s = 0; s < kSpellCount; ++s)
        if (keyBindings.Pressed(chosen[s])) spell = s;
}

void UserPlayer::RumbleOnHit() {
    rumbleWait -= speedmod();
    const float health = wizard->health;
    if (health < lastHealth && rumbleWait <= 0.0) {
        PadRumble(kHitRumble, kHitRumbleMs);
        rumbleWait = kHitRumbleGap;
    }
    lastHealth = health;
}

void UserPlayer::Walk() {
    Vector3 input = {0, 0, 0};
    if (keyBindings.Down(PlayerAction::WalkForward)) input.z += 1.0f;
    if (keyBindings.Down(PlayerAction::WalkBack)) input.z -= 1.0f;
    if (keyBindings.Down(PlayerAction::WalkRight)) input.x -= 1.0f;
    if (keyBindings.Down(PlayerAction::WalkLeft)) input.x += 1.0f;
    // The left stick points the way as the keys do: up is where the camera
    // looks. A stick out of its dead zone wins over the keys.
    const PadStick stick = PadStickPosition(false);
    if (stick.x != 0.0f || stick.y != 0.0f) input = {-stick.x, 0.0f, -stick.y};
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
