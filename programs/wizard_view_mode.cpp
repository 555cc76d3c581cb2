// The model viewing modes: each draws one model as the duel would, over
// plain ground, for the harness's screenshots.
#include "programs/wizard_view_mode.h"

#include "game/game_mode.h"
#include "media/screen.h"
#include "media/texture_targets.h"
#include "models/b3d.h"
#include "platform/gl.h"
#include "programs/world_view_mode.h"
#include "world/island_layout.h"

namespace {

const GLfloat kSun[] = {0.6727f, 0.3648f, 0.6437f, 0.0f};

// A flat square of ground at height y, drawn untextured; the texture target
// is enabled again afterwards, where the bind cache expects it.
void DrawGround(float cx, float y, float cz, float half, float r, float g, float b) {
    // A material of its own rather than colour tracking, which Mesa's
    // glPopAttrib does not undo.
    ScopedAttribs attribs(GL_ENABLE_BIT | GL_LIGHTING_BIT);
    glDisable(GL_TEXTURE_2D);
    const GLfloat colour[] = {r, g, b, 1.0f};
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, colour);
    glBegin(GL_QUADS);
    glNormal3f(0.0f, 1.0f, 0.0f);
    glVertex3f(cx - half, y, cz + half);
    glVertex3f(cx + half, y, cz + half);
    glVertex3f(cx + half, y, cz - half);
    glVertex3f(cx - half, y, cz - half);
    glEnd();
}

class WizardView : public gameMode {
public:
    void Enter() override {
        loaded = model.Load("objects\\wizard.b3d");
        if (loaded) model.ScalePositions(0.05f);
        screen.camera.target = {0.0f, 5.5f, 0.0f};
        screen.camera.distance = 21.0f;
        screen.camera.pitch = 10.0f;
        screen.camera.yaw = -60.0f;
        frame = 0;
    }
    void Render() override {
        glLightfv(GL_LIGHT0, GL_POSITION, kSun);
        DrawGround(0.0f, 0.0f, 0.0f, 14.0f, 0.35f, 0.45f, 0.25f);
        const AnimMesh* first = loaded && model.animMeshCount > 0 ? &model.animMeshes[0] : nullptr;
        const int frames = first ? first->frameCount : 0;
        if (frames > 0) {
            const int shown = frame % (2 * frames);
            const bool blue = shown >= frames;
            // As a wizard draws itself: its textures exchanged, a fixed front
            // ambient material, and the caller's white for the textured parts.
            if (blue) model.SwapTextures(0, 2);
            {
                ScopedAttribs lighting(GL_LIGHTING_BIT);
                const GLfloat ambient[] = {0.4f, 0.4f, 0.4f, 1.0f};
                glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
                glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
                model.Render(shown % frames);
            }
            if (blue) model.SwapTextures(0, 2);
        }
        ++frame;
    }

private:
    B3D model;
    bool loaded = false;
    int frame = 0;
};

class TreesView : public gameMode {
public:
    void Enter() override {
        loaded = model.Load("objects\\trees.b3d");
        if (loaded) model.RaiseColours(0.1f);
        quadric = gluNewQuadric();
        gluQuadricDrawStyle(quadric, GLU_LINE);
        frame = -1;
    }
    void Update() override {
        ++frame;
        Aim();
    }
    void Leave() override {
        if (quadric) gluDeleteQuadric(quadric);
        quadric = nullptr;
    }
    void Render() override {
        glLightfv(GL_LIGHT0, GL_POSITION, kSun);
        for (const Vector3& base : kTreeBases)
            DrawGround(base.x, base.y - 0.05f, base.z, 8.0f, 0.35f, 0.45f, 0.25f);
        DrawGround(kRocks[1].centre.x, 26.5f, kRocks[1].centre.z, 12.0f, 0.4f, 0.38f, 0.3f);
        glColor3f(1.0f, 1.0f, 1.0f);
        glPushMatrix();
        glTranslatef(0.0f, 20.0f, 0.0f);
        model.Render(0);
        glPopMatrix();
        if (frame > kTreeCount + 1) DrawSpheres();
    }

private:
    // Views 0 to 8 without the spheres, then the same views with them.
    void Aim() {
        OrbitalCamera& camera = screen.camera;
        camera.pitch = 15.0f;
        camera.yaw = -30.0f;
        const int view = frame % (kTreeCount + 2);
        if (view == 0) {
            camera.target = {-20.0f, 30.0f, 20.0f};
            camera.distance = 260.0f;
            camera.pitch = 60.0f;
        } else if (view <= kTreeCount) {
            const Vector3& base = kTreeBases[view - 1];
            camera.target = {base.x, base.y + 6.0f, base.z};
            camera.distance = 34.0f;
        } else {
            camera.target = kRocks[1].centre;
            camera.distance = 32.0f;
        }
    }
    void Sphere(float x, float y, float z, float radius) {
        glPushMatrix();
        glTranslatef(x, y, z);
        glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
        gluSphere(quadric, radius, 12, 8);
        glPopMatrix();
    }
    // The bodies the duel adds for the trees and rocks, in yellow.
    void DrawSpheres() {
        if (!quadric) return;
        ScopedAttribs attribs(GL_ENABLE_BIT | GL_CURRENT_BIT);
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glColor3f(1.0f, 0.9f, 0.2f);
        for (const Vector3& base : kTreeBases) {
            const float y = base.y + kTreeBodyLift;
            for (int c = 0; c < 3; ++c)
                Sphere(base.x, y + kTreeChildHeights[c], base.z, kTreeChildRadii[c]);
        }
        for (const ObstacleSphere& rock : kRocks)
            Sphere(rock.centre.x, rock.centre.y, rock.centre.z, rock.radius);
    }

    B3D model;
    bool loaded = false;
    GLUquadric* quadric = nullptr;
    int frame = 0;
};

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
        glTranslatef(0.0f, 20.0f, 0.0f);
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

gameMode& WizardViewMode() {
    static WizardView mode;
    return mode;
}

gameMode& TreesViewMode() {
    static TreesView mode;
    return mode;
}
