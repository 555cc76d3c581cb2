// The duel screen's members, its screens and the resets of its run.
#include "game/main_gm.h"

#include "game/game_menus.h"
#include "media/mouse.h"
#include "media/screen.h"
#include "net/game_client.h"
#include "particles/particle_manager.h"
#include "platform/replay_files.h"
#include "platform/window.h"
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

DuelRun::DuelRun() : camera(&screen.camera) {}
DuelRun::~DuelRun() = default;
DuelRun& DuelRun::operator=(DuelRun&&) = default;

mainGM_c::mainGM_c() : help(&helpMode, HelpLeft), intro(camera, &music, IntroEnded) {}

mainGM_c::~mainGM_c() = default;

DuelGround mainGM_c::Ground() {
    DuelGround ground;
    ground.land = &land;
    ground.sea = sea.get();
    ground.lights = &lights;
    ground.sounds = &sounds;
    ground.wizardModel = &wizardModel;
    ground.startPositions[0] = startPositions[0];
    ground.startPositions[1] = startPositions[1];
    ground.camera = camera;
    ground.matchLog = matchLog;
    return ground;
}

void SetMatchLog(MatchLogSink sink) {
    duelMode.matchLog = sink;
    if (duelMode.duel) duelMode.duel->arena.matchLog = sink;
}

void SetDebugKeys(bool on) {
    duelMode.debugKeys = on;
}

void SetCameraLeads(bool on) {
    duelMode.cameraLeads = on;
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
    // The duel under way is the last one: its file is finished first.
    actions.watchLastDuel = [] {
        duelMode.EndRecording();
        return duelMode.StartReplay(LatestReplay().c_str());
    };
    actions.connected = [] { return gameClient.connected; };
    actions.leave = [] { gameClient.Leave(); };
    return actions;
}

void mainGM_c::SetState(int32_t s) {
    // The intro is no duel: a replay being written or watched ends here.
    if (s == 1) {
        StopReplay();
        if (duel && duel->recorder) duel->recorder->Stop();
    }
    pendingState = s;
    if (s == 0) Mouse.Show();
    if (s == 1) intro.Start();
    state = s;
}

void mainGM_c::Leave() {
    ShowSystemCursor(false);
    StopReplay();
    duel.reset();
}

void mainGM_c::ReportHazard(int type, const Vector3& position) {
    if (duel) duel->ReportHazard(type, position);
}

void mainGM_c::NewBout() {
    if (duel) duel->NewBout();
}

bool mainGM_c::ShowsMenuScreen() const {
    return duel && Screen() != DuelScreen::Play;
}

mainGM_c::DuelScreen mainGM_c::Screen() const {
    if (helpMode) return DuelScreen::Help;
    if (state == 1) return DuelScreen::Intro;
    if (duel && duel->networked && !duel->Connected()) return DuelScreen::Waiting;
    return DuelScreen::Play;
}

void mainGM_c::Shutdown() {
    StopReplay();
    duel.reset();
}

void mainGM_c::ResetRun() {
    // A replay being watched, then the duel: it stands on the run's island
    // and in its sea.
    StopReplay();
    duel.reset();
    // The sound table, the songs and the textures the run held are gone.
    static_cast<DuelRun&>(*this) = DuelRun();
    intro = Intro(camera, &music, IntroEnded);
    help = HelpMenu(&helpMode, HelpLeft);
}
