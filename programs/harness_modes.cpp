#include "programs/harness_modes.h"
#include "programs/wizard_view_mode.h"

#include "game/game_mode.h"
#include "media/console_text.h"
#include "media/screen.h"
#include "media/shared_quadric.h"
#include "platform/gl.h"
#include "programs/particles_view_mode.h"
#include "programs/world_view_mode.h"

#include <cstdio>
#include <cstring>

namespace {

// A lit sphere in front of the camera: the 3D path end to end.
class SphereMode : public gameMode {
public:
    void Enter() override {
        screen.camera.target = {0.0f, 0.0f, 0.0f};
        screen.camera.distance = 60.0f;
        screen.camera.pitch = 20.0f;
        screen.camera.yaw = 30.0f;
    }
    void Render() override {
        const GLfloat position[] = {0.6727f, 0.3648f, 0.6437f, 0.0f};
        glLightfv(GL_LIGHT0, GL_POSITION, position);
        glDisable(GL_TEXTURE_2D);
        glColor4f(0.8f, 0.3f, 0.2f, 1.0f);
        glEnable(GL_COLOR_MATERIAL);
        DrawSphere(20.0f, 32, 24);
        glDisable(GL_COLOR_MATERIAL);
    }
};

SphereMode sphereMode;

// A few lines of console text: a tab stop, a backquote stop and a mark from
// the other glyph set.
class ConsoleMode : public gameMode {
public:
    void Enter() override {
        // The sky box, loaded last at start-up, leaves the decal mode that
        // the duel's own later loads replace; text needs modulation.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        ConsoleClear();
        ConsolePrintf("AB\n~C\n");
        ConsolePrintf("%s`%d\n", "Vesk", 42);
        ConsolePutSpecial(2);
        ConsolePrintString("done");
    }
};

ConsoleMode consoleMode;

// The island from the intro's first camera, the game's default camera and
// straight above.
WorldViewMode worldIntro({{0.0f, 20.0f, 0.0f}, 5.0f, 170.0f, 600.0f});
WorldViewMode worldDefault({{0.0f, 25.0f, 0.0f}, 45.0f, 45.0f, 100.0f});
WorldViewMode worldTop({{0.0f, 25.0f, 0.0f}, 90.0f, 0.0f, 500.0f});
WorldViewMode worldFaces({{0.0f, 20.0f, 0.0f}, 5.0f, 170.0f, 600.0f, true});
ParticlesViewMode particlesView({{0.0f, 30.0f, 5.0f}, 18.0f, 15.0f, 95.0f});

struct NamedMode {
    const char* name;
    gameMode* mode;
    const char* about;
};

const NamedMode kModes[] = {
    {"sphere", &sphereMode, "a lit sphere through the orbital camera"},
    {"console", &consoleMode, "a few lines through the text console"},
    {"world-intro", &worldIntro, "the island, sea and sky from the intro's first camera"},
    {"world-default", &worldDefault, "the island, sea and sky from the default camera"},
    {"world-top", &worldTop, "the island, sea and sky from straight above"},
    {"world-faces", &worldFaces, "world-intro with the sky as six faces, as without cube maps"},
    {"wizard", &WizardViewMode(), "the wizard model at frame N of the harness (then blue)"},
    {"trees", &TreesViewMode(), "the island's trees and rocks with their collision spheres"},
    {"island-trees", &IslandTreesViewMode(), "the trees and rocks on the island"},
    {"particles", &particlesView, "fire, explosions, rain and a tornado over the island"},
};

} // namespace

gameMode* FindHarnessMode(const char* name) {
    for (const NamedMode& entry : kModes)
        if (std::strcmp(entry.name, name) == 0) return entry.mode;
    return nullptr;
}

void ListHarnessModes() {
    for (const NamedMode& entry : kModes) std::printf("  %-14s %s\n", entry.name, entry.about);
}
