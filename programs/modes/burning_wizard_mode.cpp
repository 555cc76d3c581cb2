#include "programs/modes/burning_wizard_mode.h"

#include "game/main_gm.h"
#include "media/screen.h"

namespace {

// The frame the flames start, while the wizard still drops onto the ground
// (so a run of 40 frames sees them too).
constexpr int kIgniteFrame = 30;

class BurningWizard : public gameMode {
public:
    void Enter() override {
        duelMode.Enter();
        duelMode.StartDuel(false, false, false, 1.0);
        frame = 0;
    }
    void Leave() override { duelMode.Leave(); }
    void Update() override {
        if (frame++ == kIgniteFrame) duelMode.duel->wizards[0].StartBurning();
        duelMode.Update();
        // Close in on the wizard's front, which the sun lights.
        screen.camera.distance = 30.0f;
        screen.camera.pitch = 15.0f;
        screen.camera.yaw = 20.0f;
    }
    void Render() override { duelMode.Render(); }

private:
    int frame = 0;
};

} // namespace

gameMode& BurningWizardMode() {
    static BurningWizard mode;
    return mode;
}
