// Both forms draw a box of half-edge 8 at the far plane, tested against the
// depth buffer but never writing it: drawn first, whatever follows covers
// it; drawn after the opaque scenery, it fills only the pixels nothing
// covers. The picture is the same either way, the second saves filling the
// whole screen.
#include "world/skybox.h"

#include "media/extensions.h"
#include "media/texture.h"
#include "media/texture_targets.h"
#include "media/viewport.h"
#include "platform/error_box.h"
#include "platform/files.h"
#include "platform/gl.h"

#include <cstring>

Skybox skybox;

namespace {

constexpr float kHalfEdge = 8.0f;

// The cube's faces as corner directions, in drawing order.
const signed char kCubeCorners[6][4][3] = {
    {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},     // +Z
    {{-1, 1, -1}, {1, 1, -1}, {1, -1, -1}, {-1, -1, -1}}, // -Z
    {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},     // +Y
    {{1, -1, -1}, {1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}}, // -Y
    {{1, 1, -1}, {1, 1, 1}, {1, -1, 1}, {1, -1, -1}},     // +X
    {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}, // -X
};

// How each fallback face's square, drawn at z = -8, is turned into place.
struct FaceTurn {
    float angle, x, y, z;
};
const FaceTurn kFaceTurns[6] = {
    {90.0f, 0, 1, 0}, {-90.0f, 0, 1, 0}, {-90.0f, 1, 0, 0},
    {90.0f, 1, 0, 0}, {0.0f, 0, 1, 0},   {180.0f, 0, 1, 0},
};

} // namespace

void Skybox::Load(const char* pattern) {
    if (!pattern) pattern = "";
    if (HasExtension("GL_EXT_texture_cube_map") && HasExtension("GL_NV_texgen_reflection")) {
        cubeMap = LoadCubeMap(pattern, GL_LINEAR, GL_LINEAR, kImageDetect, false);
        if (!cubeMap || !cubeMap->inUse)
            ErrorBox("error loading skybox: its cube map %s did not load", pattern);
        usesCubeMap = true;
        return;
    }
    char name[512];
    const size_t length = std::strlen(pattern);
    char* star = nullptr;
    if (length < sizeof name) {
        std::memcpy(name, pattern, length + 1);
        star = std::strchr(name, '*');
    }
    if (!star) {
        ErrorBox("Skybox load error: %s names no six faces (one '*' for 0 to 5)", pattern);
        return;
    }
    for (int i = 0; i < 6; ++i) {
        *star = char('0' + i);
        faces[i] = LoadTexture(name, GL_LINEAR, GL_LINEAR, kImageDetect, false);
        if (faces[i] && faces[i]->inUse) {
            // The wrap and environment modes apply to the bound texture.
            faces[i]->Bind();
            faces[i]->SetParameters(GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, 0, 0, GL_DECAL);
        }
    }
    usesCubeMap = false;
}

void Skybox::Render() {
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glDepthRange(1.0, 1.0); // at the far plane, where only the clear depth lets it through
    glDepthMask(GL_FALSE);
    glCullFace(GL_FRONT); // seen from inside
    glPushMatrix();
    glLoadIdentity();
    if (currentView) currentView->ApplyRotation();
    if (usesCubeMap) {
        if (cubeMap) cubeMap->Bind();
        glBegin(GL_QUADS);
        for (const auto& face : kCubeCorners) {
            for (const auto& corner : face) {
                glTexCoord3f(-corner[0], -corner[1], -corner[2]);
                glVertex3f(kHalfEdge * corner[0], kHalfEdge * corner[1], kHalfEdge * corner[2]);
            }
        }
        glEnd();
    } else {
        for (int i = 0; i < 6; ++i) {
            // A face that never loaded is left out, so the clear colour shows
            // there rather than whatever texture happened to be bound.
            if (!faces[i] || !faces[i]->inUse) continue;
            glPushMatrix();
            glRotatef(kFaceTurns[i].angle, kFaceTurns[i].x, kFaceTurns[i].y, kFaceTurns[i].z);
            glTranslatef(0.0f, 0.0f, -kHalfEdge);
            faces[i]->Bind();
            glBegin(GL_QUADS);
            glTexCoord2i(0, 0);
            glVertex3i(8, -8, 0);
            glTexCoord2i(1, 0);
            glVertex3i(-8, -8, 0);
            glTexCoord2i(1, 1);
            glVertex3i(-8, 8, 0);
            glTexCoord2i(0, 1);
            glVertex3i(8, 8, 0);
            glEnd();
            glPopMatrix();
        }
    }
    glPopMatrix();
    SetStateRenderLeaves();
}

void Skybox::SetStateRenderLeaves() {
    // The cube-map form leaves its own target enabled.
    SwitchTextureTarget(GL_TEXTURE_2D);
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthRange(0.0, 1.0);
    glEnable(GL_LIGHTING);
}

void LoadGameSkybox() {
    // Climb back only as far as we got, so a missing folder never leaves
    // the game above its data folder.
    int depth = 0;
    if (ChangeDirectory("textures")) ++depth;
    if (depth == 1 && ChangeDirectory("sky")) ++depth;
    if (depth == 2) {
        skybox.Load("sky*.bmp");
    } else {
        ErrorBox("Skybox load error: the data folder has no textures\\sky folder");
    }
    for (; depth > 0; --depth) ChangeDirectory("..");
}
