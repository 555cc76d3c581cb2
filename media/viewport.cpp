/*
 * Supplies the orbital camera's transforms and turns a pixel back into a world point. Picking
 * loads a view's transform, may add a helper sphere to the depth buffer, then unprojects through
 * the matrices GL holds at that moment, so matrix state is shared between these steps.
 */
#include "media/viewport.h"

#include "media/shared_quadric.h"
#include "platform/error_box.h"
#include "platform/gl.h"

Viewport* currentView = nullptr;

void Viewport::ApplyRotation() {
    ErrorBox("This should not be called");
}

void Viewport::ApplyInverseRotation() {
    ErrorBox("invRotmat doesn't exist");
}

void OrbitalCamera::Apply() {
    glLoadIdentity();
    glTranslatef(0.0f, 0.0f, -distance);
    glRotatef(pitch, 1.0f, 0.0f, 0.0f);
    glRotatef(yaw, 0.0f, 1.0f, 0.0f);
    glRotatef(roll, 0.0f, 0.0f, 1.0f);
    glTranslatef(-target.x, -target.y, -target.z);
}

void OrbitalCamera::GetEye(Vector3& eye) {
    Vector3 angles = {-pitch, -yaw, -roll};
    Vector3 offset;
    AnglesToVec(angles, distance, offset);
    eye = {target.x + offset.x, target.y + offset.y, target.z + offset.z};
}

void OrbitalCamera::ApplyRotation() {
    glRotatef(pitch, 1.0f, 0.0f, 0.0f);
    glRotatef(yaw, 0.0f, 1.0f, 0.0f);
    glRotatef(roll, 0.0f, 0.0f, 1.0f);
}

// Negated angles in the opposite order, so that this directly after ApplyRotation multiplies out
// to the identity.
void OrbitalCamera::ApplyInverseRotation() {
    glRotatef(-roll, 0.0f, 0.0f, 1.0f);
    glRotatef(-yaw, 0.0f, 1.0f, 0.0f);
    glRotatef(-pitch, 1.0f, 0.0f, 0.0f);
}

// GL stores matrices by column, so elements 2, 6 and 10 are the third row: the eye's z axis in
// world terms. The camera looks down its negative.
void OrbitalCamera::GetViewDirection(Vector3& direction) {
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    direction = {-m[2], -m[6], -m[10]};
}

WorldPoint PickPoint(Viewport& view, int x, int y, const PickAid* aid) {
    glPushMatrix();
    view.Apply();
    if (aid) {
        glPushMatrix();
        glTranslatef(aid->centre.x, aid->centre.y, aid->centre.z);
        // Coarse: only the depth it leaves matters.
        DrawSphere(aid->radius, 5, 5);
        // Drops the sphere's translation, since the unprojection must see the camera transform
        // alone.
        glPopMatrix();
    }
    WorldPoint point;
    UnprojectPixel(x, y, point.x, point.y, point.z);
    glPopMatrix();
    return point;
}

void UnprojectPixel(int x, int y, double& wx, double& wy, double& wz) {
    GLfloat depth = 0.0f;
    // Where nothing was drawn this reads the clear depth, by default 1.0, which unprojects onto
    // the far plane.
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    gluUnProject(x, y, depth, modelview, projection, viewport, &wx, &wy, &wz);
}
