// What the manager's drawing puts on the screen: the order of the quads, the
// glow's two passes, the draw cap, the state it leaves, a picture equal to
// drawing every particle on its own, and no allocation in a busy frame.
#include "math/frame_time.h"
#include "media/image.h"
#include "media/screen.h"
#include "media/texture.h"
#include "media/texture_targets.h"
#include "particles/particle_explosion.h"
#include "particles/particle_fire.h"
#include "particles/particle_rain.h"
#include "particles/particle_tornado.h"
#include "platform/gl.h"
#include "platform/window.h"
#include "support/allocation_counter.h"
#include "support/gl_context.h"
#include "support/particle_fixture.h"
#include "world/land.h"
#include "world/light_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

class ParticleDrawing : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        particleManager.Reset();
        SetSpeedmod(1.0);
        OrbitalCamera& camera = screen.camera;
        camera.target = {0.0f, 0.0f, 0.0f};
        camera.distance = 100.0f;
        camera.pitch = 0.0f;
        camera.yaw = 0.0f;
        camera.roll = 0.0f;
        currentView = &camera;
    }
    void TearDown() override {
        particleManager.Reset();
        GLTest::TearDown();
    }

    // One frame of particles through the camera, as the duel draws them.
    void DrawFrame() {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        screen.camera.Apply();
        Vector3 eye, direction;
        screen.camera.GetEye(eye);
        screen.camera.GetViewDirection(direction);
        particleManager.Render(eye, direction);
    }

    // The colours of the quads in the order GL received them, one entry per
    // quad however the driver splits it.
    std::vector<Colour4> DrawnQuadColours() {
        std::vector<GLfloat> buffer(1 << 16);
        glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR, buffer.data());
        glRenderMode(GL_FEEDBACK);
        DrawFrame();
        const int used = glRenderMode(GL_RENDER);
        std::vector<Colour4> colours;
        for (int i = 0; i < used;) {
            const int token = int(buffer[size_t(i++)]);
            if (token != GL_POLYGON_TOKEN) {
                ADD_FAILURE() << "unexpected feedback token " << token;
                break;
            }
            const int corners = int(buffer[size_t(i++)]);
            const GLfloat* first = &buffer[size_t(i)];
            const Colour4 c = {first[3], first[4], first[5], first[6]};
            i += corners * 7;
            const bool same = !colours.empty() && colours.back().r == c.r &&
                              colours.back().g == c.g && colours.back().b == c.b &&
                              colours.back().a == c.a;
            if (!same) colours.push_back(c);
        }
        return colours;
    }

    ParticleSystem* MakeSystem(int capacity) {
        ParticleSystem* system = new ParticleSystem();
        system->AllocateParticles(capacity);
        return system;
    }
};

Particle Quad(Vector3 position, float size, Colour4 colour, int blend) {
    Particle p = ParticleAt(position);
    p.size = size;
    p.colour = colour;
    p.blend = blend;
    return p;
}

} // namespace

