// The duel's members, its arena, its screens and the resets of its run.
#include "game/main_gm.h"

#include "media/mouse.h"
#include "media/screen.h"
#include "particles/particle_manager.h"
#include "platform/window.h"
#include "spells/spell_table.h"
#include "world/sea.h"

mainGM_c duelMode;

mainGM_c::mainGM_c() : camera(&screen.camera) {
    ConnectArena();
}

mainGM_c::~mainGM_c() {
    delete sea;
}

void mainGM_c::ConnectArena() {
    arena.land = &land;
    arena.sea = sea;
    arena.physics = &physics;
    arena.lights = &lights;
    arena.wizards[0] = &wizards[0];
    arena.wizards[1] = &wizards[1];
    arena.waveFactorTarget = &waveFactorTarget;
    arena.reportHazard = [this](int type, const Vector3& position) {
        ReportHazard(type, position);
    };
    arena.launchSpell = [this](const SpellLaunch& launch) {
        return LaunchSpellFromTable(spells, launch);
    };
    for (Wizard& wizard : wizards) wizard.arena = &arena;
}

void SetMatchLog(MatchLogSink sink) {
    duelMode.arena.matchLog = sink;
}

void mainGM_c::SetState(int32_t s) {
    pendingState = s;
    if (s == 0) Mouse.Show();
    // For 1 the intro starts here, once the intro exists.
    state = s;
}

void mainGM_c::Leave() {
    ShowSystemCursor(false);
    players[0].reset();
    players[1].reset();
}

void mainGM_c::ReportHazard(int type, const Vector3& position) {
    // Each player of kind kComputer gets the report through its own
    // ReportHazard; the computer player comes next.
    (void)type;
    (void)position;
}

mainGM_c::DuelScreen mainGM_c::Screen() const {
    if (helpMode) return DuelScreen::Help;
    if (state == 1) return DuelScreen::Intro;
    if (networked && !peerConnected) return DuelScreen::Waiting;
    return DuelScreen::Play;
}

void mainGM_c::Shutdown() {
    ClearEffects();
}

void mainGM_c::ResetRun() {
    ClearEffects();
    players[0].reset();
    players[1].reset();
    physics.Reset();
    delete sea;
    sea = nullptr;
    for (Wizard& wizard : wizards) wizard = Wizard();
    lights = LightManager();
    config = Config();
    networked = false;
    helpMode = false;
    invertMouseX = invertMouseY = false;
    scores[0] = scores[1] = 0;
    waveFactor = waveFactorTarget = 1.0f;
    camera = &screen.camera;
    debugPhysics = false;
    localSide = 0;
    startPositions[0] = startPositions[1] = {0, 0, 0};
    state = pendingState = 0;
    boutTimer = 0.0;
    boutEnding = false;
    consoleTimer = 0.0;
    lastConsoleLength = 0;
    peerConnected = false;
    switches = DuelSwitches();
    arena = Arena();
    ConnectArena();
}
