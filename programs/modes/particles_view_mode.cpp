// The systems are made and steered as their spells do (the fireball's trail
// of 550 a second, its explosion of 250 sparks at speed 0.2, the flood's rain
// of 250 drops a second, the tornado's 70 puffs a second), and advanced and
// drawn where the duel does: after the spells, before physics; after the HUD.
#include "programs/modes/particles_view_mode.h"

#include "media/screen.h"
#include "media/texture.h"
#include "particles/particle_explosion.h"
#include "particles/particle_fire.h"
#include "particles/particle_manager.h"
#include "particles/particle_rain.h"
#include "particles/particle_tornado.h"

#include <cmath>

namespace {

// Where the fire circles and the sparks fly, on the slopes facing the camera.
constexpr Vector3 kTrailCentre = {-20.0f, 0.0f, 20.0f};
constexpr float kTrailRadius = 12.0f;
constexpr Vector3 kBlasts[2] = {{25.0f, 0.0f, 15.0f}, {5.0f, 0.0f, 45.0f}};
constexpr Vector3 kTornado = {-5.0f, 0.0f, -35.0f};
// A new explosion this often, in frames, so some are always in flight.
constexpr int kBlastEvery = 60;

} // namespace

void ParticlesViewMode::Enter() {
    WorldViewMode::Enter();
    particleManager.Reset();
    particleManager.texture = LoadTexture("textures//particle32.bmp", GL_LINEAR_MIPMAP_LINEAR,
                                          GL_LINEAR_MIPMAP_LINEAR, kImageBmp, true);
    particleManager.lights = &lights;
    const float ground = land.heightmap.GetHeight(kTrailCentre.x, kTrailCentre.z);
    trail = new ParticleFire(kTrailCentre.x + kTrailRadius, ground + 12.0f, kTrailCentre.z, 550.0f,
                             true);
    new ParticleRain(250.0f);
    new ParticleTornado(kTornado.x, land.heightmap.GetHeight(kTornado.x, kTornado.z), kTornado.z,
                        70.0f);
    frame = 0;
}

void ParticlesViewMode::Leave() {
    particleManager.Reset();
    trail = nullptr;
    WorldViewMode::Leave();
}

void ParticlesViewMode::Update() {
    WorldViewMode::Update();
    // About a turn every two seconds, like a thrown fireball's speed.
    const float angle = frame * 0.03f;
    const float x = kTrailCentre.x + std::cos(angle) * kTrailRadius;
    const float z = kTrailCentre.z + std::sin(angle) * kTrailRadius;
    trail->emitterPosition = {x, land.heightmap.GetHeight(x, z) + 12.0f, z};
    if (frame % kBlastEvery == 0) {
        const Vector3& at = kBlasts[(frame / kBlastEvery) % 2];
        new ParticleExplosion(at.x, land.heightmap.GetHeight(at.x, at.z), at.z, 0.2f, 250, &land);
    }
    ++frame;
    particleManager.Update();
}

void ParticlesViewMode::Render() {
    WorldViewMode::Render();
    Vector3 eye, direction;
    screen.camera.GetEye(eye);
    screen.camera.GetViewDirection(direction);
    particleManager.Render(eye, direction);
}
