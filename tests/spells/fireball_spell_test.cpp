// The fireball on the island: its flight, its three endings and what a hit
// does to the opponent.
#include "spells/fireball_spell.h"

#include "media/texture.h"
#include "models/wizard.h"
#include "particles/particle_explosion.h"
#include "particles/particle_fire.h"
#include "physics/physics_system.h"
#include "platform/audio.h"
#include "platform/gl.h"
#include "support/spell_arena.h"
#include "world/land.h"
#include "world/light_manager.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Flat ground in the south-west, away from the trees.
constexpr float kCasterX = -100.0f, kCasterZ = -100.0f;
constexpr float kOpponentX = -100.0f, kOpponentZ = -70.0f;

// The fixture stands the two wizards 30 units apart along z with nothing between them, so a level
// throw crosses open ground. The Throw overloads build a ball directly and skip the launcher,
// which means no power is checked or spent. Tests that need the real cast use CastNow instead.
class FireballTest : public SpellArenaTest {
protected:
    void SetUp() override {
        SpellArenaTest::SetUp();
        // A fatal failure inside the base SetUp returns from that function alone. Without this
        // check the wizards would be dereferenced in a half-built arena.
        if (HasFatalFailure()) return;
        Stand(caster(), kCasterX, kCasterZ);
        Stand(opponent(), kOpponentX, kOpponentZ);
    }
    Wizard& caster() { return *wizards[0]; }
    Wizard& opponent() { return *wizards[1]; }

    // A ball from the caster's hands toward `target`, handed to the manager.
    FireballSpell* Throw(const Vector3& target) {
        Vector3 hands;
        caster().GetCastPoint(hands);
        return Throw(hands, target);
    }
    // The manager owns the ball from Add on and deletes it when it ends. The returned pointer is
    // therefore good only while the spell is still in the manager, and anything needed later has
    // to be copied out first.
    FireballSpell* Throw(const Vector3& from, const Vector3& target) {
        auto* ball = new FireballSpell(*arena, target, from, &caster(), &opponent());
        spells->Add(ball);
        return ball;
    }
    // Frames until the manager has no spell left; the number of updates.
    int FlyOut(int most = 400) {
        for (int n = 1; n <= most; ++n) {
            Frame(false);
            if (spells->count == 0) return n;
        }
        // A ball that outlives the limit gives -1, so the callers' checks for a result above 0
        // fail instead of the loop running forever.
        return -1;
    }
    Vector3 Centre(Wizard& w) { return w.Body()->position; }
};

} // namespace

TEST_F(FireballTest, FliesStraightAtOneAndAHalfUnitsWithoutGravity) {
    Vector3 hands;
    caster().GetCastPoint(hands);
    // The target lies level with the hands and straight along x, so the direction has no y or z
    // part and can be compared exactly.
    const Vector3 far = {hands.x + 300.0f, hands.y, hands.z};
    FireballSpell* ball = Throw(far);
    EXPECT_EQ(ball->direction.x, 1.0f);
    ASSERT_NE(ball->trail, nullptr);
    ASSERT_NE(ball->light, nullptr);
    EXPECT_TRUE(ball->light->enabled);
    // Two bodies belong to the wizards and the third to the ball.
    EXPECT_EQ(physics->count, 3);
    // Update 1 still reads the starting point and update 10 reads 1.5 * 9 = 13.5 units further on.
    for (int n = 1; n <= 10; ++n) {
        Frame(false);
        ASSERT_EQ(spells->count, 1);
        // The position is read before the push of its own update.
        EXPECT_NEAR(ball->position.x, hands.x + 1.5f * (n - 1), 1e-3) << n;
        // The height is compared without tolerance: any gravity, however small, would show here.
        EXPECT_EQ(ball->position.y, hands.y);
        // The trail and the light have to be moved in the same update as the ball, or they would
        // lag a step behind it.
        EXPECT_EQ(ball->trail->emitterPosition.x, ball->position.x);
        EXPECT_EQ(ball->light->position[0], ball->position.x);
    }
    // The ground under it glows.
    EXPECT_GT(land->lightMap.pendingCount, 0);
}

