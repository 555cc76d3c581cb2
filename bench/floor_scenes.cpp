// Each floor follows its harness mode's cameras, lights and marks frame by
// frame (programs/modes/), so that its pictures match the mode's; the
// benchmark compares the two.
#include "bench/floor_scenes.h"

#include "game/main_gm.h"
#include "math/trig_table.h"
#include "media/extensions.h"
#include "media/screen.h"
#include "media/texture.h"
#include "media/texture_targets.h"
#include "models/b3d.h"
#include "particles/particle_manager.h"
#include "platform/gl.h"
#include "programs/modes/busiest_duel_mode.h"
#include "world/island.h"
#include "world/island_layout.h"
#include "world/land.h"
#include "world/light_manager.h"
#include "world/sea.h"
#include "world/skybox.h"
#include "world/view_frustum.h"

#include <cstring>
#include <vector>

namespace {

// The scenes fill this by position in brace lists, so the order of the fields matters.
struct Camera {
    Vector3 target;
    float pitch, yaw, distance;
};

// Only the camera object changes here; GL sees the setting at the next Apply. Roll is cleared
// because a setting carries none.
void LoadCamera(OrbitalCamera& camera, const Camera& setting) {
    camera.target = setting.target;
    camera.pitch = setting.pitch;
    camera.yaw = setting.yaw;
    camera.roll = 0.0f;
    camera.distance = setting.distance;
}

// A missing or unused texture gives name 0, which GL binds as its default texture.
GLuint TextureName(const Texture* texture) {
    return texture && texture->inUse ? texture->name : 0;
}

// The caller's material as the modes leave it for a model: the default one,
// with the front ambient the caller chose.
void SetCallerMaterial(const GLfloat frontAmbient[4]) {
    const GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    const GLfloat diffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
    const GLfloat none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
    glMaterialfv(GL_BACK, GL_AMBIENT, ambient);
    // Front faces only: the wizard's 0.4 leaves back faces at the standard 0.2.
    glMaterialfv(GL_FRONT, GL_AMBIENT, frontAmbient);
}

// With normals given, each corner takes its vertex's normal; with null it takes the one stored in
// the triangle. Both arrays hold three floats a vertex, so vertex 5 starts at float 15.
void DrawCorners(const TriangleGroup& group, const float* positions, const float* normals) {
    glBegin(GL_TRIANGLES);
    for (int t = 0; t < group.triangleCount; ++t) {
        const Triangle& triangle = group.triangles[t];
        for (int k = 0; k < 3; ++k) {
            const uint32_t v = triangle.indices[k];
            glNormal3fv(normals ? &normals[v * 3] : triangle.cornerNormals[k]);
            glTexCoord2fv(triangle.cornerTexCoords[k]);
            glVertex3fv(&positions[v * 3]);
        }
    }
    glEnd();
}

// One mesh's groups with the state each needs, as meshes draw: textured
// groups under the caller's material, untextured ones diffuse-only in the
// mesh's colour.
void CompileMesh(const B3D& model, const Mesh& mesh, const float* positions, const float* normals,
                 const GLfloat callerAmbient[4]) {
    // Back faces have to be drawn and lit as well, so culling goes off and GL lights them with the
    // normal reversed.
    if (mesh.twoSided) {
        glDisable(GL_CULL_FACE);
        glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 1.0f);
    }
    for (int g = 0; g < mesh.groupCount; ++g) {
        const TriangleGroup& group = mesh.groups[g];
        // A negative index marks a group without a texture, which takes the plain path below.
        if (group.textureIndex >= 0) {
            if (group.textureIndex < model.textureCount)
                glBindTexture(GL_TEXTURE_2D, TextureName(model.textures[group.textureIndex]));
            DrawCorners(group, positions, normals);
            continue;
        }
        glDisable(GL_TEXTURE_2D);
        SetPlainGroupMaterial(mesh.colour, mesh.twoSided);
        DrawCorners(group, positions, normals);
        // While colour material is on, the properties it tracks ignore glMaterialfv, so it goes
        // off before the caller's material is put back.
        glDisable(GL_COLOR_MATERIAL);
        glEnable(GL_TEXTURE_2D);
        SetCallerMaterial(callerAmbient);
    }
    if (mesh.twoSided) {
        glEnable(GL_CULL_FACE);
        glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 0.0f);
    }
}

