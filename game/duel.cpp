/*
 * Builds a duel's wizards, bodies and players, hands network events to the player they concern,
 * and runs the bouts. Wizards and spells reach the rest of the duel through `arena`, whose
 * pointers and callbacks lead back into this object, so it must stay at one address.
 * EndBoutWhenAWizardDies is called over and over: it looks for deaths, or counts the pause down
 * and then calls NewBout. Scores carry over from bout to bout, while `bout` is replaced whole.
 */
#include "game/duel.h"

#include "math/frame_time.h"
#include "net/game_client.h"
#include "particles/particle_manager.h"
#include "players/ai_player.h"
#include "players/net_player.h"
#include "players/user_player.h"
#include "spells/spell_table.h"
#include "world/island_layout.h"
#include "world/sea.h"

#include <cstdio>

namespace {
// The pause between a death and the next bout, in centiseconds.
constexpr double kBoutPause = 500.0;
// What a wizard that survives a bout gets back.
constexpr float kSurvivorHeal = 0.3333f;
} // namespace

// `connection` points at the flag instead of copying it, so Connected() follows later changes. A
// replayed duel points at its own member and so ignores the live client.
Duel::Duel(const DuelGround& ground_, const DuelPlayers& who)
    : ground(ground_), connection(who.replayed ? &replayedConnection : &gameClient.connected) {
    arena.land = ground.land;
    arena.sea = ground.sea;
    arena.physics = &physics;
    arena.lights = ground.lights;
    arena.sounds = ground.sounds;
    arena.wizards[0] = &wizards[0];
    arena.wizards[1] = &wizards[1];
    arena.waveFactorTarget = &waveFactorTarget;
    arena.reportHazard = [this](int type, const Vector3& position) {
        ReportHazard(type, position);
    };
    arena.launchSpell = [this](const SpellLaunch& launch) {
        return LaunchSpellFromTable(spells, launch);
    };
    arena.matchLog = ground.matchLog;

    // The wizards' bodies first, then the obstacles': the bodies' order is
    // the physics' order of work.
    for (int i = 0; i < 2; ++i) {
        // The arena, with its physics, must be in place before Init, which adds the wizard's body.
        wizards[i].arena = &arena;
        wizards[i].actions.model = ground.wizardModel;
        wizards[i].Init(i == 0 ? 0 : 2, ground.startPositions[i]);
        wizards[i].opponent = &wizards[1 - i];
    }
    PlaceObstacles();

    networked = who.multiplayer;
    localSide = who.join ? 1 : 0;
    // A joiner has localSide 1, so the user steers wizards[1] and the remote player wizards[0];
    // for a host it is the other way round.
    const int other = 1 - localSide;
    players[localSide] = std::make_unique<UserPlayer>(*ground.camera);
    players[localSide]->wizard = &wizards[localSide];
    if (networked) {
        players[other] = std::make_unique<NetPlayer>(*connection);
        players[other]->wizard = &wizards[other];
        wizards[other].remoteControlled = true;
    } else {
        MakeComputerPlayer(other, who.skill);
    }
}

// The particle manager is not a member, so its systems would outlive the duel without this call.
// The hooks capture `this` and must not remain either; `hooked` keeps a duel that never connected
// from wiping those of another.
Duel::~Duel() {
    ClearEffects();
    if (hooked) gameClient.players = DuelPlayerHooks();
}

// A tree is one body with three child spheres, stacked by kTreeChildHeights. The children are
// placed before FitToChildren, which works from them. A tree that gets no body is skipped.
void Duel::PlaceObstacles() {
    for (const Vector3& base : kTreeBases) {
        const float y = base.y + kTreeBodyLift;
        PhysicsObject* tree = physics.AddObject(base.x, y, base.z, kTreeBodyRadius).Object();
        if (!tree) continue;
        tree->MakeChildren(3);
        for (int i = 0; i < 3; ++i)
            tree->children[i].SetPositionAndRadius(base.x, y + kTreeChildHeights[i], base.z,
                                                   kTreeChildRadii[i]);
        tree->FitToChildren();
    }
    for (const ObstacleSphere& rock : kRocks)
        physics.AddObject(rock.centre.x, rock.centre.y, rock.centre.z, rock.radius);
}

// Replaces whatever player the side had, which is destroyed by the assignment. The new one is set
// up first, since `computer` is empty after the move.
void Duel::MakeComputerPlayer(int side, double skill) {
    auto computer = std::make_unique<AIPlayer>();
    computer->SetSkill(float(skill));
    computer->wizard = &wizards[side];
    players[side] = std::move(computer);
}

// Warns computer players on either side, including the caster's own. The kind test is what makes
// the cast valid.
void Duel::ReportHazard(int type, const Vector3& position) {
    for (auto& player : players)
        if (player && player->kind() == VeskPlayer::kComputer)
            static_cast<AIPlayer&>(*player).ReportHazard(type, position);
}

void Duel::ConnectNetwork() {
    DuelPlayerHooks hooks;
    hooks.applyRemote = [this](const PlayerUpdate& record) { ApplyRemote(record); };
    // The cast is unchecked: the local side must still hold a UserPlayer whenever this hook runs.
    hooks.sendLocal = [this] {
        static_cast<UserPlayer&>(*players[localSide]).Send(gameClient.connected, gameClient);
    };
    hooks.connectionChanged = [this](bool connected) {
        ConnectionChanged(connected, gameClient.SecondsSinceHeard());
    };
    gameClient.players = hooks;
    hooked = true;
}

