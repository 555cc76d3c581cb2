// The island is loaded as the duel's set-up loads it and drawn in the duel's
// order, so what the harness shows is what a duel shows behind its wizards
// and trees.
#include "programs/modes/world_view_mode.h"

#include "math/trig_table.h"
#include "media/extensions.h"
#include "media/screen.h"
#include "platform/gl.h"
#include "world/island.h"
#include "world/island_layout.h"
#include "world/sea.h"
#include "world/skybox.h"

namespace {

// Where the marks go: a quicksand patch west of the centre, a fire on the
// slope to the south-east.
constexpr Vector3 kQuicksand = {-40.0f, 0.0f, 30.0f};
constexpr Vector3 kFire = {60.0f, 30.0f, -30.0f};

} // namespace

void WorldViewMode::Enter() {
    if (camera.sixFaces) {
        SetExtensionString("GL_ARB_multitexture GL_EXT_texture_cube_map");
        skybox = Skybox();
        LoadGameSkybox();
    }
    sea = new CSea(82);
    BuildTrigTables();
    LoadIsland(land, *sea, skybox);
    fire = lights.Acquire(kFire, 1.0f, 0.4f, 0.3f);

    OrbitalCamera& view = screen.camera;
    view.target = camera.target;
    view.pitch = camera.pitch;
    view.yaw = camera.yaw;
    view.roll = 0.0f;
    view.distance = camera.distance;
}

void WorldViewMode::Leave() {
    lights.Release(fire);
    fire = nullptr;
    delete sea;
    sea = nullptr;
    if (camera.sixFaces) ReadExtensions();
}

void WorldViewMode::Update() {
    land.ClearStamps();
    land.StampQuicksand(kQuicksand.x, kQuicksand.y, kQuicksand.z, 0);
    land.StampLight(kFire.x, kFire.y, kFire.z, 1.0f);
    sea->SetWaveAmplitude(1.0f);
    glPushMatrix();
    screen.camera.Apply();
    frustum.Extract();
    glPopMatrix();
    sea->Cull(frustum);
}

void WorldViewMode::Render() {
    glLightfv(GL_LIGHT0, GL_POSITION, kSunPosition);
    lights.ApplyAll();
    sea->Animate();
    glPushMatrix();
    land.Render();
    // The sky where the ground leaves it showing, before the sea blends over
    // both.
    if (skybox.visible) skybox.Render();
    sea->Render();
    glPopMatrix();
}
