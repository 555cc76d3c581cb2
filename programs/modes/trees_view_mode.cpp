/*
 * Draws the trees model over small squares of ground and steps the camera through a fixed tour,
 * one view per Update, so that the collision spheres can be compared with the model. The frame
 * counter drives everything: its remainder picks the view in Aim, and its size decides whether
 * Render adds the spheres. Enter makes the quadric the spheres need and Leave frees it, so the two
 * must be paired.
 */
#include "programs/modes/trees_view_mode.h"

#include "game/game_mode.h"
#include "media/screen.h"
#include "media/texture_targets.h"
#include "models/b3d.h"
#include "platform/gl.h"
#include "programs/modes/plain_ground.h"
#include "world/island_layout.h"

namespace {

class TreesView : public gameMode {
public:
    void Enter() override {
        loaded = model.Load("objects\\trees.b3d");
        if (loaded) model.RaiseColours(0.1f);
        quadric = gluNewQuadric();
        gluQuadricDrawStyle(quadric, GLU_LINE);
        // One before the first view, because Update counts up before it aims.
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
        // GL transforms the light's position by the matrix current at this call, so it is set
        // again each frame and before the model's lift is pushed.
        glLightfv(GL_LIGHT0, GL_POSITION, kSunPosition);
        for (const Vector3& base : kTreeBases)
            DrawGround(base.x, base.y - 0.05f, base.z, 8.0f, 0.35f, 0.45f, 0.25f);
        DrawGround(kRocks[1].centre.x, 26.5f, kRocks[1].centre.z, 12.0f, 0.4f, 0.38f, 0.3f);
        glColor3f(1.0f, 1.0f, 1.0f);
        glPushMatrix();
        // Only the model is lifted. The ground squares and the spheres use the layout's positions
        // as they stand, which are already at the lifted height.
        glTranslatef(0.0f, kTreesModelLift, 0.0f);
        model.Render(0);
        glPopMatrix();
        // With seven trees the tour has nine views: frames 0 to 8 are plain, frame 9 is view 0
        // again with spheres, and they stay on from then.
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
            // View 1 shows tree 0 and view 7 tree 6; view 8 falls through to the rocks.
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
        // GLU builds a sphere with its poles along z; the quarter turn stands them upright.
        glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
        gluSphere(quadric, radius, 12, 8);
        glPopMatrix();
    }
    // The bodies the duel adds for the trees and rocks, in yellow.
    void DrawSpheres() {
        if (!quadric) return;
        // Saves the enables and the current colour, so the unlit yellow does not carry over into
        // later drawing.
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

} // namespace

gameMode& TreesViewMode() {
    static TreesView mode;
    return mode;
}
