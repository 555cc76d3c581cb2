// Frustum planes and sphere classification.
#include "platform/gl.h"
#include "support/gl_context.h"
#include "world/view_frustum.h"

#include <gtest/gtest.h>

namespace {

// A box frustum |x|, |y|, |z| <= 100, planes pointing inward.
ViewFrustum BoxFrustum() {
    ViewFrustum f;
    // a*x + b*y + c*z + d is the signed distance from the plane, positive on the inner side. Here
    // it is 100 - x: 5 at x = 95 and -5 at x = 105.
    f.planes[ViewFrustum::kRight] = {-1, 0, 0, 100};
    f.planes[ViewFrustum::kLeft] = {1, 0, 0, 100};
    f.planes[ViewFrustum::kBottom] = {0, 1, 0, 100};
    f.planes[ViewFrustum::kTop] = {0, -1, 0, 100};
    f.planes[ViewFrustum::kFar] = {0, 0, -1, 100};
    f.planes[ViewFrustum::kNear] = {0, 0, 1, 100};
    return f;
}

} // namespace

using FrustumGL = GLTest;

// With both matrices at identity, world space is clip space, so the planes are those of GL's clip
// cube from -1 to 1.
TEST_F(FrustumGL, IdentityMatricesGiveTheUnitCubeWithInwardNormals) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    ViewFrustum f;
    f.Extract();
    // The rows stand in the order right, left, bottom, top, far, near, so comparing by index also
    // pins which slot holds which plane.
    const FrustumPlane expected[ViewFrustum::kPlaneCount] = {
        {-1, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, -1, 0, 1}, {0, 0, -1, 1}, {0, 0, 1, 1},
    };
    for (int i = 0; i < ViewFrustum::kPlaneCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(f.planes[i].a, expected[i].a);
        EXPECT_FLOAT_EQ(f.planes[i].b, expected[i].b);
        EXPECT_FLOAT_EQ(f.planes[i].c, expected[i].c);
        EXPECT_FLOAT_EQ(f.planes[i].d, expected[i].d);
    }
}

TEST_F(FrustumGL, PerspectiveCameraSeesAheadNotBehind) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(70.0, 4.0 / 3.0, 4.0, 1300.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    ViewFrustum f;
    f.Extract();
    // Only z is set, which leaves the centres on the view axis. Between near 4 and far 1300, -100
    // is visible, +100 is behind the eye and -1400 is too far.
    BoundingSphere ahead, behind, far;
    ahead.centre[2] = -100.0f;
    behind.centre[2] = 100.0f;
    far.centre[2] = -1400.0f;
    ahead.TestFrustum(f);
    behind.TestFrustum(f);
    far.TestFrustum(f);
    EXPECT_EQ(ahead.cullState, BoundingSphere::kInside);
    EXPECT_EQ(behind.cullState, BoundingSphere::kOutside);
    EXPECT_EQ(far.cullState, BoundingSphere::kOutside);
    // The near plane lies 4 in front of the eye, at unit distance scale.
    EXPECT_NEAR(f.planes[ViewFrustum::kNear].d, -4.0f, 1e-3f);
}

