// A harness mode that shows the island on its own: the terrain, the sea and
// the sky loaded and drawn as the duel does, with a quicksand mark and a fire
// glow stamped every update, seen from one fixed camera.
#pragma once

#include "game/game_mode.h"
#include "math/vector.h"
#include "world/land.h"
#include "world/light_manager.h"
#include "world/view_frustum.h"

class CSea;

class WorldViewMode : public gameMode {
public:
    struct CameraSetting {
        Vector3 target;
        float pitch, yaw, distance;
        // Reload the sky as six faces, as a driver without reflection
        // texture generation would, and reflect the sphere-mapped sky.
        bool sixFaces = false;
    };

    explicit WorldViewMode(const CameraSetting& setting) : camera(setting) {}

    void Enter() override;
    void Leave() override;
    void Update() override;
    void Render() override;

protected:
    CameraSetting camera;
    CLand land;
    CSea* sea = nullptr;
    LightManager lights;
    Light* fire = nullptr;
    ViewFrustum frustum;
};
