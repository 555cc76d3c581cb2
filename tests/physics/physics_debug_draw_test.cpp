// The debug view draws the spheres that collide: children, not their parent.
#include "physics/physics_system.h"

#include "platform/gl.h"
#include "support/gl_context.h"

#include <memory>

namespace {

using PhysicsDrawTest = GLTest;

// Draws a compound of two small spheres and one single body, then reads back single pixels to see
// which spheres were painted. With both matrices at identity, world x and y from -1 to 1 span the
// viewport, so body positions serve directly as sample points.
TEST_F(PhysicsDrawTest, DrawsChildrenOfCompoundsAndSingleBodies) {
    auto world = std::make_unique<PhysicsSystem>();
    PhysicsObject* compound = world->AddObject(0, 0, 0, 0.9f).Object();
    compound->MakeChildren(2);
    compound->children[0].SetPositionAndRadius(-0.5f, 0, 0, 0.2f);
    compound->children[1].SetPositionAndRadius(0.5f, 0, 0, 0.2f);
    world->AddObject(0, 0.6f, 0, 0.2f);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glColor3f(1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    world->DebugDraw();

    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Maps -1..1 to window pixels, so x = -0.5 lands a quarter of the way across. Red alone is
    // enough, as the drawing colour is white.
    auto at = [&](float x, float y) {
        return Pixel(int((x + 1) * 0.5f * float(viewport[2])),
                     int((y + 1) * 0.5f * float(viewport[3])))[0];
    };
    EXPECT_EQ(at(-0.5f, 0), 255);
    EXPECT_EQ(at(0.5f, 0), 255);
    EXPECT_EQ(at(0, 0.6f), 255);
    EXPECT_EQ(at(0, 0), 0); // the parent's own sphere is not drawn
    EXPECT_EQ(at(0, -0.6f), 0);
}

} // namespace