TEST_F(FrustumGL, CameraTransformCarriesThePlanesIntoTheWorld) {
    // The eye at z = +1000 looking along -z: the planes must come out in
    // world space, which only the projection times the model-view gives.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(70.0, 4.0 / 3.0, 4.0, 1300.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -1000.0f);
    ViewFrustum f;
    f.Extract();
    // Extract has already stored the planes in f, so the matrix can be reset without touching the
    // checks below.
    glLoadIdentity();
    const FrustumPlane& near = f.planes[ViewFrustum::kNear];
    // The normal has length 1, so d is a true distance: the near plane lies at z = 1000 - 4 = 996,
    // and -z + 996 is positive ahead of it.
    EXPECT_NEAR(near.c, -1.0f, 1e-5f);
    EXPECT_NEAR(near.d, 996.0f, 0.05f);
    const FrustumPlane& far = f.planes[ViewFrustum::kFar];
    // The far plane lies at z = 1000 - 1300 = -300, giving z + 300. It comes from two nearly equal
    // matrix entries, -1 and about -1.006, and scaling their small difference to unit length
    // magnifies rounding, so d gets a looser tolerance than the normal.
    EXPECT_NEAR(far.c, 1.0f, 1e-5f);
    EXPECT_NEAR(far.d, 300.0f, 0.05f);
    const struct {
        float z;
        int state;
    } cases[] = {
        {0.0f, BoundingSphere::kInside},          // 1000 ahead of the eye
        {-400.0f, BoundingSphere::kOutside},      // 1400 ahead: past the far plane
        {1100.0f, BoundingSphere::kOutside},      // behind the eye
        {-300.0f, BoundingSphere::kIntersecting}, // on the far plane
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.z);
        // The radius keeps its default. At z = -300 the distance is 0 only up to rounding, so that
        // case relies on the radius being larger than the rounding error.
        BoundingSphere s;
        s.centre[2] = c.z;
        s.TestFrustum(f);
        EXPECT_EQ(s.cullState, c.state);
    }
}
TEST(BoundingSphere, ClassifiesAgainstPlaneEdges) {
    const ViewFrustum f = BoxFrustum();
    // With radius 5 the distances to the deciding plane are -5, 5, 6, 100 and, on the left side,
    // -4.9. So a distance of -radius or less is outside, one above radius for every plane is
    // inside, and anything between intersects.
    struct Case {
        float x;
        int state;
    } cases[] = {
        {105.0f, BoundingSphere::kOutside},     // exactly its radius behind the right plane
        {95.0f, BoundingSphere::kIntersecting}, // exactly its radius in front: not inside
        {94.0f, BoundingSphere::kInside},         {0.0f, BoundingSphere::kInside},
        {-104.9f, BoundingSphere::kIntersecting},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        BoundingSphere s;
        s.radius = 5.0f;
        s.centre[0] = c.x;
        s.TestFrustum(f);
        EXPECT_EQ(s.cullState, c.state);
    }
    // Exactly 5 in front of all six planes at once is still intersecting.
    ViewFrustum tight = f;
    // For a sphere at the origin the normals add nothing, so d alone is its distance from each
    // plane.
    for (FrustumPlane& p : tight.planes) p.d = 5.0f;
    BoundingSphere s;
    s.radius = 5.0f;
    s.TestFrustum(tight);
    EXPECT_EQ(s.cullState, BoundingSphere::kIntersecting);
}

TEST(BoundingSphere, ChildrenAreTestedOnlyWhenTheParentIntersects) {
    const ViewFrustum f = BoxFrustum();
    BoundingSphere parent;
    parent.radius = 60.0f;
    // The right plane is 100 - 90 = 10 away, less than the radius of 60, so the parent intersects
    // and its children get tested.
    parent.centre[0] = 90.0f;
    parent.MakeChildren(2);
    parent.children[0].radius = 5.0f;
    // Child centres are in world space, not relative to the parent: 80 is 20 inside the right
    // plane, while 90 + 80 would be outside.
    parent.children[0].centre[0] = 80.0f;
    parent.children[1].radius = 5.0f;
    parent.children[1].centre[0] = 120.0f;
    // Starts with the wrong answer, so finding kOutside later proves that the child was really
    // tested.
    parent.children[1].cullState = BoundingSphere::kInside;
    parent.TestFrustum(f);
    EXPECT_EQ(parent.cullState, BoundingSphere::kIntersecting);
    EXPECT_EQ(parent.children[0].cullState, BoundingSphere::kInside);
    EXPECT_EQ(parent.children[1].cullState, BoundingSphere::kOutside);

    // Wholly inside or outside: the children keep their old results.
    parent.children[0].cullState = 7;
    parent.centre[0] = 0.0f;
    parent.radius = 10.0f;
    parent.TestFrustum(f);
    EXPECT_EQ(parent.cullState, BoundingSphere::kInside);
    parent.centre[0] = 500.0f;
    parent.TestFrustum(f);
    EXPECT_EQ(parent.cullState, BoundingSphere::kOutside);
    // A child's cullState is therefore current only if its parent intersects; otherwise the
    // parent's own result decides and the child's is stale.
    EXPECT_EQ(parent.children[0].cullState, 7);
}

TEST(BoundingSphere, SetAxisMovesTheSubtreeByTheSameAmount) {
    BoundingSphere root;
    root.centre[1] = 30.0f;
    root.MakeChildren(2);
    root.children[0].centre[1] = 25.0f;
    root.children[1].MakeChildren(1);
    root.children[1].children[0].centre[1] = -3.0f;
    // The move is 20 - 30 = -10, added at every level: 25 becomes 15, the unset 0 becomes -10 and
    // the grandchild's -3 becomes -13.
    root.SetAxis(1, 20.0f);
    EXPECT_FLOAT_EQ(root.centre[1], 20.0f);
    EXPECT_FLOAT_EQ(root.children[0].centre[1], 15.0f);
    EXPECT_FLOAT_EQ(root.children[1].centre[1], -10.0f);
    EXPECT_FLOAT_EQ(root.children[1].children[0].centre[1], -13.0f);
    EXPECT_FLOAT_EQ(root.children[0].centre[0], 0.0f); // other axes untouched
}
