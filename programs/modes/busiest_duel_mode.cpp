#include "programs/modes/busiest_duel_mode.h"

#include "game/main_gm.h"
#include "media/screen.h"
#include "players/vesk_player.h"

#include <memory>

namespace {

// What each wizard casts, in turn, as soon as the last cast is out of its
// hands (a cast takes a little over a second): the long spells once, then
// fireballs for ever, each aimed at the ground short of the other wizard so
// that it explodes there without a hit that would end the bout. Casts are
// forced, as a network opponent's are, so the timeline does not wait for
// power.
struct ScriptedCast {
    int spell;
    Vector3 target;
};
constexpr int kCastsEach = 3;
const ScriptedCast kCasts[2][kCastsEach] = {
    {{kQuicksand, {95.0f, 30.0f, 30.0f}},
     {kFireball, {20.0f, 0.0f, 15.0f}},
     {kFireball, {20.0f, 0.0f, 15.0f}}},
    {{kFlood, {0.0f, 0.0f, 0.0f}},
     {kTornado, {45.0f, 30.0f, 135.0f}},
     {kFireball, {95.0f, 0.0f, 45.0f}}},
};
// Two of the places a flood leaves dry. The tornado rises more than its
// reach from both, and its wander keeps it on ground the flood leaves
// shallow until it dies away.
constexpr Vector3 kStands[2] = {{118.0f, 60.0f, 52.0f}, {-9.0f, 60.0f, 4.0f}};
// A burning wizard's flames go out after four to eleven seconds; it is set
// alight again this long after, and first at this frame.
constexpr int kFirstFire = 30;
constexpr int kFireEvery = 400;

class BusiestDuel : public gameMode {
public:
    void Enter() override {
        duelMode.Enter();
        for (int side = 0; side < 2; ++side) duelMode.startPositions[side] = kStands[side];
        duelMode.StartDuel(false, false, false, 1.0);
        // The computer would cast too, and kill; both players only watch.
        for (int side = 0; side < 2; ++side) {
            duelMode.duel->players[side] = std::make_unique<VeskPlayer>();
            duelMode.duel->players[side]->wizard = &duelMode.duel->wizards[side];
        }
        frame = 0;
        next[0] = next[1] = 0;
    }
    void Leave() override { duelMode.Leave(); }
    void Update() override {
        for (int side = 0; side < 2; ++side) {
            Wizard& wizard = duelMode.duel->wizards[side];
            const ScriptedCast& cast = kCasts[side][next[side]];
            // A cast in progress launches what is selected when its hands
            // come forward, so the selection changes only with a new cast.
            const int32_t selected = wizard.selectedSpell;
            wizard.selectedSpell = cast.spell;
            if (!wizard.Cast(cast.target, true))
                wizard.selectedSpell = selected;
            else if (next[side] + 1 < kCastsEach)
                ++next[side];
        }
        if (frame >= kFirstFire && (frame - kFirstFire) % kFireEvery == 0)
            duelMode.duel->wizards[1].StartBurning();
        ++frame;
        duelMode.Update();
        // From the south-east, high enough to see over the island's middle:
        // the wizard at the near corner, the other at the far one.
        screen.camera.target = {50.0f, 30.0f, 50.0f};
        screen.camera.distance = 200.0f;
        screen.camera.pitch = 30.0f;
        screen.camera.yaw = 135.0f;
    }
    void Render() override { duelMode.Render(); }

private:
    int frame = 0;
    int next[2] = {0, 0};
};

} // namespace

gameMode& BusiestDuelMode() {
    static BusiestDuel mode;
    return mode;
}
