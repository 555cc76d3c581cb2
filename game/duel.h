// One duel, from its start to its end: the two wizards and the players that
// steer them, the physics world they stand in, the spells cast in it and the
// particle systems those made, the scores, the bout under way and its pause,
// and the network hooks bound to its players. The duel screen makes a fresh
// one for every duel and drops it when the duel ends, so nothing of one duel
// reaches the next.
#pragma once

#include "game/replay_recorder.h"
#include "math/vector.h"
#include "models/arena.h"
#include "models/wizard.h"
#include "physics/physics_system.h"
#include "players/vesk_player.h"
#include "spells/spell_manager.h"

#include <cstdint>
#include <memory>

class B3D;
class CLand;
class CSea;
class LightManager;
class OrbitalCamera;

// How a wizard died: by the fireball's flames, in the sea, or sunk in
// quicksand.
enum class DeathCause { Burnt, Drowned, Sunk };

// One bout: from the duel's start or the last bout's end until a wizard
// dies and the pause after it has run out.
struct Bout {
    bool ending = false;    // a wizard died; the pause runs
    double pauseLeft = 0.0; // centiseconds
    bool fell[2] = {false, false};
    DeathCause causes[2] = {DeathCause::Burnt, DeathCause::Burnt};
};

// What a duel stands in and draws on; all of it outlives the duel.
struct DuelGround {
    CLand* land = nullptr;
    CSea* sea = nullptr;
    LightManager* lights = nullptr;
    const DuelSounds* sounds = nullptr;
    B3D* wizardModel = nullptr;
    Vector3 startPositions[2] = {{0, 0, 0}, {0, 0, 0}};
    // The user player aims through it.
    OrbitalCamera* camera = nullptr;
    MatchLogSink matchLog = nullptr;
};

// Who plays the duel: against the computer, or over the network as the host
// (the user on side 0) or the joiner (side 1).
struct DuelPlayers {
    bool multiplayer = false;
    bool join = false;
    // The computer's.
    double skill = 1.0;
    // A duel played back from its replay: its network player follows the
    // replay's connection, not the network client's.
    bool replayed = false;
};

class Duel {
public:
    // The wizards and their bodies, the trees' and rocks' bodies and the
    // players. Touches nothing outside itself, so a fresh duel may be made
    // while the last one still stands.
    Duel(const DuelGround& ground, const DuelPlayers& who);
    // Its spells and the particle systems they made go (giving their lights
    // back), and so do the network hooks it installed.
    ~Duel();
    Duel(const Duel&) = delete;
    Duel& operator=(const Duel&) = delete;

    // The player of `side` becomes a computer player at `skill`, steering
    // that side's wizard.
    void MakeComputerPlayer(int side, double skill);
    // Spells warn the computer players through this.
    void ReportHazard(int type, const Vector3& position);
    // The network client reaches the two players through hooks bound to
    // this duel; they are taken back when it goes.
    void ConnectNetwork();
    // A death scores and starts the pause; when the pause has run out the
    // next bout starts.
    void EndBoutWhenAWizardDies();
    // The next bout: effects cleared, the survivor healed, the dead back at
    // their start points.
    void NewBout();
    // Spells and particle systems go, and the flames that were among them.
    void ClearEffects();
    // The network's events as its hooks hand them over, and as a replay
    // gives them back: a record for the network player, and the connection
    // made or lost (with how long the peer had been silent).
    void ApplyRemote(const PlayerUpdate& record);
    void ConnectionChanged(bool connected, double silentSeconds);
    // Whether the network duel's peer is there: the client's word, or in a
    // duel played back, the replay's.
    bool Connected() const { return *connection; }

    // While a bout's pause runs, what the screen says about its end: the
    // winner and how the loser died ("Red wins the bout: Blue drowned");
    // empty otherwise.
    void EndMessage(char* text, int size) const;
    // The wizard the pause shows: the local one if it fell, else the other.
    int FallenSide() const;

    // What wizards, spells and players see of the duel.
    Arena arena;
    PhysicsSystem physics;
    Wizard wizards[2];
    std::unique_ptr<VeskPlayer> players[2]; // player i steers wizard i
    int32_t scores[2] = {0, 0};
    float waveFactor = 1.0f;
    float waveFactorTarget = 1.0f; // the tornado raises it
    bool networked = false;
    int32_t localSide = 0;
    // A duel played back: connected as the replay says.
    bool replayedConnection = false;
    Bout bout;
    // Writes this duel's replay; none for a duel played back, the one
    // behind the intro, or where no file can be made.
    std::unique_ptr<ReplayRecorder> recorder;
    int32_t boutsStarted = 0; // after the first: each NewBout counts one
    // Last, so its spells go before everything they reach.
    SpellManager spells;

private:
    void PlaceObstacles();

    DuelGround ground;
    bool hooked = false; // the network client holds this duel's hooks
    const bool* connection;
};
