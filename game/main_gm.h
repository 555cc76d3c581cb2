// The duel screen: the game's one mode. What lives for the whole run (the
// models, the island and its sea, the lights, the sounds and music, the
// configuration, the debugging switches), the screens that run inside it
// (play, intro, help, waiting for a network opponent), and the duel under
// way, a value of its own (game/duel.h) that StartDuel makes fresh and
// dropping ends.
#pragma once

#include "frontend/help_menu.h"
#include "frontend/intro.h"
#include "game/controller_pause.h"
#include "game/duel.h"
#include "game/game_info_display.h"
#include "game/game_menus.h"
#include "game/game_mode.h"
#include "game/replay_playback.h"
#include "math/vector.h"
#include "media/music.h"
#include "models/arena.h"
#include "models/b3d.h"
#include "platform/config.h"
#include "world/island_layout.h"
#include "world/land.h"
#include "world/light_manager.h"
#include "world/view_frustum.h"

#include <cstdint>
#include <memory>

class CSea;
class OrbitalCamera;
class UserPlayer;

// The duel's debugging switches and the camera control's own state; they
// keep their values for the whole run.
struct DuelSwitches {
    float sunPosition[4] = {kSunPosition[0], kSunPosition[1], kSunPosition[2], kSunPosition[3]};
    bool lightFollowsCamera = false;
    bool wireframe = false;
    bool frameRateShown = false;
    int32_t frameRateCount = 0;
    float frameRateSum = 0.0f;
    bool lightOn = false;    // key 8's message
    bool initMoved = true;   // key R's message
    bool infoMode = false;   // key I's second message
    float targetYaw = 45.0f; // what the camera eases toward
    float targetPitch = 45.0f;
    float targetDistance = 100.0f;
    int32_t savedCursorX = 320; // where the right button went down
    int32_t savedCursorY = 240;
    bool cameraTurnHeld = false; // the input bound to turning, last frame
    int32_t frameRate = -1;      // the last count shown; -1 before the first
};

// The camera's part in a duel's first moments: at its start and at each new
// bout it swings round behind the local wizard, facing the opponent, then
// the player has it; in a bout's pause it watches the fallen wizard. Made
// fresh by each duel's start.
struct DuelCamera {
    bool leading = false;
    double leadTime = 0.0; // centiseconds into the swing
    float fromYaw = 0.0f, fromPitch = 0.0f, fromDistance = 0.0f;
    bool watching = false;
    Vector3 watchTarget = {0, 0, 0};
    int32_t boutsSeen = 0;
};

// The hit sound's rate: damage taken since it last played, and how long
// until it may play again, so a fireball sounds at once and the sea's or
// the quicksand's slow harm now and then, not every frame.
struct HitSoundRate {
    float lastHealth = 1.0f;
    float damage = 0.0f;
    double wait = 0.0; // centiseconds
    int32_t played = 0;
};

// What the duel screen keeps for the whole run: what Enter loads into it,
// the options and switches that hold until the run ends, and where the
// screen stands. A new run in the same process starts from a fresh one, so a
// field added here is put back with the rest.
struct DuelRun {
    DuelRun();
    ~DuelRun();
    DuelRun(const DuelRun&) = delete;
    DuelRun& operator=(const DuelRun&) = delete;
    DuelRun& operator=(DuelRun&&);

    DuelSounds sounds;
    LightManager lights;
    Config config;
    bool helpMode = false;
    bool invertMouseX = false, invertMouseY = false;
    std::unique_ptr<CSea> sea; // made by Enter
    ViewFrustum frustum;
    OrbitalCamera* camera;
    bool debugPhysics = false;
    GameInfoDisplay hud;
    Tune music;
    Vector3 startPositions[2] = {{0, 0, 0}, {0, 0, 0}};
    int32_t state = 0;
    int32_t pendingState = 0;
    double consoleTimer = 0.0;
    int32_t lastConsoleLength = 0;
    DuelSwitches switches;
    ControllerPause controllerPause;
    // The debugging keys (wireframe, physics, messages) work only when the
    // game was started with --debug-keys.
    bool debugKeys = false;
    // The camera's swing and watch (DuelCamera); off in harness runs whose
    // scripted walks and pictures were made with the camera left alone.
    bool cameraLeads = true;
    DuelCamera duelCamera;
    HitSoundRate hitSound;
    // Where every duel's events go.
    MatchLogSink matchLog = nullptr;
};

class mainGM_c : public gameMode, public DuelRun {
public:
    // The screens the duel's frame chooses between.
    enum class DuelScreen { Play, Intro, Help, Waiting };

