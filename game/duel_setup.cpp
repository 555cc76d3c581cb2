// The duel's set-up: what the run loads once, and the start of each duel.
#include "game/main_gm.h"

#include "game/game_menus.h"
#include "math/frame_time.h"
#include "math/random_generator.h"
#include "math/trig_table.h"
#include "media/console_text.h"
#include "media/mouse.h"
#include "media/screen.h"
#include "media/sound.h"
#include "media/texture.h"
#include "net/game_client.h"
#include "particles/particle_manager.h"
#include "platform/error_box.h"
#include "platform/event_source.h"
#include "platform/files.h"
#include "platform/gl.h"
#include "world/island.h"
#include "world/island_layout.h"
#include "world/sea.h"
#include "world/skybox.h"

#include <cstring>
#include <string>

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
    // A player's own file where the game was started wins over the settings
    // folder's, and that over the data's.
    config.Read(ConfigFilePath().c_str());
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
        {&DuelSounds::hit, "sounds\\hit.wav"},
        {&DuelSounds::death, "sounds\\death.wav"},
        {&DuelSounds::menuMove, "sounds\\menuMove.wav"},
    };
    for (const Effect& effect : kEffects) {
        sounds.*effect.handle = LoadSound(effect.file, 2);
        if (effect.handle == &DuelSounds::whoosh) sounds.whoosh.SetVolume(0.9f);
    }
}

void mainGM_c::LoadSounds() {
    LoadDuelSounds(sounds);
    miMenu_c::SetMoveSound(sounds.menuMove);
}

void mainGM_c::StartDuel(bool multiplayer, bool internet, bool join, double skill) {
    StopReplay();
    camera->target.y = 0.0f; // the terrain clearance lifts it again
    pendingState = 0;
    // The network client lets go of the old players before they go; a
    // network duel's Start below takes it up again.
    if (!multiplayer) gameClient.Stop();
    DuelPlayers who;
    who.multiplayer = multiplayer;
    who.join = join;
    who.skill = skill;
    // The last duel goes with everything it made before the new one's dice
    // are seeded and the sea it starts from is taken: its spells' ends may
    // move the sea.
    duel.reset();
    const uint32_t seed = NextDuelSeed();
    SeedDuelRandom(seed);
    duel = std::make_unique<Duel>(Ground(), who);
    if (multiplayer) {
        duel->ConnectNetwork();
        // The LAN's discovery unless the Connection option says Internet.
        char address[64] = "";
        if (internet) ServerAddressForDuel(config.serverAddress, address, sizeof address);
        gameClient.Start(!join, gameClient.players, internet ? address : nullptr);
        ConsolePrintf("%s", join ? "joining game" : "hosting game");
    }
    auto recorder = std::make_unique<ReplayRecorder>();
    if (recorder->Begin(seed, sea.get(), multiplayer && gameClient.connected,
                        uint32_t(PresentedFrameCount())))
        duel->recorder = std::move(recorder);
    duel->arena.LogEvent("start");
    hitSound = HitSoundRate();
    StartCameraLead();
}

bool mainGM_c::StartReplay(const char* path) {
    auto replay = std::make_unique<ReplayPlayback>();
    std::string error;
    // A name given on the command line means the folder the game started in.
    const std::string file = path && *path ? PreferStartFolder(path) : "";
    if (!replay->Open(file.c_str(), error)) {
        ErrorBox("%s", error.c_str());
        return false;
    }
    StopReplay();
    playback = std::move(replay);
    StartReplayDuel(playback->Header());
    playback->FirstFrame();
    screen.view = &playback->View();
    ConsolePrintf("%s\n", playback->Status().c_str());
    return true;
}

void mainGM_c::EndRecording() {
    if (duel && duel->recorder) duel->recorder->Stop();
}

void mainGM_c::StopReplay() {
    if (!playback) return;
    playback.reset();
    screen.view = &screen.camera;
}

// As StartDuel made it, but from the replay: its seed, its players, the sea
// and the clock it began with. No network: a network duel under way is left,
// and the replayed one hears only what its replay gives it, never the
// client's own silence watch.
void mainGM_c::StartReplayDuel(const ReplayHeader& h) {
    camera->target.y = 0.0f;
    pendingState = 0;
    gameClient.Stop();
    duel.reset();
    if (sea) {
        auto state = std::make_unique<CSea::TimeState>();
        state->level = h.start.seaLevel;
        state->targetLevel = h.start.seaTargetLevel;
        state->levelProgress = h.start.seaLevelProgress;
        state->levelDelta = h.start.seaLevelDelta;
        state->waveAmplitude = h.start.seaWaveAmplitude;
        std::memcpy(state->phases, h.start.seaPhases, sizeof state->phases);
        std::memcpy(state->heights, h.start.seaHeights, sizeof state->heights);
        sea->RestoreTimeState(*state);
    }
    SetFrameClock(h.startClock, h.clockFrequency);
    SeedDuelRandom(h.seed);
    DuelPlayers who;
    who.multiplayer = h.Networked();
    who.join = h.kind == ReplayDuelKind::Join;
    who.skill = h.skills[1];
    who.replayed = true;
    duel = std::make_unique<Duel>(Ground(), who);
    if (h.kind == ReplayDuelKind::Computers) duel->MakeComputerPlayer(0, h.skills[0]);
    duel->replayedConnection = h.start.connected != 0;
    duel->arena.LogEvent("start");
}

void mainGM_c::MakeComputerPlayer(int side, double skill) {
    if (duel) duel->MakeComputerPlayer(side, skill);
}
