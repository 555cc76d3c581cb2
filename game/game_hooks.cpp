#include "game/game_hooks.h"

#include "frontend/mi_menu.h"
#include "game/controls_menu.h"
#include "game/game_menus.h"
#include "game/game_mode.h"
#include "game/main_gm.h"
#include "media/texture_targets.h"
#include "particles/particle_manager.h"
#include "platform/gl.h"
#include "platform/window.h"
#include "world/skybox.h"

namespace {
gameMode* startupMode = nullptr;
void (*quitRequest)() = nullptr;
} // namespace

void SetStartupMode(gameMode* mode) {
    startupMode = mode;
}

void SetQuitRequest(void (*request)()) {
    quitRequest = request;
}

void RequestGameQuit() {
    if (quitRequest) quitRequest();
}

void ReplayFrameBegins() {
    if (duelMode.playback)
        duelMode.playback->FrameBegins(currentMenu != nullptr);
    else if (duelMode.duel && duelMode.duel->recorder)
        duelMode.duel->recorder->FrameBegins();
}

void ReplayUpdateEnds() {
    if (duelMode.playback)
        duelMode.playback->UpdateEnds();
    else if (duelMode.duel && duelMode.duel->recorder)
        duelMode.duel->recorder->UpdateEnds();
}

void ReplayFrameEnds() {
    if (duelMode.playback) {
        duelMode.playback->FrameEnds();
    } else if (duelMode.duel && duelMode.duel->recorder) {
        VeskPlayer* const players[2] = {duelMode.duel->players[0].get(),
                                        duelMode.duel->players[1].get()};
        duelMode.duel->recorder->FrameEnds(players);
    }
}

int ReplayFrameNumber() {
    return duelMode.playback ? duelMode.playback->FrameNumber() : -1;
}

void GameInit() {
    glPointSize(4.0f);
    LoadGameSkybox();
    // The cube-map loader leaves its own target on; start-up ends with the
    // 2D target on, as every drawing after it expects.
    SwitchTextureTarget(GL_TEXTURE_2D);
    ShowSystemCursor(false);
    SetMenuActions(DuelMenuActions());
    LoadKeyBindings();
    ApplyKeptSettings();
    SetPendingMode(startupMode ? startupMode : &duelMode);
}

void GameShutdown() {
    // While the GL context and the duel's lights still exist: spells and
    // explosions give their lights back as they go, and spells stop their
    // particle systems before those are deleted.
    duelMode.Shutdown();
    particleManager.Reset();
    ShowSystemCursor(true);
}