TEST_F(ParticleDrawing, SortsOnlyWhenAnAlphaParticleIsPresent) {
    // Collected near, far, middle. Drawn unsorted, that is middle, far, near;
    // sorted, farthest first: far, middle, near.
    struct Case {
        const char* what;
        int nearBlend;
        float nearZ, nearSize;
        const char* expected; // r = near, g = far, b = middle
    } cases[] = {
        {"additive only: reverse collection order", kBlendAdditive, 40, 2, "bgr"},
        {"one alpha-blended: back to front", kBlendAlpha, 40, 2, "gbr"},
        // 6 from the eye and 8 in size: its key would be negative.
        {"a big one close to the eye is still drawn last", kBlendAlpha, 94, 8, "gbr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        particleManager.Clear();
        ParticleSystem* system = MakeSystem(3);
        system->AddParticle(Quad({-2, 0, c.nearZ}, c.nearSize, {1, 0, 0, 1}, c.nearBlend));
        system->AddParticle(Quad({0, 0, -60}, 2, {0, 1, 0, 1}, kBlendAdditive));
        system->AddParticle(Quad({20, 0, 0}, 2, {0, 0, 1, 1}, kBlendAdditive));
        std::string order;
        for (const Colour4& colour : DrawnQuadColours())
            order += colour.r > 0 ? 'r' : (colour.g > 0 ? 'g' : 'b');
        EXPECT_EQ(order, c.expected);
        if (c.nearBlend == kBlendAdditive) {
            for (int i = 0; i < 3; ++i) EXPECT_EQ(particleManager.order[i], uint32_t(i));
        }
    }
}

TEST_F(ParticleDrawing, AGlowingParticleIsDrawnTwiceAtFourTenths) {
    ParticleSystem* system = MakeSystem(1);
    Particle p = Quad({0, 0, 0}, 10, {1, 1, 1, 1}, kBlendAdditive);
    p.glow = true;
    system->AddParticle(p);
    const std::vector<Colour4> quads = DrawnQuadColours();
    ASSERT_EQ(quads.size(), 1u); // both passes share the colour, so one entry
    EXPECT_NEAR(quads[0].r, 0.4f, 1e-3f);

    DrawFrame();
    // The second pass sits 10 units nearer the eye, so it shows a little
    // larger: its rim alone is 0.4, the middle where both add up 0.8.
    const int cx = kPictureWidth / 2, cy = kPictureHeight / 2;
    EXPECT_NEAR(Pixel(cx, cy)[0], 204, 2);
    EXPECT_NEAR(Pixel(cx + 36, cy)[0], 102, 2);
    EXPECT_EQ(Pixel(cx + 45, cy)[0], 0);

    // Without the glow: once, at full strength, the same size as the first pass.
    system->particles[0].glow = false;
    DrawFrame();
    EXPECT_NEAR(Pixel(cx, cy)[0], 255, 1);
    EXPECT_EQ(Pixel(cx + 36, cy)[0], 0);
}

TEST_F(ParticleDrawing, DrawsOnlyTheFirst2048ParticlesInSystemOrder) {
    // The first system fills the cap on the left, glowing, so every vertex
    // the frame can hold is used; the second system's particle is never drawn.
    ParticleSystem* first = MakeSystem(kMaxDrawnParticles);
    for (int i = 0; i < kMaxDrawnParticles; ++i) {
        Particle p = Quad({-40, float(i % 40) - 20, 0}, 1, {0.01f, 0, 0, 1}, kBlendAlpha);
        p.glow = true;
        first->AddParticle(p);
    }
    ParticleSystem* second = MakeSystem(1);
    second->AddParticle(Quad({20, 0, 0}, 5, {1, 1, 1, 1}, kBlendAdditive));
    DrawFrame();
    EXPECT_EQ(particleManager.drawCount, kMaxDrawnParticles);
    EXPECT_EQ(particleManager.drawList[kMaxDrawnParticles - 1], &first->particles[2047]);
    const int x = kPictureWidth / 2 + int(20.0f / 100.0f / std::tan(35.0 * kDegToRad) /
                                          (4.0 / 3.0) * kPictureWidth / 2);
    EXPECT_EQ(Pixel(x, kPictureHeight / 2)[1], 0);

    // With a place free, it shows.
    first->RemoveParticle(0);
    DrawFrame();
    EXPECT_GT(Pixel(x, kPictureHeight / 2)[1], 200);
}

TEST_F(ParticleDrawing, LeavesTheStateAsItFoundIt) {
    ParticleSystem* system = MakeSystem(2);
    system->AddParticle(Quad({0, 0, 0}, 3, {1, 0.5f, 0.25f, 1}, kBlendAlpha));
    system->AddParticle(Quad({5, 0, 0}, 3, {0.2f, 0.4f, 0.6f, 0.8f}, kBlendAdditive));
    const int target = currentTextureTarget;
    glDisable(GL_BLEND);
    glEnableClientState(GL_NORMAL_ARRAY);
    DrawFrame();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_TRUE(depthWrites);
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_NORMAL_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    GLint source = 0, destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
    EXPECT_EQ(currentTextureTarget, target);
    // The last particle drawn (the first collected) leaves its colour, as
    // drawing them one by one did.
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[1], 0.5f);
    glDisableClientState(GL_NORMAL_ARRAY);
}

namespace {

// Every particle on its own, with its own matrix, blend and quad: the way
// the picture is defined.
void DrawOneByOne(const Vector3& eye) {
    ParticleManager& m = particleManager;
    PushAttribs(GL_ENABLE_BIT);
    glEnable(GL_BLEND);
    glDisable(GL_LIGHTING);
    glDepthMask(GL_FALSE);
    if (m.texture) m.texture->Bind();
    int last = -1;
    for (int k = m.drawCount - 1; k >= 0; --k) {
        const Particle& p = *m.drawList[m.order[k]];
        if (p.blend != last) {
            if (p.blend == kBlendAlpha) {
                // The picture's alpha is the particle's shape; its colour is
                // the particle's own.
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
                glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
                glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PRIMARY_COLOR);
                glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
                glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE);
                glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, GL_PRIMARY_COLOR);
            } else {
                glBlendFunc(GL_ONE, GL_ONE);
                glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            }
            last = p.blend;
        }
        float a = p.life;
        const int passes = p.glow ? 2 : 1;
        if (p.glow) a *= 0.4f;
        // Alpha-blended particles thin out as they age; additive ones dim.
        const float dim = p.blend == kBlendAlpha ? 1.0f : a;
        const float h = p.size * p.stretch;
        for (int pass = 0; pass < passes; ++pass) {
            glColor4f(p.colour.r * dim, p.colour.g * dim, p.colour.b * dim, p.colour.a * a);
            glPushMatrix();
            Vector3 offset = {0, 0, 0};
            if (pass == 1) {
                offset = {eye.x - p.position.x, eye.y - p.position.y, eye.z - p.position.z};
                VecNormalize(offset);
                offset = {offset.x * p.size, offset.y * p.size, offset.z * p.size};
            }
            glTranslatef(p.position.x + offset.x, p.position.y + offset.y, p.position.z + offset.z);
            currentView->ApplyInverseRotation();
            glBegin(GL_QUADS);
            glTexCoord2f(0, 0);
            glVertex3f(-p.size, -h, 0);
            glTexCoord2f(1, 0);
            glVertex3f(p.size, -h, 0);
            glTexCoord2f(1, 1);
            glVertex3f(p.size, h, 0);
            glTexCoord2f(0, 1);
            glVertex3f(-p.size, h, 0);
            glEnd();
            glPopMatrix();
        }
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDepthMask(GL_TRUE);
    PopAttribs();
}