// A whole model at one animation frame in one display list.
GLuint CompileModel(B3D& model, int frame, const GLfloat callerAmbient[4]) {
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    SetCallerMaterial(callerAmbient);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    for (int i = 0; i < model.meshCount; ++i)
        if (model.meshes[i].visible && model.meshes[i].vertices)
            CompileMesh(model, model.meshes[i], model.meshes[i].vertices.get(), nullptr,
                        callerAmbient);
    for (int i = 0; i < model.animMeshCount; ++i) {
        AnimMesh& mesh = model.animMeshes[i];
        const float* normals = mesh.visible ? mesh.FrameNormals(frame) : nullptr;
        if (!normals) continue;
        CompileMesh(model, mesh, mesh.frames[frame].positions.get(), normals, callerAmbient);
    }
    const GLfloat standard[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    SetCallerMaterial(standard);
    glEndList();
    return list;
}

void UploadMarks(DynTexture& map) {
    if (map.pendingCount == 0 || !map.texture) return;
    glBindTexture(GL_TEXTURE_2D, TextureName(map.texture));
    glPixelStorei(GL_UNPACK_ROW_LENGTH, map.workImage.GetWidth());
    for (int i = 0; i < map.pendingCount; ++i) {
        const ArtLight& mark = map.pending[i];
        const uint8_t* corner =
            map.workImage.GetData() + (size_t(mark.y) * map.workImage.GetWidth() + mark.x) * 3;
        glTexSubImage2D(GL_TEXTURE_2D, 0, mark.x, mark.y, mark.stamp->GetWidth(),
                        mark.stamp->GetHeight(), GL_RGB, GL_UNSIGNED_BYTE, corner);
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

// Both texture layers and the sea bed, lit only by the light map.
GLuint CompileTerrain(const CLand& land) {
    const CHeightmap& grid = land.heightmap;
    std::vector<GLuint> indices;
    for (int r = 0; r + 1 < grid.height; ++r) {
        for (int c = 0; c + 1 < grid.width; ++c) {
            // The two triangles of the row's strip over this cell.
            const GLuint a0 = r * grid.width + c, b0 = a0 + grid.width;
            indices.insert(indices.end(), {a0, b0, a0 + 1, a0 + 1, b0, b0 + 1});
        }
    }
    const GLuint terrainList = glGenLists(1);
    glVertexPointer(3, GL_FLOAT, 0, grid.arrays->positions);
    glEnableClientState(GL_VERTEX_ARRAY);
    ext::glClientActiveTextureARB(GL_TEXTURE1_ARB);
    glTexCoordPointer(2, GL_FLOAT, 0, grid.arrays->texCoords);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    ext::glClientActiveTextureARB(GL_TEXTURE0_ARB);
    glTexCoordPointer(2, GL_FLOAT, 0, grid.arrays->texCoords);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glNewList(terrainList, GL_COMPILE);
    glDisable(GL_LIGHTING);
    ext::glActiveTextureARB(GL_TEXTURE1_ARB);
    glBindTexture(GL_TEXTURE_2D, TextureName(land.lightMap.texture));
    glEnable(GL_TEXTURE_2D);
    ext::glActiveTextureARB(GL_TEXTURE0_ARB);
    glBindTexture(GL_TEXTURE_2D, TextureName(land.groundMap.texture));
    glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_INT, indices.data());
    ext::glActiveTextureARB(GL_TEXTURE1_ARB);
    glDisable(GL_TEXTURE_2D);
    ext::glActiveTextureARB(GL_TEXTURE0_ARB);
    glBindTexture(GL_TEXTURE_2D, TextureName(land.seabedTexture));
    CLand::DrawSeabedQuad();
    glEnable(GL_LIGHTING);
    glEndList();
    ext::glClientActiveTextureARB(GL_TEXTURE1_ARB);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    ext::glClientActiveTextureARB(GL_TEXTURE0_ARB);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    return terrainList;
}

// The cube seen from inside at the far plane, where the depth buffer
// is still clear.
GLuint CompileSky(const Skybox& skybox) {
    static const signed char corners[6][4][3] = {
        {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
        {{-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}},
        {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},
        {{1, -1, -1}, {1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}},
        {{1, 1, -1}, {1, 1, 1}, {1, -1, 1}, {1, -1, -1}},
        {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}},
    };
    const GLuint skyList = glGenLists(1);
    glNewList(skyList, GL_COMPILE);
    glDisable(GL_LIGHTING);
    glDepthMask(GL_FALSE);
    glDepthRange(1.0, 1.0);
    glCullFace(GL_FRONT);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_TEXTURE_CUBE_MAP);
    glBindTexture(GL_TEXTURE_CUBE_MAP, TextureName(skybox.cubeMap));
    glBegin(GL_QUADS);
    for (const auto& face : corners)
        for (const auto& corner : face) {
            glTexCoord3f(-corner[0], -corner[1], -corner[2]);
            glVertex3f(8.0f * corner[0], 8.0f * corner[1], 8.0f * corner[2]);
        }
    glEnd();
    glDisable(GL_TEXTURE_CUBE_MAP);
    glEnable(GL_TEXTURE_2D);
    glCullFace(GL_BACK);
    glDepthRange(0.0, 1.0);
    glDepthMask(GL_TRUE);
    glEnable(GL_LIGHTING);
    glEndList();
    return skyList;
}

// The visible strips as one list of their triangles, in their order.
void DrawSea(CSea& sea, const Skybox& skybox, OrbitalCamera& camera,
             std::vector<GLuint>& seaIndices) {
    GLuint* out = seaIndices.data();
    const int n = CSea::kGrid;
    for (int r = 0; r + 1 < n; ++r) {
        const CSea::ColumnRange& range = sea.visibleRanges[r / 9 < 9 ? r / 9 : 8];
        if (range.first < 0 || range.last < 0) continue;
        for (int c = range.first; c < range.last + 8; ++c) {
            const GLuint a0 = r * n + c, b0 = a0 + n;
            const GLuint cell[6] = {a0, b0, a0 + 1, a0 + 1, b0, b0 + 1};
            std::memcpy(out, cell, sizeof cell);
            out += 6;
        }
    }
    const GLsizei count = GLsizei(out - seaIndices.data());
    if (count == 0) return;
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_TEXTURE_CUBE_MAP);
    glBindTexture(GL_TEXTURE_CUBE_MAP, TextureName(skybox.cubeMap));
    glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP_NV);
    glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP_NV);
    glTexGeni(GL_R, GL_TEXTURE_GEN_MODE, GL_REFLECTION_MAP_NV);
    glEnable(GL_TEXTURE_GEN_S);
    glEnable(GL_TEXTURE_GEN_T);
    glEnable(GL_TEXTURE_GEN_R);
    glEnable(GL_NORMALIZE);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glScalef(-1.0f, -1.0f, -1.0f);
    camera.ApplyInverseRotation();
    glMatrixMode(GL_MODELVIEW);
    const VertexArrays& arrays = *sea.arrays;
    glVertexPointer(3, GL_FLOAT, 0, arrays.positions);
    glNormalPointer(GL_FLOAT, 0, arrays.normals);
    glColorPointer(4, GL_FLOAT, 0, arrays.colours);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, seaIndices.data());
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glDisable(GL_NORMALIZE);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_R);
    glDisable(GL_TEXTURE_CUBE_MAP);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

