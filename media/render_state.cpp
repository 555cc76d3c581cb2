/*
 * Sets the fixed-function defaults and loads the camera's first projection, so it needs a current
 * GL context.
 */
#include "media/render_state.h"

#include "media/screen.h"
#include "media/texture_targets.h"
#include "platform/gl.h"

void InitRenderState() {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    // Goes through the target tracker rather than glEnable, so that its record of the enabled
    // target agrees with GL.
    SwitchTextureTarget(GL_TEXTURE_2D);
    glShadeModel(GL_SMOOTH);
    const GLfloat ambient[] = {0.5f, 0.5f, 0.5f, 0.5f};
    const GLfloat diffuse[] = {1.0f, 1.0f, 1.0f, 1.0f};
    const GLfloat specular[] = {1.0f, 1.0f, 1.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 0.0f);
    glEnable(GL_LIGHT0);
    glMatrixMode(GL_PROJECTION);
    Viewport& camera = screen.camera;
    // A starting shape only: Screen::Resize replaces it with the window's own ratio.
    camera.aspect = double(4.0f / 3.0f);
    glLoadIdentity();
    gluPerspective(camera.fovy, camera.aspect, camera.zNear, camera.zFar);
    glEnable(GL_LINE_SMOOTH);
    // Later transforms must land on the modelview matrix, not on the projection just loaded.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glPointSize(1.0f);
    glEnable(GL_POINT_SMOOTH);
}
