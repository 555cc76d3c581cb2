// The duel's members, its arena, its screens and the resets of its run.
#include "game/main_gm.h"

#include "game/game_menus.h"
#include "media/mouse.h"
#include "media/screen.h"
#include "net/game_client.h"
#include "particles/particle_manager.h"
#include "platform/window.h"
#include "players/ai_player.h"
#include "spells/spell_table.h"
#include "world/sea.h"

namespace {

// The intro and the help pages hand back to the duel here: out of the intro
// the main menu opens.
void IntroEnded() {
    mainMenu.Open();
}

void HelpLeft() {
    // In state 0 the duel simply runs on once help is left; only in state 1 is a menu opened
    // again.
    if (duelMode.state == 1) mainMenu.Open();
}

} // namespace

mainGM_c duelMode;

// help and intro are handed pointers to members of this object, so ResetRun has to pass the same
// ones when it replaces them. camera is declared before intro in the class and is therefore set by
// the time intro is built from it.
mainGM_c::mainGM_c()
    : help(&helpMode, HelpLeft), camera(&screen.camera), intro(camera, &music, IntroEnded) {
    ConnectArena();
}

mainGM_c::~mainGM_c() {
    delete sea;
}

// Points arena at this object's members and both wizards at arena. The sea pointer is copied as it
// stands, null when called from the constructor or ResetRun, so a sea made later does not reach
// arena through that call.
void mainGM_c::ConnectArena() {
    arena.land = &land;
    arena.sea = sea;
    arena.physics = &physics;
    arena.lights = &lights;
    arena.sounds = &sounds;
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

MenuActions DuelMenuActions() {
    MenuActions actions;
    actions.startDuel = [](bool multiplayer, bool internet, bool join, double skill) {
        duelMode.StartDuel(multiplayer, internet, join, skill);
    };
    actions.setState = [](int32_t s) { duelMode.SetState(s); };
    actions.showHelp = [] { duelMode.helpMode = true; };
    actions.invertMouseX = [](bool on) { duelMode.invertMouseX = on; };
    actions.invertMouseY = [](bool on) { duelMode.invertMouseY = on; };
    actions.playTestEffect = [] { duelMode.sounds.slide.Play(); };
    actions.connected = [] { return gameClient.connected; };
    actions.leave = [] { gameClient.Leave(); };
    return actions;
}

// The new state is not compared with the old one, so setting 1 again starts the intro again.
void mainGM_c::SetState(int32_t s) {
    pendingState = s;
    if (s == 0) Mouse.Show();
    if (s == 1) intro.Start();
    state = s;
}

void mainGM_c::Leave() {
    ShowSystemCursor(false);
    players[0].reset();
    players[1].reset();
}

// The kind() test is what makes the cast valid. Empty slots are skipped, and with two computer
// players both are told.
void mainGM_c::ReportHazard(int type, const Vector3& position) {
    for (auto& player : players)
        if (player && player->kind() == VeskPlayer::kComputer)
            static_cast<AIPlayer&>(*player).ReportHazard(type, position);
}

// The order of the tests is the priority: with help open in a network duel that is not connected,
// the result is Help.
mainGM_c::DuelScreen mainGM_c::Screen() const {
    if (helpMode) return DuelScreen::Help;
    if (state == 1) return DuelScreen::Intro;
    if (networked && !gameClient.connected) return DuelScreen::Waiting;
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
    // Nulled right after the delete, because the destructor deletes sea as well.
    delete sea;
    sea = nullptr;
    for (Wizard& wizard : wizards) wizard = Wizard();
    // The sound table, the songs and the textures these held are gone.
    sounds = DuelSounds();
    hud = GameInfoDisplay();
    music = Tune();
    intro = Intro(camera, &music, IntroEnded);
    help = HelpMenu(&helpMode, HelpLeft);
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
    switches = DuelSwitches();
    arena = Arena();
    // Has to follow the assignments above: the fresh wizards and the fresh Arena have lost their
    // links to each other and to the duel.
    ConnectArena();
}