// The island, its sea and its sky as the world modes draw them: terrain,
// then the sky where nothing opaque covers it, then the sea over both.
class WorldFloor : public FloorScene {
public:
    // The flag decides both whether the tree model is loaded and drawn and which camera path Draw
    // follows.
    explicit WorldFloor(bool withTrees) : trees(withTrees) {}
    ~WorldFloor() override { delete sea; }

    bool Load() override {
        LoadGameSkybox();
        sea = new CSea(82);
        BuildTrigTables();
        LoadIsland(land, *sea, skybox);
        if (!land.heightmap.IsBuilt() || !skybox.usesCubeMap) return false;
        // The modes' marks: quicksand west of the centre, a fire on the
        // slope to the south-east, and the fire's light.
        const Vector3 quicksand = {-40.0f, 0.0f, 30.0f};
        const Vector3 fire = {60.0f, 30.0f, -30.0f};
        land.StampQuicksand(quicksand.x, quicksand.y, quicksand.z, 0);
        land.StampLight(fire.x, fire.y, fire.z, 1.0f);
        lights.Acquire(fire, 1.0f, 0.4f, 0.3f);
        terrainList = CompileTerrain(land);
        skyList = CompileSky(skybox);
        seaIndices.resize(size_t(CSea::kGrid) * CSea::kGrid * 6);
        if (trees) {
            if (!treeModel.Load("objects\\trees.b3d")) return false;
            treeModel.RaiseColours(0.1f);
            const GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
            treeList = CompileModel(treeModel, 0, ambient);
        }
        return true;
    }

