/*
 * Brings up platform, hidden window and renderer around each drawing test, and offers fixed views
 * and a pixel read-back.
 */
#include "support/gl_context.h"

#include "app/lifetimes.h"
#include "platform/gl.h"
#include "platform/message_box.h"
#include "platform/system.h"
#include "platform/window.h"

void GLTest::SetUp() {
    SetMessageBoxesLogOnly(true);
    ASSERT_TRUE(StartPlatform());
    WindowSettings settings;
    settings.hidden = true;
    ASSERT_EQ(OpenGameWindow(settings), WindowResult::Ok) << "no GL context (is DISPLAY set?)";
    // The renderer starts after the window because its GL calls need the window's context.
    StartRenderer();
    glViewport(0, 0, kPictureWidth, kPictureHeight);
}

void GLTest::TearDown() {
    // TearDown also runs after a SetUp that failed, when there may be no window and so no renderer
    // to stop.
    if (GameWindowOpen()) StopRenderer();
    CloseGameWindow();
    StopPlatform();
}

void GLTest::UseDeviceCoordinates() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    const GLfloat towardViewer[] = {0.0f, 0.0f, 1.0f, 0.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, towardViewer);
}

void GLTest::LookAtModelFront() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(40.0, 4.0 / 3.0, 1.0, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(0.0, 3.0, 20.0, 0.0, 3.0, 0.0, 0.0, 1.0, 0.0);
    const GLfloat towardViewer[] = {0.0f, 0.3f, 1.0f, 0.0f};
    // GL transforms a light's position by the current model-view matrix, so this must follow
    // gluLookAt; w = 0 makes it a direction.
    glLightfv(GL_LIGHT0, GL_POSITION, towardViewer);
}

std::array<uint8_t, 4> GLTest::Pixel(int x, int y) {
    std::array<uint8_t, 4> rgba{};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}
