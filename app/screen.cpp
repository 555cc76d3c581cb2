#include "app/screen.h"

#include "app/render_state.h"
#include "frontend/console.h"
#include "game/game_mode.h"
#include "math/frame_time.h"
#include "math/vector.h"
#include "media/mouse.h"
#include "platform/error_box.h"
#include "platform/gl.h"

#include <cmath>

Screen screen;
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

void OrbitalCamera::ApplyInverseRotation() {
    glRotatef(-roll, 0.0f, 0.0f, 1.0f);
    glRotatef(-yaw, 0.0f, 1.0f, 0.0f);
    glRotatef(-pitch, 1.0f, 0.0f, 0.0f);
}

void OrbitalCamera::GetViewDirection(Vector3& direction) {
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    direction = {-m[2], -m[6], -m[10]};
}

void Screen::Render() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    pulsePhase = float(pulsePhase + speedmod() * 0.05);
    if (pulsePhase > 6.283185307f) pulsePhase = -12.566371f;
    pulse = (std::sin(pulsePhase) + 1.0f) * 0.5f;
    glViewport(0, 0, width, height);
    RenderView();
}

void Screen::ResetPulse() {
    pulsePhase = 0.0f;
    pulse = 0.0f;
}

void Screen::RenderView() {
    currentView = view;
    glPushMatrix();
    glLoadIdentity();
    view->Apply();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    GameRender();
    DrawFade();
    ConsoleDraw();
    Mouse.Draw();
    glPopMatrix();
    glFlush();
    glFinish();
}

void Screen::DrawFade() {
    // The fade is a shaded rectangle over the whole screen.
    if (fade != 0.0f) DrawShadedRect(fade, 0.0f, 0.0f, float(width), float(height));
}

void Screen::Resize(int w, int h) {
    if (h == 0) h = 1;
    glViewport(0, 0, w, h);
    height = h;
    width = w;
    view->aspect = double(w) / double(h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(view->fovy, view->aspect, view->zNear, view->zFar);
    glMatrixMode(GL_MODELVIEW);
}

void Begin2D() {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, screen.width, 0, screen.height, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glPushAttrib(GL_ENABLE_BIT);
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
}

void End2D() {
    glDepthMask(GL_TRUE);
    glPopAttrib();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void UnprojectPixel(int x, int y, double& wx, double& wy, double& wz) {
    GLfloat depth = 0.0f;
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    gluUnProject(x, y, depth, modelview, projection, viewport, &wx, &wy, &wz);
}