// Both cases must give the same push, flames and explosion. They differ in health alone: a remote
// opponent keeps its 1.0, since taking the loss here as well would count it twice.
TEST_F(FireballTest, AHitOnTheOpponentCostsItOnceAndKnocksItBack) {
    struct Case {
        bool remote; // a network opponent's health comes from its own machine
        float health;
    };
    for (const Case& c : {Case{false, 1.0f - 0.21f}, Case{true, 1.0f}}) {
        SCOPED_TRACE(c.remote);
        opponent().Reset();
        opponent().remoteControlled = c.remote;
        Stand(opponent(), kOpponentX, kOpponentZ);
        FireballSpell* ball = Throw(Centre(opponent()));
        // Copied by value, because the ball is deleted by the hit and the push is compared with
        // its direction afterwards.
        const Vector3 direction = ball->direction;
        int updates = 0;
        // The frame is spelled out call by call so that the loop can leave between the spells'
        // update and the physics step. A whole frame would let the step change the velocity before
        // it is read.
        while (spells->count > 0 && updates < 100) {
            ++updates;
            land->ClearStamps();
            spells->Update();
            if (spells->count == 0) break;
            particleManager.Update();
            physics->Step();
        }
        ASSERT_EQ(spells->count, 0) << "the ball never ended";
        // Right after the ball's last update, before the next physics step.
        const Vector3 v = opponent().Body()->velocity;
        // The push is a velocity of 0.6 along the ball's own direction of flight.
        EXPECT_NEAR(v.x, direction.x * 0.6f, 1e-5);
        EXPECT_NEAR(v.z, direction.z * 0.6f, 1e-5);
        EXPECT_TRUE(opponent().burning);
        EXPECT_EQ(opponent().health, c.health);
        EXPECT_EQ(Systems<ParticleExplosion>(), 1);
        EXPECT_EQ(physics->count, 2) << "the ball's body goes with it";
        // The explosion and the flames live on after the ball, and a hundred more frames show that
        // neither takes any further health.
        for (int i = 0; i < 100; ++i) Frame(false);
        EXPECT_EQ(opponent().health, c.health) << "one hit, one loss";
        EXPECT_EQ(caster().health, 1.0f);
        // The second case again expects exactly one explosion, so what the first left behind has
        // to go.
        particleManager.Clear();
        opponent().ForgetFlames();
    }
}

TEST_F(FireballTest, AnyOtherBodyStopsItWithoutDamage) {
    // A rock between the two, and a tree-shaped compound of three spheres.
    const float midZ = (kCasterZ + kOpponentZ) / 2;
    // The obstacle is centred at the height of the caster's body, in the path of a ball thrown at
    // the opponent's centre.
    const float y = Centre(caster()).y;
    struct Case {
        const char* what;
        int children;
    };
    for (const Case& c : {Case{"rock", 0}, Case{"tree", 3}}) {
        SCOPED_TRACE(c.what);
        PhysicsHandle obstacle = physics->AddObject(kCasterX, y, midZ, 4.0f);
        // The three spheres are centred at y - 4, y and y + 4 with radius 3. Neighbours overlap by
        // 2 units, so the column has no gap for the ball to slip through.
        if (c.children) {
            PhysicsObject* body = obstacle.Object();
            body->MakeChildren(c.children);
            for (int i = 0; i < c.children; ++i)
                body->children[i].SetPositionAndRadius(kCasterX, y - 4.0f + 4.0f * i, midZ, 3.0f);
            body->FitToChildren();
        }
        FireballSpell* ball = Throw(Centre(opponent()));
        (void)ball;
        EXPECT_GT(FlyOut(), 0);
        EXPECT_EQ(Systems<ParticleExplosion>(), 1) << "it explodes";
        EXPECT_EQ(opponent().health, 1.0f);
        EXPECT_FALSE(opponent().burning);
        EXPECT_EQ(caster().health, 1.0f);
        // Left in place, the rock would stop the next ball before it reached the tree, and the
        // second case would prove nothing.
        physics->RemoveObject(obstacle.Object());
        particleManager.Clear();
    }
}

// A hit costs 0.21, so four leave 1 - 0.84 = 0.16 and the fifth brings the health to about -0.05.
// Health is not held at zero, which is why the last check allows less.
TEST_F(FireballTest, FiveDirectHitsKill) {
    for (int hit = 1; hit <= 5; ++hit) {
        SCOPED_TRACE(hit);
        // The hit before knocked the opponent away, so it is put back for the next throw.
        Stand(opponent(), kOpponentX, kOpponentZ);
        Throw(Centre(opponent()));
        ASSERT_GT(FlyOut(), 0);
        EXPECT_EQ(opponent().alive, hit < 5);
    }
    EXPECT_LE(opponent().health, 0.0f);
    EXPECT_FALSE(opponent().drowned);
}