std::vector<uint8_t> ReadPicture() {
    std::vector<uint8_t> rgb(size_t(kPictureWidth) * kPictureHeight * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kPictureWidth, kPictureHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

} // namespace

TEST_F(ParticleDrawing, ThePictureIsThatOfDrawingEachParticleOnItsOwn) {
    // The game's soft disc, from a grey picture expanded to RGBA.
    CImage disc;
    ASSERT_TRUE(disc.Allocate(32, 32, 1));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float dx = (x + 0.5f - 16) / 15, dy = (y + 0.5f - 16) / 15;
            const float r = std::sqrt(dx * dx + dy * dy);
            disc.GetData()[y * 32 + x] = uint8_t(r >= 1 ? 0 : 255 * (1 - r * r) * (1 - r * r));
        }
    disc.ExpandChannels(4);
    particleManager.texture = CreateTexture(disc, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR);
    ASSERT_TRUE(particleManager.texture->inUse);

    OrbitalCamera& camera = screen.camera;
    camera.pitch = 35.0f;
    camera.yaw = 130.0f;
    camera.roll = 10.0f;
    camera.distance = 90.0f;
    std::srand(11);
    ParticleSystem* system = MakeSystem(300);
    for (int i = 0; i < 300; ++i) {
        Particle p = Quad({float(std::rand() % 80 - 40), float(std::rand() % 60 - 30),
                           float(std::rand() % 80 - 40)},
                          0.5f + float(std::rand() % 60) / 10.0f,
                          {float(std::rand() % 100) / 100, float(std::rand() % 100) / 100,
                           float(std::rand() % 100) / 100, float(std::rand() % 100) / 100},
                          std::rand() % 3 == 0 ? kBlendAdditive : kBlendAlpha);
        p.glow = std::rand() % 4 == 0;
        p.life = 0.3f + float(std::rand() % 70) / 100;
        if (std::rand() % 5 == 0) p.stretch = 6.0f; // a raindrop's streak
        system->AddParticle(p);
    }
    DrawFrame();
    const std::vector<uint8_t> batched = ReadPicture();

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    camera.Apply();
    Vector3 eye;
    camera.GetEye(eye);
    DrawOneByOne(eye);
    const std::vector<uint8_t> single = ReadPicture();

    long lit = 0, differing = 0;
    int worst = 0;
    for (size_t i = 0; i < batched.size(); ++i) {
        if (single[i] > 0) ++lit;
        const int d = std::abs(int(batched[i]) - int(single[i]));
        if (d > worst) worst = d;
        if (d > 2) ++differing;
    }
    EXPECT_GT(lit, long(batched.size() / 10)); // the scene covers the picture
    // Rounding in a different order may move a pixel on an edge, no more.
    EXPECT_LT(differing, long(batched.size() / 2000)) << "worst difference " << worst;
}

TEST_F(ParticleDrawing, BusyFramesAllocateNothing) {
    CLand land;
    land.heightmap.CreateFlat(65, 65);
    land.heightmap.BuildMesh(false, false, false);
    LightManager lights;
    particleManager.lights = &lights;
    ParticleFire* trail = new ParticleFire(0, 20, 0, 550.0f, true);
    new ParticleExplosion(10, 16, 0, 0.2f, 250, &land);
    new ParticleRain(250.0f);
    new ParticleTornado(-10, 16, 0, 70.0f);
    // The driver builds its own code for each new state on the first frames
    // (in C++, so it would count); after those, the frames are steady.
    for (int frame = 0; frame < 30; ++frame) {
        particleManager.Update();
        DrawFrame();
    }
    const AllocationCount count;
    for (int frame = 0; frame < 170; ++frame) {
        trail->emitterPosition.x = frame * 0.5f;
        particleManager.Update();
        DrawFrame();
    }
    EXPECT_EQ(count.Count(), 0);
    EXPECT_GT(particleManager.liveParticles, 500);
}
