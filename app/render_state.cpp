/*
 * Sets the GL state at start-up, finds the multitexturing calls and draws the shared rectangle and
 * sphere. ReadExtensions fills the list of names, HasExtension searches it, and LoadExtensions
 * depends on that search, so the list is read first. The quadric is made once and DrawSphere
 * reuses it. The GL calls here need a current context.
 */
#include "app/render_state.h"

#include "app/screen.h"
#include "media/texture.h"
#include "platform/window.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace ext {
// After LoadExtensions both pointers are set or both are null.
PFNGLACTIVETEXTUREARBPROC glActiveTextureARB = nullptr;
PFNGLCLIENTACTIVETEXTUREARBPROC glClientActiveTextureARB = nullptr;
} // namespace ext

namespace {
std::vector<std::string> extensions;
GLUquadric* quadric = nullptr;
} // namespace

void InitRenderState() {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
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
    // The aspect is written to the camera before its projection is loaded, replacing the class's
    // default of 1.5.
    Viewport& camera = screen.camera;
    camera.aspect = double(4.0f / 3.0f);
    glLoadIdentity();
    gluPerspective(camera.fovy, camera.aspect, camera.zNear, camera.zFar);
    glEnable(GL_LINE_SMOOTH);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glPointSize(1.0f);
    glEnable(GL_POINT_SMOOTH);
}

// Null or empty text leaves an empty list. "A B " gives A and B, while two spaces in a row give an
// empty name between them.
void SetExtensionString(const char* text) {
    extensions.clear();
    if (!text || !*text) return;
    const char* start = text;
    for (const char* p = text;; ++p) {
        if (*p == ' ' || *p == 0) {
            // A trailing space ends the last name; it does not start an empty one.
            if (*p == 0 && p == start && p != text && p[-1] == ' ') break;
            extensions.emplace_back(start, size_t(p - start));
            if (*p == 0) break;
            start = p + 1;
        }
    }
}

void ReadExtensions() {
    SetExtensionString(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
}

// OpenGL 1.3 made the multitexture calls core under names without the
// suffix; drivers that dropped the ARB names still have those.
static bool HasCoreMultitexture() {
    // "1.3.0" reads as 1 and 3 and passes, "1.2" fails, and text without two numbers counts as no.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (!version || std::sscanf(version, "%d.%d", &major, &minor) != 2) return false;
    return major > 1 || (major == 1 && minor >= 3);
}

void LoadExtensions() {
    ext::glActiveTextureARB = nullptr;
    ext::glClientActiveTextureARB = nullptr;
    if (HasExtension("GL_ARB_multitexture")) {
        ext::glActiveTextureARB =
            reinterpret_cast<PFNGLACTIVETEXTUREARBPROC>(GetGLProcAddress("glActiveTextureARB"));
        ext::glClientActiveTextureARB = reinterpret_cast<PFNGLCLIENTACTIVETEXTUREARBPROC>(
            GetGLProcAddress("glClientActiveTextureARB"));
    }
    // Both pointers are fetched again even if one was found, so the pair never mixes the two sets
    // of names.
    if ((!ext::glActiveTextureARB || !ext::glClientActiveTextureARB) && HasCoreMultitexture()) {
        ext::glActiveTextureARB =
            reinterpret_cast<PFNGLACTIVETEXTUREARBPROC>(GetGLProcAddress("glActiveTexture"));
        ext::glClientActiveTextureARB = reinterpret_cast<PFNGLCLIENTACTIVETEXTUREARBPROC>(
            GetGLProcAddress("glClientActiveTexture"));
    }
    // Half a pair is no use: callers test one pointer and call both.
    if (!ext::glActiveTextureARB || !ext::glClientActiveTextureARB) {
        ext::glActiveTextureARB = nullptr;
        ext::glClientActiveTextureARB = nullptr;
    }
}

bool HasExtension(const char* name) {
    for (const std::string& extension : extensions)
        if (extension == name) return true;
    return false;
}

void CreateSharedQuadric() {
    // A second call keeps the quadric; if creation failed it stays null and DrawSphere draws
    // nothing.
    if (!quadric) quadric = gluNewQuadric();
}

void DrawShadedRect(float shade, float x1, float y1, float x2, float y2) {
    Begin2D();
    // Saves the enable switches alone; the blend function and colour set below are outside this
    // push.
    glPushAttrib(GL_ENABLE_BIT);
    glEnable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    GLenum dropped = 0;
    if (currentTextureTarget != 0) {
        dropped = GLenum(currentTextureTarget);
        glDisable(dropped);
        currentTextureTarget = 0;
    }
    // The black is blended at 1.5 times the shade: -0.4 gives alpha 0.6 and leaves 40 percent of
    // the picture, and from about -0.67 down it is fully black.
    if (shade < 0.0f) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glColor4f(0.0f, 0.0f, 0.0f, -shade * 1.5f);
    } else {
        // Adds half the shade to each channel, so 0.5 brightens by 0.25.
        glBlendFunc(GL_ONE, GL_ONE);
        glColor4f(shade / 2, shade / 2, shade / 2, shade / 2);
    }
    glBegin(GL_QUADS);
    // Corners are cut to whole pixels: 10.9 becomes 10.
    glVertex2i(int(x1), int(y1));
    glVertex2i(int(x2), int(y1));
    glVertex2i(int(x2), int(y2));
    glVertex2i(int(x1), int(y2));
    glEnd();
    glPopAttrib();
    End2D();
    // The pops switch a dropped cube map back on, unseen by the cache, where
    // it would outrank every 2D texture bound after this. Leave the start-up
    // target on instead, as it is when 2D was the one dropped.
    if (dropped != 0 && dropped != GL_TEXTURE_2D) {
        glDisable(dropped);
        glEnable(GL_TEXTURE_2D);
    }
}

void DrawSphere(float radius, int slices, int stacks) {
    if (!quadric) return;
    gluQuadricDrawStyle(quadric, GLU_FILL);
    gluQuadricNormals(quadric, GLU_SMOOTH);
    gluQuadricTexture(quadric, GL_TRUE);
    gluSphere(quadric, radius, slices, stacks);
}
