// The screen, its camera and the shared render state, drawn for real.
#include "math/frame_time.h"
#include "media/draw_2d.h"
#include "media/extensions.h"
#include "media/image.h"
#include "media/screen.h"
#include "media/texture.h"
#include "media/texture_targets.h"
#include "platform/error_box.h"
#include "support/gl_context.h"

#include <cmath>

namespace {

// Fills the picture with one grey level, drawn as a 2D quad.
void FillGrey(float level) {
    // The clear writes the level straight into the colour buffer, so lighting, textures and the
    // current colour have no part in the starting grey. Depth is cleared with it, so nothing drawn
    // earlier can hide what follows.
    glClearColor(level, level, level, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The clear colour is context state and outlives this call, so it goes back to opaque black
    // for the clears that come later.
    glClearColor(0, 0, 0, 1);
}

} // namespace

using ScreenTest = GLTest;

TEST_F(ScreenTest, FadeDarkensOrBrightensTheWholePicture) {
    struct Case {
        float fade;
        int expected; // from a grey of 128
    };
    // -0.5 is black at alpha 0.75; 0.5 adds a quarter to every channel.
    const Case cases[] = {{0.0f, 128}, {-0.5f, 32}, {0.5f, 192}, {-1.0f, 0}};
    for (const Case& c : cases) {
        // Shading blends with what is already there, so each case needs a fresh grey. Without the
        // refill, the 0.5 case would start from the 32 left by -0.5 and end near 96 instead of
        // 192.
        FillGrey(128 / 255.0f);
        DrawShadedRect(c.fade, 0, 0, 640, 480); // the fade draws exactly this
        auto corner = Pixel(0, 0);
        auto middle = Pixel(320, 240);
        // Black at alpha 0.75 leaves a quarter of 128, which is 32; adding a quarter of 255 gives
        // 191.75. The tolerance of 1 covers that rounding.
        EXPECT_NEAR(corner[0], c.expected, 1) << c.fade;
        EXPECT_NEAR(middle[1], c.expected, 1) << c.fade;
    }
}

TEST_F(ScreenTest, FrameRenderDrawsTheFadeOverlayOnlyWhenSet) {
    SetSpeedmod(1.0);
    screen.fade = 0.0f;
    screen.Render();
    EXPECT_EQ(Pixel(10, 10)[0], 0);
    screen.fade = 0.5f;
    screen.Render();
    // The overlay adds a quarter of 255, about 64, to the black that the first Render showed at
    // this pixel.
    EXPECT_NEAR(Pixel(10, 10)[0], 64, 1);
    screen.fade = 0.0f;
}

TEST_F(ScreenTest, ShadeZeroChangesNoPixelButDropsTheTextureTarget) {
    FillGrey(100 / 255.0f);
    // The target has to be set beforehand, or the 0 expected at the end would prove nothing about
    // the shaded rect.
    ASSERT_EQ(currentTextureTarget, GL_TEXTURE_2D);
    DrawShadedRect(0.0f, 20, 100, 320, 460);
    // This pixel lies inside the rect, so 100 means the blend left the grey alone, not that the
    // rect missed it.
    EXPECT_EQ(Pixel(100, 200)[0], 100);
    // With the target at 0, code that draws textured after a shaded rect has to bind its texture
    // again first.
    EXPECT_EQ(currentTextureTarget, 0);
}

TEST_F(ScreenTest, AfterAShadedRectTheNextTexturesStillShow) {
    // A panel is shaded over whatever was bound last (the sky leaves its cube
    // map), the text console binds its 2D texture inside a 2D bracket, and
    // the next frame draws with a 2D texture: that texture must show.
    CImage red, green;
    ASSERT_TRUE(red.Allocate(4, 4, 3));
    ASSERT_TRUE(green.Allocate(4, 4, 3));
    red.UpdateFormat();
    green.UpdateFormat();
    // Channels are interleaved, so i % 3 picks the channel: bytes 0, 3, 6 and so on are red, and
    // 1, 4, 7 and so on are green.
    for (int i = 0; i < red.GetSize(); ++i) {
        red.GetData()[i] = i % 3 == 0 ? 255 : 0;
        green.GetData()[i] = i % 3 == 1 ? 255 : 0;
    }
    Texture* flat = CreateTexture(red, GL_NEAREST, GL_NEAREST);
    Texture* cube = AllocateTexture();
    // The cube map is green and the flat texture red, so a cube map that stays in effect shows up
    // as the wrong colour in the final pixel.
    const CImage faces[6] = {green, green, green, green, green, green};
    ASSERT_TRUE(cube->UploadCubeMap(faces, GL_NEAREST, GL_NEAREST));

    Texture* const boundBefore[] = {cube, flat};
    for (Texture* before : boundBefore) {
        before->Bind();
        FillGrey(0.0f);
        DrawShadedRect(-0.3f, 20, 100, 320, 460);
        EXPECT_EQ(currentTextureTarget, 0);
        Begin2D();
        // This bind falls between the saving and the restoring of the enables, so End2D may take
        // back a texture enable made here. The bind after the bracket must work all the same.
        flat->Bind();
        End2D();

        flat->Bind();
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
        Begin2D();
        // GL_REPLACE ignores the vertex colour while a texture is in effect. The quad is therefore
        // red with the right texture, green with the cube map and blue with no texture at all.
        glColor4f(0, 0, 1, 1);
        glBegin(GL_QUADS);
        glTexCoord2f(0, 0);
        glVertex2i(0, 0);
        glTexCoord2f(1, 0);
        glVertex2i(64, 0);
        glTexCoord2f(1, 1);
        glVertex2i(64, 64);
        glTexCoord2f(0, 1);
        glVertex2i(0, 64);
        glEnd();
        End2D();
        // The colour and the texture environment persist in the context, so both are put back
        // before the second round and its shading.
        glColor4f(1, 1, 1, 1);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        auto pixel = Pixel(32, 32);
        EXPECT_EQ(pixel[0], 255) << (before == cube ? "cube map" : "2D");
        EXPECT_EQ(pixel[1], 0) << (before == cube ? "cube map" : "2D");
        EXPECT_EQ(pixel[2], 0) << (before == cube ? "cube map" : "2D");
    }
}

TEST_F(ScreenTest, PulseStartsAtHalfAndJumpsBackAfterAFullTurn) {
    screen.ResetPulse();
    EXPECT_EQ(screen.pulse, 0.0f);
    SetSpeedmod(1.0);
    screen.Render();
    // One frame at speedmod 1 moves the phase by 0.05, so the pulse is (sin 0.05 + 1) / 2, about
    // 0.525. The 0 set by ResetPulse is only the value before the first frame.
    EXPECT_NEAR(screen.pulse, (std::sin(0.05) + 1) / 2, 1e-6);
    // 2 pi / 0.05 is about 126 frames; the phase then restarts at -4 pi.
    for (int i = 0; i < 124; ++i) screen.Render();
    // The first Render and these 124 make 125 frames: the phase is 6.25, just short of 2 pi
    // (6.283), and the pulse about 0.483. The wider tolerance leaves room for rounding summed over
    // the steps.
    EXPECT_NEAR(screen.pulse, (std::sin(125 * 0.05) + 1) / 2, 1e-4);
    screen.Render();
    // Frame 126 would reach 6.30, past 2 pi, so the phase becomes -4 pi. The sine there is 0 and
    // the pulse is 0.5.
    EXPECT_NEAR(screen.pulse, (std::sin(-12.566371) + 1) / 2, 1e-4);
}

TEST_F(ScreenTest, ResizeTreatsZeroHeightAsOne) {
    screen.Resize(800, 0);
    EXPECT_EQ(screen.width, 800);
    EXPECT_EQ(screen.height, 1);
    // The height divides the width to give the aspect, so a height of 1 gives 800 / 1 where 0
    // would have no usable result.
    EXPECT_DOUBLE_EQ(screen.camera.aspect, 800.0);
    screen.Resize(640, 480);
    EXPECT_DOUBLE_EQ(screen.camera.aspect, 640.0 / 480.0);
}

TEST_F(ScreenTest, Begin2DAndEnd2DRestoreMatricesEnablesAndDepthWrites) {
    GLfloat projectionBefore[16], modelviewBefore[16], after[16];
    glMatrixMode(GL_MODELVIEW);
    // The translation makes the modelview differ from the identity, so an End2D that merely loaded
    // the identity would fail the comparison below.
    glTranslatef(1, 2, 3);
    glGetFloatv(GL_PROJECTION_MATRIX, projectionBefore);
    glGetFloatv(GL_MODELVIEW_MATRIX, modelviewBefore);

    Begin2D();
    GLboolean depthMask;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_FALSE(depthMask);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    End2D();

    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EXPECT_TRUE(depthMask);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    GLint mode;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    // The matrix mode must come back as well, or the caller's next transform would land on the
    // projection matrix.
    EXPECT_EQ(mode, GL_MODELVIEW);
    glGetFloatv(GL_MODELVIEW_MATRIX, after);
    // Exact equality is intended: a saved and restored matrix is bit for bit the same, while one
    // undone by an inverse transform could be slightly off.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], modelviewBefore[i]);
    glGetFloatv(GL_PROJECTION_MATRIX, after);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], projectionBefore[i]);
}