    void Draw(int frame) override {
        OrbitalCamera& camera = screen.camera;
        if (!trees) {
            LoadCamera(camera, {{0.0f, 25.0f, 0.0f}, 45.0f, 45.0f, 100.0f});
        } else if (frame == 0) {
            LoadCamera(camera, {{-20.0f, 30.0f, 20.0f}, 40.0f, -30.0f, 190.0f});
        } else {
            LoadCamera(camera,
                       {{14.0f, 38.0f, 120.0f}, 18.0f, -40.0f + 45.0f * (frame - 1), 60.0f});
        }
        // Marks can move every frame: each one's rectangle goes up once.
        UploadMarks(land.groundMap);
        UploadMarks(land.lightMap);

        glClear(GL_DEPTH_BUFFER_BIT);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        camera.Apply();
        frustum.Extract();
        sea->Cull(frustum);
        sea->SetWaveAmplitude(1.0f);
        sea->Animate();
        glLightfv(GL_LIGHT0, GL_POSITION, kSunPosition);
        lights.ApplyAll();
        glCallList(terrainList);

        glPushMatrix();
        glLoadIdentity();
        camera.ApplyRotation();
        glCallList(skyList);
        glPopMatrix();

        DrawSea(*sea, skybox, camera, seaIndices);
        if (trees) {
            glPushMatrix();
            glTranslatef(0.0f, kTreesModelLift, 0.0f);
            glCallList(treeList);
            glPopMatrix();
        }
    }

private:
    bool trees;
    CLand land;
    // Owned here: made in Load and deleted with the scene; null until then.
    CSea* sea = nullptr;
    LightManager lights;
    ViewFrustum frustum;
    B3D treeModel;
    GLuint terrainList = 0, skyList = 0, treeList = 0;
    std::vector<GLuint> seaIndices;
};

// The wizard on its patch of grass, red for one round of its frames, then
// blue: every pose compiled once.
class WizardFloor : public FloorScene {
public:
    // Fills poses with the red round first and the blue one after it, so the blue form of frame f
    // sits at frames + f.
    bool Load() override {
        if (!model.Load("objects\\wizard.b3d") || model.animMeshCount == 0) return false;
        // Scaled before compiling, since the lists keep their own copy of the positions.
        model.ScalePositions(0.05f);
        frames = model.animMeshes[0].frameCount;
        const GLfloat ambient[4] = {0.4f, 0.4f, 0.4f, 1.0f};
        for (int blue = 0; blue < 2; ++blue) {
            // Each list records the texture names bound while it compiles, so swapping around the
            // compile is enough. The second swap puts the model back as loaded.
            if (blue) model.SwapTextures(0, 2);
            for (int f = 0; f < frames; ++f) poses.push_back(CompileModel(model, f, ambient));
            if (blue) model.SwapTextures(0, 2);
        }
        ground = glGenLists(1);
        glNewList(ground, GL_COMPILE);
        glDisable(GL_TEXTURE_2D);
        const GLfloat colour[] = {0.35f, 0.45f, 0.25f, 1.0f};
        glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, colour);
        glBegin(GL_QUADS);
        glNormal3f(0.0f, 1.0f, 0.0f);
        glVertex3f(-14.0f, 0.0f, 14.0f);
        glVertex3f(14.0f, 0.0f, 14.0f);
        glVertex3f(14.0f, 0.0f, -14.0f);
        glVertex3f(-14.0f, 0.0f, -14.0f);
        glEnd();
        glEnable(GL_TEXTURE_2D);
        glEndList();
        // Set once, because Draw never moves this camera.
        LoadCamera(screen.camera, {{0.0f, 5.5f, 0.0f}, 10.0f, -60.0f, 21.0f});
        // Draw takes a remainder by twice this count, so a model without frames must fail here.
        return frames > 0;
    }

    void Draw(int frame) override {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        screen.camera.Apply();
        glLightfv(GL_LIGHT0, GL_POSITION, kSunPosition);
        glCallList(ground);
        // With 20 frames, frame 25 shows the blue pose 5 and frame 40 starts again at the red pose
        // 0.
        glCallList(poses[size_t(frame % (2 * frames))]);
    }

