/*
 * Plays a model's animation over a patch of ground, one model frame per drawn frame. Enter loads
 * and shrinks the model, aims the shared screen camera and restarts the count; Render draws and
 * then advances that count, so the picture depends only on how often Render has run since Enter.
 * The mode object is static, made on the first request and kept.
 */
#include "programs/modes/wizard_view_mode.h"

#include "game/game_mode.h"
#include "media/screen.h"
#include "media/texture_targets.h"
#include "models/b3d.h"
#include "platform/gl.h"
#include "programs/modes/plain_ground.h"
#include "world/island_layout.h"

namespace {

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
        glLightfv(GL_LIGHT0, GL_POSITION, kSunPosition);
        DrawGround(0.0f, 0.0f, 0.0f, 14.0f, 0.35f, 0.45f, 0.25f);
        // A failed load or a model without animated meshes leaves frames at 0, which skips the
        // drawing and the modulo by zero.
        const AnimMesh* first = loaded && model.animMeshCount > 0 ? &model.animMeshes[0] : nullptr;
        const int frames = first ? first->frameCount : 0;
        if (frames > 0) {
            // With 10 model frames, count 13 gives shown 13: blue, model frame 3.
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
            // The exchange stays in the model, so it is undone here; otherwise the next blue frame
            // would swap the textures back.
            if (blue) model.SwapTextures(0, 2);
        }
        ++frame;
    }

private:
    B3D model;
    bool loaded = false;
    int frame = 0;
};

} // namespace

gameMode& WizardViewMode() {
    static WizardView mode;
    return mode;
}