TEST_F(FireballTest, TheBallLeavesItsCasterEvenWhenItStartsInsideIt) {
    // The real cast from the hands, and a ball made right inside the body:
    // a sweep that starts inside a sphere reports no contact.
    Vector3 target = Centre(opponent());
    ASSERT_TRUE(CastNow(caster(), kFireball, target));
    FireballSpell* cast = Newest<FireballSpell>();
    ASSERT_NE(cast, nullptr);
    // Copied before the manager is cleared, which deletes the cast ball along with its body.
    const Vector3 start = cast->body.Object()->position;
    const Vector3 inside = Centre(caster());
    const PhysicsObject& crown = caster().Body()->children[1];
    const float dx = inside.x - crown.position.x, dy = inside.y - crown.position.y,
                dz = inside.z - crown.position.z;
    // This is the precondition of the second start: the ball must really overlap this sphere of
    // the caster's body. If the model or the radius changed so that it didn't, the test would pass
    // without trying anything.
    ASSERT_LT(std::sqrt(dx * dx + dy * dy + dz * dz), crown.radius + FireballSpell::kRadius);
    spells->Clear();
    for (const Vector3& from : {start, inside}) {
        Throw(from, target);
        FireballSpell* ball = Newest<FireballSpell>();
        for (int i = 0; i < 8; ++i) {
            Frame(false);
            ASSERT_EQ(spells->count, 1) << "ended after " << i + 1 << " updates";
            EXPECT_FALSE(ball->body.Object()->hit);
        }
        // After 8 updates the ball reads 7 * 1.5 = 10.5 units of flight. The limit of 8 leaves
        // room for the part of it that goes sideways or down.
        EXPECT_GT(ball->position.z, from.z + 8.0f);
        spells->Clear();
    }
}

TEST_F(FireballTest, OnTheGroundItExplodesOnTheFirstUpdateBelowIt) {
    Vector3 hands;
    caster().GetCastPoint(hands);
    FireballSpell* ball = Throw(OnGround(hands.x, hands.z + 6.0f));
    int updates = 0;
    while (updates < 50) {
        Frame(false);
        ++updates;
        if (spells->count == 0) break;
        // The ball may be read here because the manager still holds it. Having survived the
        // update, it must have been found on or above the ground.
        EXPECT_GE(ball->position.y, Ground(ball->position.x, ball->position.z)) << updates;
    }
    ASSERT_EQ(spells->count, 0);
    // The target is six units across and a hand's height down, a matter of a few steps of 1.5.
    EXPECT_LT(updates, 10);
    // The explosion is where the ball was first found under the ground.
    ASSERT_EQ(Systems<ParticleExplosion>(), 1);
    const ParticleExplosion* blast = nullptr;
    for (int i = 0; i < particleManager.systemCount; ++i)
        if (!blast) blast = dynamic_cast<const ParticleExplosion*>(particleManager.systems[i]);
    // The blast stays where the ball was and is not lifted to the surface, so its centre is
    // strictly below the ground.
    EXPECT_LT(blast->centre.y, Ground(blast->centre.x, blast->centre.z));
    EXPECT_NE(blast->light, nullptr);
    EXPECT_GT(land->lightMap.pendingCount, 0) << "its glow on the ground";
    EXPECT_EQ(Systems<ParticleFire>(), 1) << "the trail fades out by itself";
    // The trail belongs to the particle manager and outlives the ball. It has to run out rather
    // than go on burning.
    for (int i = 0; i < 200; ++i) Frame(false);
    EXPECT_EQ(Systems<ParticleFire>(), 0);
}

TEST_F(FireballTest, ShotUpwardItEndsPastHeightFourHundredSilently) {
    LoadDuelSounds();
    // Clear of both wizards (straight up from the hands it would hit the
    // caster's own head).
    const Vector3 from = {kCasterX + 20.0f, Ground(kCasterX + 20.0f, kCasterZ) + 5.0f, kCasterZ};
    FireballSpell* ball = Throw(from, {from.x, from.y + 100.0f, from.z});
    // Both buffer numbers are taken now, since the ball is gone by the time they are checked
    // again.
    const int whoosh = ball->launchSound.buffer;
    const int boom = ball->impactSound.buffer;
    EXPECT_TRUE(AudioBufferPlaying(whoosh));
    const int updates = FlyOut(400);
    // Read at the start of each update: the first one above 400 ends it.
    EXPECT_NEAR(updates, std::floor((400.0f - from.y) / 1.5f) + 2, 1);
    EXPECT_EQ(Systems<ParticleExplosion>(), 0);
    EXPECT_FALSE(AudioBufferPlaying(boom));
}

