#include "programs/modes/island_trees_view_mode.h"

#include "media/screen.h"
#include "models/b3d.h"
#include "platform/gl.h"
#include "programs/modes/world_view_mode.h"
#include "world/island_layout.h"

namespace {

// The trees model drawn on the generated island as the duel draws it: 20
// units up, colours raised to 0.1. Frame 0 looks over the island; later
// frames go round the trees on the northern hill.
class IslandTreesView : public WorldViewMode {
public:
    IslandTreesView() : WorldViewMode({{-20.0f, 30.0f, 20.0f}, 40.0f, -30.0f, 190.0f}) {}
    void Enter() override {
        WorldViewMode::Enter();
        if (model.Load("objects\\trees.b3d")) model.RaiseColours(0.1f);
        frame = -1;
    }
    void Update() override {
        if (++frame > 0) {
            OrbitalCamera& camera = screen.camera;
            camera.target = {14.0f, 38.0f, 120.0f};
            camera.pitch = 18.0f;
            camera.yaw = -40.0f + 45.0f * (frame - 1);
            camera.distance = 60.0f;
        }
        WorldViewMode::Update();
    }
    void Render() override {
        WorldViewMode::Render();
        glColor3f(1.0f, 1.0f, 1.0f);
        glPushMatrix();
        glTranslatef(0.0f, kTreesModelLift, 0.0f);
        model.Render(0);
        glPopMatrix();
        glColor3f(1.0f, 1.0f, 1.0f);
    }

private:
    B3D model;
    int frame = 0;
};

} // namespace

gameMode& IslandTreesViewMode() {
    static IslandTreesView mode;
    return mode;
}
