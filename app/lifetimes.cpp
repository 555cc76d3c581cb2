/*
 * Brings the renderer up and down and puts the process back to its starting state by calling other
 * layers' resets in a fixed order. RunGame's start-up calls StartRenderer once the window is open,
 * its shutdown calls StopRenderer before the window closes, and ResetRun follows even when
 * start-up gave up early.
 */
#include "app/lifetimes.h"

#include "app/main_loop.h"
#include "app/picture_fit.h"
#include "frontend/font.h"
#include "frontend/mi_menu.h"
#include "game/game_hooks.h"
#include "game/game_menus.h"
#include "game/game_mode.h"
#include "game/main_gm.h"
#include "math/frame_time.h"
#include "media/console_text.h"
#include "media/extensions.h"
#include "media/keyboard.h"
#include "media/mouse.h"
#include "media/music.h"
#include "media/render_state.h"
#include "media/screen.h"
#include "media/shared_quadric.h"
#include "media/sound.h"
#include "media/texture.h"
#include "media/texture_targets.h"
#include "media/user_options.h"
#include "net/game_client.h"
#include "particles/particle_manager.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"
#include "platform/window.h"
#include "world/skybox.h"

void StartRenderer() {
    GenerateTextureNames();
    // FitPictureToWindow calls screen.Resize only when its size differs from this one, so the
    // start-up projection stands until then.
    screen.width = kPictureWidth;
    screen.height = kPictureHeight;
    InitRenderState();
    CreateSharedQuadric();
    // The list must be read first: LoadExtensions fetches entry points only for what it names.
    ReadExtensions();
    LoadExtensions();
}

void StopRenderer() {
    // The holders of texture handles first, then the table they point into.
    gameFont = Font();
    skybox = Skybox();
    DeleteTextureNames();
    ResetTextureTargets();
    ResetExtensions();
    ReleaseSharedQuadric();
}

void ResetRun() {
    // From the top layer down, as shutdown runs: what a layer's reset lets go
    // of may still reach the layers below it.
    ResetFrameLoop();
    SetStartupMode(nullptr);
    SetQuitRequest(nullptr);
    ResetGameModes();
    duelMode.ResetRun();
    ResetGameMenus();
    ResetGameClient();
    particleManager.Reset();
    ResetMenuFramework();
    userOptions = CUserOptions();
    ResetSound();
    music.ShutdownMusic();
    ConsoleClear();
    Mouse = CMouse();
    ResetKeyboard();
    screen.Reset();
    ResetPictureFit();
    currentView = nullptr;
    // A speedmod left at 0 by a blocking read would make ComputeFrameTime give the next run's
    // first frame 0.001 instead of measuring it.
    SetSpeedmod(1.0);
    ResetEvents();
    ResetClock();
    ResetCursor();
    SetMessageBoxesLogOnly(false);
    // The hook start-up installs writes to the settings, so it goes before they are reset.
    SetFullscreenSwitchHook(nullptr);
    settings.Reset();
    LeaveDataFolder();
}