    mainGM_c();
    ~mainGM_c();
    mainGM_c(const mainGM_c&) = delete;
    mainGM_c& operator=(const mainGM_c&) = delete;

    void Update() override;
    void Render() override;
    // Loads the island, the wizards' model and everything else of the run,
    // makes a single-player duel to stand behind the intro and starts it.
    void Enter() override;
    void Leave() override;
    // The intro, the help, the waiting screen: walked with the menus' keys.
    bool ShowsMenuScreen() const override;

    // A new duel, from the menus, in place of the one under way: against the
    // computer at `skill`, or a network duel as host (side 0) or joiner
    // (side 1).
    void StartDuel(bool multiplayer, bool internet, bool join, double skill);
    // Plays the replay in `path` in place of the duel under way, from the
    // next frame on; false, with the console saying why, when it cannot be
    // read. A new duel ends the playback.
    bool StartReplay(const char* path);
    void StopReplay();
    // The duel under way goes on unrecorded, its replay finished.
    void EndRecording();
    // The player of `side` becomes a computer player at `skill`, steering
    // that side's wizard: both sides of a match the harness runs between two
    // computers.
    void MakeComputerPlayer(int side, double skill);
    // 0 play, 1 intro.
    void SetState(int32_t s);
    // Spells warn the computer player through this.
    void ReportHazard(int type, const Vector3& position);
    // The next bout of the duel under way.
    void NewBout();
    void LoadSounds();
    // Which screen runs this frame.
    DuelScreen Screen() const;
    // The frame-rate counter's line as it is drawn; empty while it is off.
    void FrameRateText(char* text, int size) const;

    // First in shutdown, while the GL context, the lights and the particle
    // systems still exist: the duel ends, and its spells and effects go.
    void Shutdown();
    // Back to the state of construction, for a new run in the same process.
    void ResetRun();

    // The models and the island: each Enter loads them whole, which replaces
    // all they held.
    B3D wizardModel;
    B3D treesModel;
    CLand land;
    // The screens; they point into the run.
    HelpMenu help;
    Intro intro;
    // The duel under way: made by Enter, replaced by each StartDuel, gone
    // when the screen is left or the run shuts down.
    std::unique_ptr<Duel> duel;
    // The replay being watched, while one is.
    std::unique_ptr<ReplayPlayback> playback;

private:
    struct DuelKey;
    static const DuelKey kDuelKeys[];

    // What the next duel stands in.
    DuelGround Ground();
    // The duel a replay recorded, as it began.
    void StartReplayDuel(const ReplayHeader& header);
    void RestoreCamera(const ReplayCamera& recorded);
    // The user player at this machine, if one plays.
    UserPlayer* LocalUser();
    void UpdatePlay();
    void UpdateIntro();
    void UpdateHelp();
    void UpdateWaiting();
    void ClearConsoleWhenIdle();
    void KeepCameraAboveGround();
    // The camera's lead at a duel's start and each new bout, and its watch
    // over the fallen wizard in a bout's pause.
    void StartCameraLead();
    void FollowTheBouts();
    void LeadCamera();
    void WatchTheFallen();
    void PlayHitSound();
    void DrawBoutMessage();
    void DrawFrameRate();

    void DuelKeys();
    static bool ReachesOutside(void (mainGM_c::*action)());
    void CameraControl();
    void LeaveNetworkDuel();
    void SendTestCode();
    void ShowHelp();
    void OpenMainMenu();
    void PrintPointUnderMouse();
    void EaseWaveFactor();
    void TogglePhysics();
    void ToggleDebugPhysics();
    void ApplyWaveFactor();
    void ToggleFrameRate();
    void ShowFrameRate();
    void PrintLightOn();
    void Pause();
    void ToggleWireframe();
    void ToggleInitMoved();
    void ToggleLightFollowsCamera();
    void FollowCameraWithLight();
    void PrintServerAddress();
    void ClearConsole();
    void ToggleInfoMode();
};

// The one duel of the run; GameInit makes it the pending mode.
extern mainGM_c duelMode;

// Where the duel's events go, one line each (the harness's match log).
void SetMatchLog(MatchLogSink sink);
// The duel's debugging keys on or off for the run (--debug-keys).
void SetDebugKeys(bool on);
// Whether the camera swings behind the user's wizard at each bout's start
// and watches the fallen in the pause (on unless the harness says).
void SetCameraLeads(bool on);
// The yaw that looks from `from` toward `to` along the ground.
float YawToward(const Vector3& from, const Vector3& to);
// What the game's menus do to the duel.
MenuActions DuelMenuActions();
// The duel's effects, loaded in order from "sounds" as its set-up loads
// them; the whoosh at 0.9.
void LoadDuelSounds(DuelSounds& sounds);