TEST_F(ScreenTest, StartUpStateIsWhatTheGameRelyOn) {
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_POINT_SMOOTH));
    EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
    GLint depthFunc;
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    EXPECT_EQ(depthFunc, GL_LEQUAL);
    GLfloat ambient[4];
    glGetLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    EXPECT_FLOAT_EQ(ambient[3], 0.5f);
    // This is 4/3 rounded to a float and widened to double. It differs from 640.0 / 480.0 in the
    // eighth decimal, so the start-up aspect is not the value that Resize computes.
    EXPECT_DOUBLE_EQ(screen.camera.aspect, 1.3333333730697632);
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    EXPECT_GE(depthBits, 16);
}

TEST_F(ScreenTest, OrbitalCameraEyeAndUnprojectAgree) {
    OrbitalCamera& camera = screen.camera;
    camera.target = {0, 25, 0};
    camera.distance = 100;
    camera.pitch = 90;
    camera.yaw = 0;
    Vector3 eye;
    camera.GetEye(eye);
    EXPECT_NEAR(eye.x, 0, 1e-3);
    // At pitch 90 the eye is straight above the target: its height of 25 plus the distance of 100.
    EXPECT_NEAR(eye.y, 125, 1e-3);
    EXPECT_NEAR(eye.z, 0, 1e-3);

    // Looking straight down at a floor quad at y = 0: the middle pixel unprojects onto it.
    camera.pitch = 60;
    // A slanted view gives the view direction x and z parts, so the comparison at the end tests
    // all three axes.
    camera.yaw = 30;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    camera.Apply();
    glBegin(GL_QUADS);
    glVertex3f(-500, 0, 500);
    glVertex3f(500, 0, 500);
    glVertex3f(500, 0, -500);
    glVertex3f(-500, 0, -500);
    glEnd();
    double wx, wy, wz;
    UnprojectPixel(320, 240, wx, wy, wz);
    EXPECT_NEAR(wy, 0.0, 0.5);
    Vector3 direction;
    camera.GetViewDirection(direction);
    camera.GetEye(eye);
    // The point lies along the view direction from the eye.
    double t = (wy - eye.y) / direction.y;
    // t is the distance factor at which the ray from the eye reaches the unprojected height, so x
    // and z at that t must match too. The half unit allows for the limited precision of the depth
    // buffer.
    EXPECT_NEAR(eye.x + t * direction.x, wx, 0.5);
    EXPECT_NEAR(eye.z + t * direction.z, wz, 0.5);
}

