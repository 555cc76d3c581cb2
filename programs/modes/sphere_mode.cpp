#include "programs/modes/sphere_mode.h"

#include "game/game_mode.h"
#include "media/screen.h"
#include "media/shared_quadric.h"
#include "platform/gl.h"
#include "world/island_layout.h"

namespace {

class SphereView : public gameMode {
public:
    void Enter() override {
        screen.camera.target = {0.0f, 0.0f, 0.0f};
        screen.camera.distance = 60.0f;
        screen.camera.pitch = 20.0f;
        screen.camera.yaw = 30.0f;
    }
    void Render() override {
        glLightfv(GL_LIGHT0, GL_POSITION, kSunPosition);
        // Off behind the record's back on purpose: a cube map the sky's load
        // left on would still texture the sphere, and the harness test of the
        // first frame would see it.
        glDisable(GL_TEXTURE_2D);
        glColor4f(0.8f, 0.3f, 0.2f, 1.0f);
        glEnable(GL_COLOR_MATERIAL);
        DrawSphere(20.0f, 32, 24);
        glDisable(GL_COLOR_MATERIAL);
    }
};

} // namespace

gameMode& SphereMode() {
    static SphereView mode;
    return mode;
}
