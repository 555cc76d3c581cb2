// The mouse object: cursor visibility against the system pointer's count,
// the per-frame update and the drawn cursor.
#include "media/mouse.h"

#include "harness/scripted_events.h"
#include "media/texture.h"
#include "platform/events.h"
#include "platform/gl.h"
#include "platform/window.h"
#include "support/bmp_fixture.h"
#include "support/gl_context.h"
#include "support/harness_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// A 32 x 32 24-bit cursor picture: white on the left half, black on the right.
std::string WriteCursor() {
    std::string path = ScratchPath("cursor.bmp");
    WriteBmp(path, 32, 32, 3, [](int x, int, int) { return uint8_t(x < 16 ? 255 : 0); });
    return path;
}

int SystemCursorCount() {
    ShowSystemCursor(true);
    return ShowSystemCursor(false);
}
} // namespace

TEST(Mouse, ShowAndHideTouchTheSystemPointerOnlyWithoutTheTexturedCursor) {
    CMouse mouse;
    int start = SystemCursorCount();
    mouse.Hide();
    EXPECT_EQ(SystemCursorCount(), start - 1);
    EXPECT_EQ(mouse.visible, 0);
    mouse.Show();
    EXPECT_EQ(SystemCursorCount(), start);
    EXPECT_EQ(mouse.visible, 1);

    mouse.SetCustomCursor(1); // the textured cursor replaces the pointer once
    EXPECT_EQ(SystemCursorCount(), start - 1);
    mouse.Hide();
    mouse.Show();
    mouse.Hide();
    EXPECT_EQ(SystemCursorCount(), start - 1);
    EXPECT_EQ(mouse.visible, 0);
    mouse.SetCustomCursor(0); // and gives it back
    EXPECT_EQ(SystemCursorCount(), start);
}

TEST(Mouse, UpdateClearsTheOneFrameFlagsAndReadsTheCursorFromTheBottom) {
    UseScriptedEvents();
    ASSERT_TRUE(ScheduleEvent(0, {EventKind::MouseMove, 0, 0, 100, 50}));
    Event event;
    while (TakeEvent(event)) {
    }
    CMouse mouse;
    mouse.buttons[kMouseRight] = {1, 1, 1};
    mouse.wheel = -1;
    mouse.Update();
    EXPECT_EQ(mouse.x, 100);
    EXPECT_EQ(mouse.y, 429);
    EXPECT_EQ(mouse.buttons[kMouseRight].held, 1);
    EXPECT_EQ(mouse.buttons[kMouseRight].pressed, 0);
    EXPECT_EQ(mouse.buttons[kMouseRight].released, 0);
    EXPECT_EQ(mouse.wheel, 0);
}

class MouseDrawTest : public GLTest {};

TEST_F(MouseDrawTest, CursorIsDrawnOnlyWhileVisible) {
    CMouse mouse;
    mouse.x = 200;
    mouse.y = 100;
    mouse.customCursor = 1;
    mouse.Draw();
    EXPECT_EQ(Pixel(200, 100)[0], 0);

    mouse.visible = 1;
    mouse.Draw();
    // Without a picture the cursor is a white 32 x 32 square centred on it.
    EXPECT_EQ(Pixel(200, 100)[0], 255);
    EXPECT_EQ(Pixel(184, 84)[0], 255);
    EXPECT_EQ(Pixel(215, 115)[0], 255);
    EXPECT_EQ(Pixel(183, 100)[0], 0);
    EXPECT_EQ(Pixel(200, 117)[0], 0);
}

TEST_F(MouseDrawTest, CursorPictureIsAddedOverThePicture) {
    CMouse mouse;
    ASSERT_TRUE(mouse.SetCursorTexture(WriteCursor().c_str()));
    EXPECT_EQ(mouse.customCursor, 1);
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    mouse.x = 300;
    mouse.y = 200;
    mouse.visible = 1;
    mouse.Draw();
    EXPECT_EQ(Pixel(290, 200)[0], 255);      // white covers
    EXPECT_NEAR(Pixel(310, 200)[0], 128, 1); // black lets the picture through
    EXPECT_NEAR(Pixel(330, 200)[0], 128, 1); // outside the cursor
}
