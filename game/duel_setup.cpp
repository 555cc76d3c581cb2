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
#include "players/ai_player.h"
#include "players/net_player.h"
#include "players/user_player.h"
#include "world/island.h"
#include "world/island_layout.h"
#include "world/sea.h"
#include "world/skybox.h"

void mainGM_c::Enter() {
    startPositions[0] = kStartPositions[0];
    startPositions[1] = kStartPositions[1];
    LoadSounds();
    hud.LoadTextures();
    sea = new CSea(CSea::kGrid);
    arena.sea = sea;
    Mouse.SetCursorTexture("textures//crosshair.bmp");
    BuildTrigTables();

    if (wizardModel.Load("objects\\wizard.b3d")) wizardModel.ScalePositions(0.05f);
    for (int i = 0; i < 2; ++i) {
        wizards[i].actions.model = &wizardModel;
        wizards[i].Init(i == 0 ? 0 : 2, startPositions[i]);
        wizards[i].opponent = &wizards[1 - i];
    }
    if (treesModel.Load("objects\\trees.b3d")) treesModel.RaiseColours(0.1f);
    ConsoleClear();

    LoadIsland(land, *sea, skybox);

    players[0] = std::make_unique<UserPlayer>(*camera);
    players[1] = std::make_unique<AIPlayer>(); // skill 1.0 as made
    players[0]->wizard = &wizards[0];
    players[1]->wizard = &wizards[1];
    PlaceObstacles();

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

void mainGM_c::PlaceObstacles() {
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

void mainGM_c::StartDuel(bool multiplayer, bool internet, bool join, double skill) {
    SeedDuelRandom(NextDuelSeed());
    camera->target.y = 0.0f; // the terrain clearance lifts it again
    scores[0] = scores[1] = 0;
    networked = multiplayer;
    pendingState = 0;
    ClearEffects();
    physics.Reset();
    wizards[0].ResetWithNewBody(startPositions[0]);
    wizards[1].ResetWithNewBody(startPositions[1]);
    PlaceObstacles();

    // The network client lets go of the old players before they go; a
    // network duel's Start below takes it up again.
    if (!multiplayer) gameClient.Stop();
    players[0].reset();
    players[1].reset();
    localSide = join ? 1 : 0;
    players[localSide] = std::make_unique<UserPlayer>(*camera);
    const int other = 1 - localSide;
    if (multiplayer) {
        players[other] = std::make_unique<NetPlayer>(gameClient.connected);
        players[0]->wizard = &wizards[0];
        players[1]->wizard = &wizards[1];
        // The LAN's discovery unless the Connection option says Internet.
        ConnectNetwork();
        gameClient.Start(!join, gameClient.players, internet ? config.serverAddress : nullptr);
        ConsolePrintf("%s", join ? "joining game" : "hosting game");
        wizards[other].remoteControlled = true;
    } else {
        MakeComputerPlayer(other, skill);
        players[0]->wizard = &wizards[0];
        players[1]->wizard = &wizards[1];
    }
    arena.LogEvent("start");
}

void mainGM_c::MakeComputerPlayer(int side, double skill) {
    auto computer = std::make_unique<AIPlayer>();
    computer->SetSkill(float(skill));
    computer->wizard = &wizards[side];
    players[side] = std::move(computer);
}

void mainGM_c::ConnectNetwork() {
    DuelPlayerHooks hooks;
    hooks.applyRemote = [this](const PlayerUpdate& record) {
        static_cast<NetPlayer&>(*players[1 - localSide]).Apply(record);
    };
    hooks.sendLocal = [this] {
        static_cast<UserPlayer&>(*players[localSide]).Send(gameClient.connected, gameClient);
    };
    // With both wizards' places, so that two machines' logs show whether
    // each saw the other's wizard where it was; a loss also with how long
    // the peer had been silent, which tells a vanished peer from one that
    // said it was leaving.
    hooks.connectionChanged = [this](bool connected) {
        const Vector3 at[2] = {wizards[0].Body() ? wizards[0].Body()->position : Vector3{0, 0, 0},
                               wizards[1].Body() ? wizards[1].Body()->position : Vector3{0, 0, 0}};
        if (connected)
            arena.LogEvent("connected %.2f %.2f %.2f %.2f %.2f %.2f", at[0].x, at[0].y, at[0].z,
                           at[1].x, at[1].y, at[1].z);
        else
            arena.LogEvent("disconnected %.2f %.2f %.2f %.2f %.2f %.2f silent %.2f", at[0].x,
                           at[0].y, at[0].z, at[1].x, at[1].y, at[1].z,
                           gameClient.SecondsSinceHeard());
    };
    gameClient.players = hooks;
}