TEST_F(FireballTest, TheImpactSoundsAndTheLaunchWhooshes) {
    LoadDuelSounds();
    FireballSpell* ball = Throw(Centre(opponent()));
    EXPECT_EQ(ball->launchSound.buffer, arena->sounds->whoosh.get()->buffer);
    EXPECT_TRUE(AudioBufferPlaying(ball->launchSound.buffer));
    EXPECT_EQ(AudioBufferVolume(ball->launchSound.buffer), -1000) << "the whoosh at 0.9";
    const int boom = ball->impactSound.buffer;
    EXPECT_FALSE(AudioBufferPlaying(boom));
    EXPECT_GT(FlyOut(), 0);
    // The boom has to outlast its ball, which has already been deleted here, so the destructor
    // must not silence it.
    EXPECT_TRUE(AudioBufferPlaying(boom));
}

TEST_F(FireballTest, WithThePhysicsPoolFullTheBallNeverIs) {
    while (physics->count < MAX_PHYSICS_OBJECTS) physics->AddObject(0, -500, 0, 1);
    EXPECT_FALSE(CastNow(caster(), kFireball, Centre(opponent())));
    // The failed ball still goes into the manager, but inactive, and the next update removes it.
    // Until then it can be looked at.
    FireballSpell* ball = Newest<FireballSpell>();
    ASSERT_NE(ball, nullptr);
    EXPECT_FALSE(ball->active);
    EXPECT_EQ(ball->body.handle, -1);
    EXPECT_EQ(ball->trail, nullptr);
    EXPECT_EQ(ball->light, nullptr);
    // No light may have been switched on for a ball that has no body, because nothing would move
    // it.
    for (const Light& light : lights->lights) EXPECT_FALSE(light.enabled);
    EXPECT_EQ(caster().power[kFireball], 1.0f) << "nothing flew, nothing is spent";
    Frame(false);
    EXPECT_EQ(spells->count, 0);
    // Deleting a ball whose handle is -1 must not free a body that belongs to something else, so
    // the pool is still full.
    EXPECT_EQ(physics->count, MAX_PHYSICS_OBJECTS);
    EXPECT_EQ(Systems<ParticleFire>(), 0);
}

TEST_F(FireballTest, ItsCoreGlowsWhateverTheSceneLeftBound) {
    Vector3 hands;
    caster().GetCastPoint(hands);
    FireballSpell* ball = Throw({hands.x + 100.0f, hands.y, hands.z});
    // What the scene's drawing may leave: a dark colour, lighting, a texture.
    UseDeviceCoordinates();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_LIGHTING);
    glColor3f(0.05f, 0.05f, 0.05f);
    ASSERT_NE(land->seabedTexture, nullptr);
    land->seabedTexture->Bind();
    // The ball fills the picture when drawn at the origin.
    glPushMatrix();
    // Moves the scene by the ball's own position, which brings the ball to the origin and its core
    // to the middle of the 640 by 480 picture.
    glTranslatef(-ball->position.x, -ball->position.y, -ball->position.z);
    ball->render();
    glPopMatrix();
    const auto core = Pixel(320, 240);
    // A bright yellow core is expected. The dark colour, the lighting or the seabed texture would
    // each pull these values down if render left them in force.
    EXPECT_GT(core[0], 200);
    EXPECT_GT(core[1], 150);
    EXPECT_LT(core[2], core[1]);
    // The scene gets its own state back.
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 0.05f);
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
}

TEST_F(FireballTest, AimedAtTheHandsThemselvesItGoesWhereTheCasterFaces) {
    caster().heading = 90.0f;
    caster().Update(); // the facing's sine and cosine
    Vector3 hands;
    caster().GetCastPoint(hands);
    // From and target are the same point, so their difference has no length and gives no
    // direction. The ball has to fall back on the caster's facing, and heading 90 is +x.
    FireballSpell* ball = Throw(hands, hands);
    EXPECT_NEAR(ball->direction.x, 1.0f, 1e-6);
    EXPECT_NEAR(ball->direction.z, 0.0f, 1e-6);
    for (int i = 0; i < 5; ++i) Frame(false);
    // The fifth update reads 4 * 1.5 = 6 units of flight, just past the limit of 5.
    EXPECT_GT(ball->position.x, hands.x + 5.0f);
}