TEST(Extensions, WholeNamesWithOrWithoutTheFinalSpace) {
    SetExtensionString("GL_ARB_multitexture GL_EXT_texture_cube_map ");
    EXPECT_TRUE(HasExtension("GL_ARB_multitexture"));
    EXPECT_TRUE(HasExtension("GL_EXT_texture_cube_map"));
    EXPECT_FALSE(HasExtension("GL_ARB_multi"));
    // The space that ends the list does not start another, empty name, so the empty name is found
    // only where two spaces meet.
    EXPECT_FALSE(HasExtension(""));
    SetExtensionString("GL_ARB_multitexture GL_EXT_texture_cube_map");
    EXPECT_TRUE(HasExtension("GL_EXT_texture_cube_map"));
    EXPECT_FALSE(HasExtension(""));
    SetExtensionString("A  B"); // an empty name between two spaces
    EXPECT_TRUE(HasExtension(""));
    SetExtensionString("");
    EXPECT_FALSE(HasExtension("A"));
}

TEST(ErrorBox, CutsLongTextsAt999Characters) {
    std::string longText(1500, 'x');
    ::testing::internal::CaptureStderr();
    ErrorBox("%s", longText.c_str());
    ErrorBox("No ARB_multitexture");
    std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find(std::string(999, 'x') + "\n"), std::string::npos);
    // Together with the check above, this pins the cut at exactly 999: that many characters reach
    // the newline, and no longer run appears.
    EXPECT_EQ(logged.find(std::string(1000, 'x')), std::string::npos);
    EXPECT_NE(logged.find("No ARB_multitexture\n"), std::string::npos);
}

TEST(Viewport, BareViewportRotationsOnlyComplain) {
    Viewport bare;
    ::testing::internal::CaptureStderr();
    bare.ApplyRotation();
    bare.ApplyInverseRotation();
    std::string logged = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(logged.find("This should not be called\n"), std::string::npos);
    EXPECT_NE(logged.find("invRotmat doesn't exist\n"), std::string::npos);
    Vector3 eye = {1, 2, 3};
    bare.GetEye(eye);
    // GetEye on a bare Viewport leaves the caller's y as it was, so the vector must hold a
    // sensible value before the call.
    EXPECT_EQ(eye.y, 2.0f);
}
