// The duel's set-up: what the run loads once, and the start of each duel.
#include "game/main_gm.h"

#include "math/random_generator.h"
#include "math/trig_table.h"
#include "media/console_text.h"
#include "media/mouse.h"
#include "media/screen.h"
#include "media/sound.h"
#include "media/texture.h"
#include "net/game_client.h"
#include "particles/particle_manager.h"
#include "platform/files.h"
#include "platform/gl.h"
#include "world/island.h"
#include "world/island_layout.h"
#include "world/sea.h"
#include "world/skybox.h"

void mainGM_c::Enter() {
    startPositions[0] = kStartPositions[0];
    startPositions[1] = kStartPositions[1];
    LoadSounds();
    hud.LoadTextures();
    sea = std::make_unique<CSea>(CSea::kGrid);
    Mouse.SetCursorTexture("textures//crosshair.bmp");
    BuildTrigTables();

    if (wizardModel.Load("objects\\wizard.b3d")) wizardModel.ScalePositions(0.05f);
    if (treesModel.Load("objects\\trees.b3d")) treesModel.RaiseColours(0.1f);
    ConsoleClear();

    LoadIsland(land, *sea, skybox);
    // A single-player duel stands behind the intro and the menus until the
    // first New Game replaces it.
    duel = std::make_unique<Duel>(Ground(), DuelPlayers());

    particleManager.texture = LoadTexture("textures//particle32.bmp", GL_LINEAR_MIPMAP_LINEAR,
                                          GL_LINEAR_MIPMAP_LINEAR, kImageBmp, true, nullptr);
    particleManager.lights = &lights;
    music.Load("music\\wizard3.mid");
    // A player's own file where the game was started wins over the data's.
    config.Read(PreferStartFolder("config.cfg").c_str());
    SetState(1);
}

void LoadDuelSounds(DuelSounds& sounds) {
    struct Effect {
        SoundHandle DuelSounds::*handle;
        const char* file;
    };
    static const Effect kEffects[] = {
        {&DuelSounds::thunder, "sounds\\thunder.wav"},
        {&DuelSounds::ocean, "sounds\\oceano.wav"},
        {&DuelSounds::rainLoop, "sounds\\rainLoop.wav"},
        {&DuelSounds::windLoop, "sounds\\windLoop.wav"},
        {&DuelSounds::whoosh, "sounds\\whoosh.wav"},
        {&DuelSounds::explosion, "sounds\\explosion.wav"},
        {&DuelSounds::waterBubbles, "sounds\\waterbubs.wav"},
        {&DuelSounds::slide, "sounds\\slide.wav"},
    };
    for (const Effect& effect : kEffects) {
        sounds.*effect.handle = LoadSound(effect.file, 2);
        if (effect.handle == &DuelSounds::whoosh) sounds.whoosh.SetVolume(0.9f);
    }
}

void mainGM_c::LoadSounds() {
    LoadDuelSounds(sounds);
}

void mainGM_c::StartDuel(bool multiplayer, bool internet, bool join, double skill) {
    SeedDuelRandom(NextDuelSeed());
    camera->target.y = 0.0f; // the terrain clearance lifts it again
    pendingState = 0;
    // The network client lets go of the old players before they go; a
    // network duel's Start below takes it up again.
    if (!multiplayer) gameClient.Stop();
    DuelPlayers who;
    who.multiplayer = multiplayer;
    who.join = join;
    who.skill = skill;
    // The last duel goes with everything it made.
    duel = std::make_unique<Duel>(Ground(), who);
    if (multiplayer) {
        duel->ConnectNetwork();
        // The LAN's discovery unless the Connection option says Internet.
        gameClient.Start(!join, gameClient.players, internet ? config.serverAddress : nullptr);
        ConsolePrintf("%s", join ? "joining game" : "hosting game");
    }
    duel->arena.LogEvent("start");
}

void mainGM_c::MakeComputerPlayer(int side, double skill) {
    if (duel) duel->MakeComputerPlayer(side, skill);
}