private:
    B3D model;
    int frames = 0;
    std::vector<GLuint> poses;
    GLuint ground = 0;
};

// The busiest duel, drawn from the duel's own state as the mode's update
// leaves it each frame: the terrain and the sky compiled once, the trees and
// every pose of each wizard (in its colours) compiled once, the sea's current
// vertices in one draw. The spells, the HUD and the particles draw through
// the duel's own code, which already sends a quad or a blend run a call.
class DuelFloor : public FloorScene {
public:
    gameMode* SceneMode() override { return &BusiestDuelMode(); }

    bool Load() override {
        mainGM_c& duel = duelMode;
        if (!duel.land.heightmap.IsBuilt() || !duel.sea || !skybox.usesCubeMap ||
            duel.wizardModel.animMeshCount == 0 || !duel.duel)
            return false;
        terrainList = CompileTerrain(duel.land);
        skyList = CompileSky(skybox);
        seaIndices.resize(size_t(CSea::kGrid) * CSea::kGrid * 6);
        // The models' own drawing, compiled: the same arrays and state
        // changes as the game sends each frame, sent once. (CompileModel's
        // own form of a mesh's state lights the trees a little differently
        // from the game's.)
        SwitchTextureTarget(GL_TEXTURE_2D);
        const GLfloat standard[4] = {0.2f, 0.2f, 0.2f, 1.0f};
        treeList = CompileModelDrawing(duel.treesModel, 0, standard);
        B3D& model = duel.wizardModel;
        frames = model.animMeshes[0].frameCount;
        for (int side = 0; side < 2; ++side) {
            const int swap = duel.duel->wizards[side].textureSwap;
            model.SwapTextures(0, swap);
            for (int f = 0; f < frames; ++f)
                poses[side].push_back(CompileModelDrawing(model, f, kWizardAmbient));
            model.SwapTextures(0, swap);
        }
        return frames > 0;
    }

