#include "programs/modes/plain_ground.h"

#include "media/texture_targets.h"
#include "platform/gl.h"

void DrawGround(float cx, float y, float cz, float half, float r, float g, float b) {
    // A material of its own rather than colour tracking, which Mesa's
    // glPopAttrib does not undo.
    ScopedAttribs attribs(GL_ENABLE_BIT | GL_LIGHTING_BIT);
    glDisable(GL_TEXTURE_2D);
    const GLfloat colour[] = {r, g, b, 1.0f};
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, colour);
    glBegin(GL_QUADS);
    glNormal3f(0.0f, 1.0f, 0.0f);
    glVertex3f(cx - half, y, cz + half);
    glVertex3f(cx + half, y, cz + half);
    glVertex3f(cx + half, y, cz - half);
    glVertex3f(cx - half, y, cz - half);
    glEnd();
}
