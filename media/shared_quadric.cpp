/*
 * Keeps one GLU quadric for all spheres: a second create keeps the first, and release clears the
 * pointer so that a new GL context can make another.
 */
#include "media/shared_quadric.h"

#include "platform/gl.h"

namespace {
GLUquadric* quadric = nullptr;
}

void CreateSharedQuadric() {
    if (!quadric) quadric = gluNewQuadric();
}

void ReleaseSharedQuadric() {
    if (quadric) gluDeleteQuadric(quadric);
    quadric = nullptr;
}

void DrawSphere(float radius, int slices, int stacks) {
    if (!quadric) return;
    gluQuadricDrawStyle(quadric, GLU_FILL);
    gluQuadricNormals(quadric, GLU_SMOOTH);
    gluQuadricTexture(quadric, GL_TRUE);
    gluSphere(quadric, radius, slices, stacks);
}