// The other side must hold a NetPlayer, as the cast does not check it. The record is written to
// the replay as it arrived, before it is applied.
void Duel::ApplyRemote(const PlayerUpdate& record) {
    if (recorder) recorder->Record(record);
    static_cast<NetPlayer&>(*players[1 - localSide]).Apply(record);
}

// With both wizards' places, so that two machines' logs show whether each
// saw the other's wizard where it was; a loss also with how long the peer
// had been silent, which tells a vanished peer from one that said it was
// leaving.
void Duel::ConnectionChanged(bool connected, double silentSeconds) {
    if (recorder) recorder->Connection(connected, silentSeconds);
    // A wizard without a body is logged at 0, 0, 0.
    const Vector3 at[2] = {wizards[0].Body() ? wizards[0].Body()->position : Vector3{0, 0, 0},
                           wizards[1].Body() ? wizards[1].Body()->position : Vector3{0, 0, 0}};
    if (connected)
        arena.LogEvent("connected %.2f %.2f %.2f %.2f %.2f %.2f", at[0].x, at[0].y, at[0].z,
                       at[1].x, at[1].y, at[1].z);
    else
        arena.LogEvent("disconnected %.2f %.2f %.2f %.2f %.2f %.2f silent %.2f", at[0].x, at[0].y,
                       at[0].z, at[1].x, at[1].y, at[1].z, silentSeconds);
}

void Duel::EndBoutWhenAWizardDies() {
    // The dead stay dead through the pause, so without this return each call would score the same
    // death again.
    if (bout.ending) {
        bout.pauseLeft -= speedmod();
        // At exactly 0 the pause still holds: with steps of 2.0, 250 calls bring 500 down to 0 and
        // the 251st starts the bout.
        if (bout.pauseLeft < 0.0) NewBout();
        return;
    }
    bool anyDead = false;
    for (int i = 0; i < 2; ++i) {
        if (wizards[i].alive) continue;
        // The point goes to the other side. If both die in the same call, each gets one, so 0:0
        // becomes 1:1.
        scores[1 - i] += 1;
        anyDead = true;
        bout.fell[i] = true;
        const Wizard& w = wizards[i];
        // A wizard not marked drowned counts as burnt. Among the drowned, quicksand or any sink
        // depth above 0 decides for Sunk.
        bout.causes[i] = !w.drowned                            ? DeathCause::Burnt
                         : w.inQuicksand || w.sinkDepth > 0.0f ? DeathCause::Sunk
                                                               : DeathCause::Drowned;
    }
    if (!anyDead) return;
    if (ground.sounds) ground.sounds->death.Play();
    if (ground.sea) ground.sea->MoveLevelTo(kSeaLevel);
    bout.ending = true;
    bout.pauseLeft = kBoutPause;
    arena.LogEvent("bout %d %d", scores[0], scores[1]);
}

void Duel::NewBout() {
    // Clears the pause, the fallen and their causes together, so the next death is looked for
    // afresh.
    bout = Bout();
    ++boutsStarted;
    ClearEffects();
    for (int i = 0; i < 2; ++i) {
        if (wizards[i].alive)
            wizards[i].Heal(kSurvivorHeal);
        else
            wizards[i].Respawn(ground.startPositions[i]);
    }
}

void Duel::ClearEffects() {
    spells.Clear();
    particleManager.Clear();
    // Their fire systems went with the particles.
    for (Wizard& wizard : wizards) wizard.ForgetFlames();
}

namespace {

const char* const kSideNames[2] = {"Red", "Blue"};

const char* HowItDied(DeathCause cause) {
    switch (cause) {
    case DeathCause::Burnt:
        return "burnt";
    case DeathCause::Drowned:
        return "drowned";
    case DeathCause::Sunk:
        return "sank in the quicksand";
    }
    // Reached only by a value outside the enum. With no default case, compilers can warn when a
    // new cause is left out.
    return "fell";
}

} // namespace

// With a size of 0 or less the buffer is left untouched; otherwise it ends up terminated, and a
// long message is cut to fit.
void Duel::EndMessage(char* text, int size) const {
    if (size <= 0) return;
    text[0] = 0;
    if (!bout.ending) return;
    if (bout.fell[0] && bout.fell[1]) {
        std::snprintf(text, size_t(size), "Both fall: Red %s, Blue %s", HowItDied(bout.causes[0]),
                      HowItDied(bout.causes[1]));
    } else {
        // The pause runs only after a death, so if not both fell, exactly one did. With fell[0]
        // set and Burnt, the text is "Blue wins the bout: Red burnt".
        const int loser = bout.fell[0] ? 0 : 1;
        std::snprintf(text, size_t(size), "%s wins the bout: %s %s", kSideNames[1 - loser],
                      kSideNames[loser], HowItDied(bout.causes[loser]));
    }
}

// Gives -1 when nobody has fallen, so test the result before using it as an index.
int Duel::FallenSide() const {
    if (bout.fell[localSide]) return localSide;
    return bout.fell[1 - localSide] ? 1 - localSide : -1;
}