    void Draw(int frame) override {
        (void)frame;
        mainGM_c& duel = duelMode;
        glLightfv(GL_LIGHT0, GL_POSITION, duel.switches.sunPosition);
        duel.lights.ApplyAll();
        if (skybox.visible) Skybox::SetStateRenderLeaves();
        duel.sea->Animate();
        if (duel.state != 1)
            for (int side = 0; side < 2; ++side) DrawWizard(duel.duel->wizards[side], side);
        // An untextured group leaves its colour, which would tint the
        // unlit terrain and sky.
        glColor3f(1.0f, 1.0f, 1.0f);
        glPushMatrix();
        glTranslatef(0.0f, kTreesModelLift, 0.0f);
        glCallList(treeList);
        glPopMatrix();
        glColor3f(1.0f, 1.0f, 1.0f);

        duel.land.lightMap.UploadChanges();
        duel.land.groundMap.UploadChanges();
        glCallList(terrainList);
        Viewport* view = currentView ? currentView : duel.camera;
        if (skybox.visible) {
            glPushMatrix();
            glLoadIdentity();
            view->ApplyRotation();
            glCallList(skyList);
            glPopMatrix();
        }
        DrawSea(*duel.sea, skybox, screen.camera, seaIndices);

        duel.duel->spells.Render();
        Vector3 eye = {0, 0, 0}, direction = {0, 0, -1};
        view->GetEye(eye);
        view->GetViewDirection(direction);
        if (duel.state == 0)
            duel.hud.Render(duel.duel->wizards, duel.duel->localSide, duel.duel->scores);
        particleManager.Render(eye, direction);
        if (duel.pendingState != duel.state) duel.SetState(duel.pendingState);
    }

private:
    // The pose is chosen as the wizard's own drawing chooses it, which moves
    // its animation on; only the drawing is the floor's.
    void DrawWizard(Wizard& wizard, int side) {
        const PhysicsObject* body = wizard.Body();
        B3D* model = wizard.actions.model;
        if (!body || !model) return;
        wizard.actions.model = nullptr;
        wizard.actions.AdvanceAndDraw();
        wizard.actions.model = model;
        if (!model->visible) return;
        const int pose =
            wizard.actions.actions[wizard.actions.current].firstFrame + wizard.actions.frameOffset;
        if (pose < 0 || pose >= frames) return;
        glPushAttrib(GL_LIGHTING_BIT);
        glMaterialfv(GL_FRONT, GL_AMBIENT, kWizardAmbient);
        glPushMatrix();
        glTranslatef(body->position.x, wizard.FeetHeight(), body->position.z);
        glRotatef(wizard.heading, 0.0f, 1.0f, 0.0f);
        glCallList(poses[side][size_t(pose)]);
        glPopMatrix();
        glPopAttrib();
    }

    // Reads of GL state inside the drawing (the material a mesh saves to put
    // back after an untextured group) run as it compiles, so it compiles
    // under the material it will be drawn under.
    static GLuint CompileModelDrawing(B3D& model, int frame, const GLfloat frontAmbient[4]) {
        glPushAttrib(GL_LIGHTING_BIT);
        glMaterialfv(GL_FRONT, GL_AMBIENT, frontAmbient);
        const GLuint list = glGenLists(1);
        glNewList(list, GL_COMPILE);
        model.Render(frame);
        glEndList();
        glPopAttrib();
        return list;
    }

    static constexpr GLfloat kWizardAmbient[4] = {0.4f, 0.4f, 0.4f, 1.0f};

    GLuint terrainList = 0, skyList = 0, treeList = 0;
    int frames = 0;
    std::vector<GLuint> poses[2];
    std::vector<GLuint> seaIndices;
};

} // namespace

namespace {

// A scene is one entry: the harness mode's name, the floor that draws what
// it draws, and the frames it takes to become the scene it is.
struct FloorEntry {
    const char* scene;
    std::unique_ptr<FloorScene> (*make)();
    int leadIn;
};

const FloorEntry kFloors[] = {
    {"world-default", [] { return std::unique_ptr<FloorScene>(new WorldFloor(false)); }, 0},
    {"island-trees", [] { return std::unique_ptr<FloorScene>(new WorldFloor(true)); }, 0},
    {"wizard", [] { return std::unique_ptr<FloorScene>(new WizardFloor); }, 0},
    {"duel-busiest", [] { return std::unique_ptr<FloorScene>(new DuelFloor); }, kBusiestDuelLeadIn},
};

} // namespace

// Gives null for an unknown name. The scene returned is still empty, and its Load must succeed
// before Draw.
std::unique_ptr<FloorScene> MakeFloorScene(const char* scene) {
    for (const FloorEntry& entry : kFloors)
        if (std::strcmp(entry.scene, scene) == 0) return entry.make();
    return nullptr;
}

int SceneLeadIn(const char* scene) {
    for (const FloorEntry& entry : kFloors)
        if (std::strcmp(entry.scene, scene) == 0) return entry.leadIn;
    return 0;
}

// The pointers refer to the table's string literals, so they stay valid for the whole run and are
// not to be freed.
std::vector<const char*> FloorSceneNames() {
    std::vector<const char*> names;
    for (const FloorEntry& entry : kFloors) names.push_back(entry.scene);
    return names;
}
