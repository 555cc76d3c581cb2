#include "game/game_hooks.h"

#include "game/game_mode.h"
#include "platform/gl.h"
#include "platform/window.h"
#include "world/skybox.h"

namespace {
gameMode* startupMode = nullptr;
}

void SetStartupMode(gameMode* mode) {
    startupMode = mode;
}

void GameInit() {
    glPointSize(4.0f);
    LoadGameSkybox();
    ShowSystemCursor(false);
    if (startupMode) SetPendingMode(startupMode);
}

void GameShutdown() {
    ShowSystemCursor(true);
}
