// The island's loading follows the duel's set-up step for step, and its
// drawing the duel's order, so what the harness shows is what a duel shows
// behind its wizards and trees.
#include "programs/world_view_mode.h"

#include "math/trig_table.h"
#include "media/extensions.h"
#include "media/image.h"
#include "media/screen.h"
#include "platform/error_box.h"
#include "platform/gl.h"
#include "world/sea.h"
#include "world/skybox.h"

namespace {

const GLfloat kSun[4] = {0.6727f, 0.3648f, 0.6437f, 0.0f};

// Where the marks go: a quicksand patch west of the centre, a fire on the
// slope to the south-east.
constexpr Vector3 kQuicksand = {-40.0f, 0.0f, 30.0f};
constexpr Vector3 kFire = {60.0f, 30.0f, -30.0f};

} // namespace

// Must run before Update and Render, which use sea without a null check.
void WorldViewMode::Enter() {
    if (camera.sixFaces) {
        // The replaced string has to be in place before the sky is loaded again; Leave reads the
        // real extensions back.
        SetExtensionString("GL_ARB_multitexture GL_EXT_texture_cube_map");
        skybox = Skybox();
        LoadGameSkybox();
    }
    sea = new CSea(82);
    BuildTrigTables();
    CImage heights;
    // Without the height map the sea gets no texture, sky, level or maps, but the stamps, light
    // and camera below are still set up.
    if (heights.LoadBMP("textures\\islandheightmap.bmp")) {
        if (!land.heightmap.BuildFromImage(heights)) ErrorBox("failed to load hm");
        land.LoadGroundTexture("textures\\landscape\\basetex.bmp");
        // The sea takes the sky's own cube map where there is one, else the dome picture.
        if (skybox.usesCubeMap) {
            sea->SetTexture(skybox.cubeMap);
        } else {
            CImage dome;
            if (dome.LoadBMP("textures\\sky\\skydome.bmp")) sea->SetTextureFromImage(dome);
        }
        // The sea is given the address of the shared skybox, not a copy of its own.
        sea->sky = &skybox;
        sea->SetLevel(20.0f);
        sea->LoadSeabedMap("textures\\depthmap.bmp");
        sea->LoadWavePhaseMap("textures\\waveSyncMap.bmp");
        sea->LoadAlphaMap("textures\\seaAlphaMap.bmp");
        land.LoadLightMap("textures\\landscape\\lightmap.bmp");
        land.LoadSeabedTexture("textures\\seabed.bmp");
    } else {
        ErrorBox("failed to load hm image");
    }
    land.LoadLightStamps("textures\\lights\\fireLight64.bmp");
    land.LoadQuicksandStamps("textures\\quicksand\\quicksand.bmp",
                             "textures\\quicksand\\quicksandAlpha.bmp");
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
    // Cleared first, so that the marks stamped on every update do not pile up.
    land.ClearStamps();
    land.StampQuicksand(kQuicksand.x, kQuicksand.y, kQuicksand.z, 0);
    land.StampLight(kFire.x, kFire.y, kFire.z, 1.0f);
    sea->SetWaveAmplitude(1.0f);
    // The camera is applied only for the frustum to be read from the matrices; the pop then
    // restores the caller's matrix. Cull needs this update's frustum, so it comes last.
    glPushMatrix();
    screen.camera.Apply();
    frustum.Extract();
    glPopMatrix();
    sea->Cull(frustum);
}

void WorldViewMode::Render() {
    // OpenGL transforms the light's position by the current modelview matrix, so the camera must
    // already be applied by the caller.
    glLightfv(GL_LIGHT0, GL_POSITION, kSun);
    lights.ApplyAll();
    // The sky is drawn first, so that land and sea go over it.
    if (skybox.visible) skybox.Render();
    sea->Animate();
    glPushMatrix();
    land.Render();
    sea->Render();
    glPopMatrix();
}
