// A harness mode that shows the four kinds of particle system over the
// island, as spells make them: a fire trail circling above the ground, spark
// explosions going off in turn, rain, and a tornado's funnel.
#pragma once

#include "programs/modes/world_view_mode.h"

class ParticleFire;

class ParticlesViewMode : public WorldViewMode {
public:
    explicit ParticlesViewMode(const CameraSetting& setting) : WorldViewMode(setting) {}

    void Enter() override;
    void Leave() override;
    void Update() override;
    void Render() override;

private:
    ParticleFire* trail = nullptr;
    int frame = 0;
};
