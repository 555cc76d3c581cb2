#include "media/draw_2d.h"

#include "media/screen.h"
#include "media/texture_targets.h"
#include "platform/gl.h"

#include <cmath>

void Begin2D() {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    const Layout2D layout = screen.Layout();
    glOrtho(layout.left, layout.right, layout.bottom, layout.top, 0, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    PushAttribs(GL_ENABLE_BIT);
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
}

void End2D() {
    glDepthMask(GL_TRUE);
    PopAttribs();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void DrawShadedRect(float shade, float x1, float y1, float x2, float y2) {
    // Dropped before the bracket, so that its pop leaves the target off as
    // the record says; the next bind switches its own target on again.
    SwitchTextureTarget(0);
    Begin2D();
    {
        ScopedAttribs attribs(GL_ENABLE_BIT);
        glEnable(GL_BLEND);
        // A 2D target switched on behind the record's back must not
        // texture the rectangle either.
        glDisable(GL_TEXTURE_2D);
        if (shade < 0.0f) {
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glColor4f(0.0f, 0.0f, 0.0f, -shade * 1.5f);
        } else {
            glBlendFunc(GL_ONE, GL_ONE);
            glColor4f(shade / 2, shade / 2, shade / 2, shade / 2);
        }
        glBegin(GL_QUADS);
        glVertex2i(int(x1), int(y1));
        glVertex2i(int(x2), int(y1));
        glVertex2i(int(x2), int(y2));
        glVertex2i(int(x1), int(y2));
        glEnd();
    }
    End2D();
}

void DrawShadedScreen(float shade) {
    // Whole units out to the picture's edges: the rectangle's corners are
    // taken as integers.
    const Layout2D layout = screen.Layout();
    DrawShadedRect(shade, float(std::floor(layout.left)), float(std::floor(layout.bottom)),
                   float(std::ceil(layout.right)), float(std::ceil(layout.top)));
}
