// The sky box's two forms: what each loads, what it shows where, and the
// state it leaves behind.
#include "media/extensions.h"
#include "media/screen.h"
#include "media/texture.h"
#include "media/texture_targets.h"
#include "platform/gl.h"
#include "platform/window.h"
#include "support/bmp_fixture.h"
#include "support/gl_context.h"
#include "support/harness_run.h"
#include "world/skybox.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Picture i is filled with colour i, so one pixel read back tells which face was drawn. No two
// colours are alike, and each has a channel at 255, so none can pass for the black of an empty
// picture.
const uint8_t kFaceColours[6][3] = {
    {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {255, 0, 255}, {0, 255, 255},
};

// Runs each test inside a scratch folder holding sky0.bmp to sky5.bmp, because the tests load by
// relative names such as "sky*.bmp".
class SkyboxTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        // Taken before any chdir: the working directory belongs to the whole process, and TearDown
        // needs this absolute path to get back from wherever the test ended.
        ASSERT_NE(getcwd(home, sizeof home), nullptr);
        const std::string folder = ScratchPath("sky");
        // The result goes unchecked because the folder may already exist; a real failure shows up
        // when the pictures are written below.
        mkdir(folder.c_str(), 0755);
        for (int i = 0; i < 6; ++i) {
            const uint8_t* c = kFaceColours[i];
            ASSERT_TRUE(WriteUniformBmp(folder + "/sky" + std::to_string(i) + ".bmp", 8, 8, 3, c[0],
                                        c[1], c[2]));
        }
        ASSERT_EQ(chdir(folder.c_str()), 0);
        // Look poses this same camera, so code that goes through currentView sees the pose set
        // there.
        currentView = &screen.camera;
    }
    void TearDown() override {
        ASSERT_EQ(chdir(home), 0);
        GLTest::TearDown();
    }

    // The box's colour straight ahead after drawing it for this camera.
    std::array<uint8_t, 4> Look(Skybox& sky, float pitch, float yaw, Vector3 target) {
        screen.camera.pitch = pitch;
        screen.camera.yaw = yaw;
        screen.camera.target = target;
        // Both buffers are cleared so that the pixel returned comes from this Render alone and not
        // from an earlier Look.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glLoadIdentity();
        screen.camera.Apply();
        sky.Render();
        return Pixel(kPictureWidth / 2, kPictureHeight / 2);
    }

    char home[4096];
};

// Compares red, green and blue within 2 steps of 255, which leaves room for rounding in drawing;
// alpha is not looked at.
void ExpectColour(const std::array<uint8_t, 4>& pixel, int face) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(pixel[c], kFaceColours[face][c], 2) << "channel " << c;
}

// These are fixed values, not those found before Render. currentTextureTarget is the program's own
// record of the target, so it is checked beside GL's flags: the two have to agree.
void ExpectStateAfterRender() {
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_CUBE_MAP));
    EXPECT_EQ(currentTextureTarget, GL_TEXTURE_2D);
    // This and the two locals below start at values the checks refuse, so a query that writes
    // nothing fails the test.
    GLint cull = 0;
    glGetIntegerv(GL_CULL_FACE_MODE, &cull);
    EXPECT_EQ(cull, GL_BACK);
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_TRUE(depthWrites);
    GLfloat range[2] = {-1.0f, -1.0f};
    glGetFloatv(GL_DEPTH_RANGE, range);
    EXPECT_EQ(range[0], 0.0f);
    EXPECT_EQ(range[1], 1.0f);
}

// A grey square of 40 units around the origin in the plane z = 0, untextured
// and unlit.
void DrawNearSquare() {
    ScopedAttribs attribs(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    SwitchTextureTarget(0);
    // Half of 255 is 127.5, which may read back as 127 or 128; the order test therefore accepts
    // 128 give or take 1.
    glColor3f(0.5f, 0.5f, 0.5f);
    // The corners run counter-clockwise as seen from +z, which is GL's default front side, so
    // back-face culling keeps the square for a camera there.
    glBegin(GL_QUADS);
    glVertex3f(-20.0f, -20.0f, 0.0f);
    glVertex3f(20.0f, -20.0f, 0.0f);
    glVertex3f(20.0f, 20.0f, 0.0f);
    glVertex3f(-20.0f, 20.0f, 0.0f);
    glEnd();
    // The current colour is not part of GL_ENABLE_BIT, so it is set back to white by hand.
    glColor3f(1.0f, 1.0f, 1.0f);
}

} // namespace

// The cube map extension alone must not select the cube form. The faces are read back from GL, so
// the check covers the upload as well as the file reading.
TEST_F(SkyboxTest, FallbackReadsSkyZeroToFiveAsClampedFaces) {
    SetExtensionString("GL_ARB_multitexture GL_EXT_texture_cube_map"); // no reflection texgen
    Skybox sky;
    sky.Load("sky*.bmp");
    EXPECT_FALSE(sky.usesCubeMap);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(sky.faces[i], nullptr);
        ASSERT_TRUE(sky.faces[i]->inUse);
        glBindTexture(GL_TEXTURE_2D, sky.faces[i]->name);
        // glGetTexImage writes the whole level without knowing the buffer's size, so this must
        // match the 8 by 8 pictures from SetUp: 192 bytes.
        uint8_t texel[8 * 8 * 3];
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texel);
        // The first texel is enough because each picture is uniform.
        for (int c = 0; c < 3; ++c) EXPECT_EQ(texel[c], kFaceColours[i][c]);
        GLint wrap = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
        // Clamping keeps filtering at a face's border from mixing in the opposite edge. Uniform
        // pictures would not show that, so the mode is queried directly.
        EXPECT_EQ(wrap, GL_CLAMP_TO_EDGE);
    }
}

TEST_F(SkyboxTest, CubeFormNeedsBothExtensions) {
    SetExtensionString("GL_EXT_texture_cube_map GL_NV_texgen_reflection");
    Skybox sky;
    sky.Load("sky*.bmp");
    EXPECT_TRUE(sky.usesCubeMap);
    ASSERT_NE(sky.cubeMap, nullptr);
    EXPECT_TRUE(sky.cubeMap->inUse);
    EXPECT_EQ(sky.cubeMap->target, GL_TEXTURE_CUBE_MAP);
    // In the cube form the single faces stay null.
    EXPECT_EQ(sky.faces[0], nullptr);
}

TEST_F(SkyboxTest, BothFormsShowTheSameFacesWhereverTheEyeIs) {
    const char* forms[] = {"GL_EXT_texture_cube_map GL_NV_texgen_reflection",
                           "GL_ARB_multitexture"};
    for (const char* form : forms) {
        SCOPED_TRACE(form);
        // Set before the box is made and loaded, since the form depends on the extensions listed
        // then.
        SetExtensionString(form);
        Skybox sky;
        sky.Load("sky*.bmp");
        // Looking along -z shows picture 4 (+Z), down picture 2 (+Y), along
        // +x picture 1 (-X): the box sends the opposite direction to the
        // cube map.
        ExpectColour(Look(sky, 0.0f, 0.0f, {0, 0, 0}), 4);
        ExpectColour(Look(sky, 90.0f, 0.0f, {0, 0, 0}), 2);
        ExpectColour(Look(sky, 0.0f, 90.0f, {0, 0, 0}), 1);
        // Only the target moves, far from the origin, with the same angles: the same face must
        // show, so the camera's position must not shift the box.
        ExpectColour(Look(sky, 0.0f, 0.0f, {900.0f, 400.0f, -3000.0f}), 4);
        // Whatever was enabled before, the same state comes out.
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        sky.Render();
        ExpectStateAfterRender();
    }
}

TEST_F(SkyboxTest, PatternWithoutStarLoadsNothingAndDrawsNothing) {
    SetExtensionString("GL_ARB_multitexture");
    Skybox sky;
    sky.Load("sky.bmp");
    EXPECT_FALSE(sky.usesCubeMap);
    for (Texture* face : sky.faces) EXPECT_EQ(face, nullptr);
    const auto pixel = Look(sky, 0.0f, 0.0f, {0, 0, 0});
    EXPECT_EQ(pixel[0] + pixel[1] + pixel[2], 0); // the clear colour
    // The state must come out the same even when there was no face to draw.
    ExpectStateAfterRender();
}

TEST_F(SkyboxTest, StartUpLoadClimbsBackOnlyAsFarAsItWent) {
    SetExtensionString("GL_ARB_multitexture");
    const std::string root = ScratchPath("data");
    mkdir(root.c_str(), 0755);
    mkdir((root + "/textures").c_str(), 0755);
    ASSERT_EQ(chdir(root.c_str()), 0);
    char before[4096], after[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    // The global box may hold faces from an earlier load, which would spoil the null check below.
    skybox = Skybox();
    LoadGameSkybox(); // "textures" but no "sky" inside it
    ASSERT_NE(getcwd(after, sizeof after), nullptr);
    // Only the step into "textures" could succeed; climbing two levels would end above root.
    EXPECT_STREQ(after, before);
    EXPECT_EQ(skybox.faces[0], nullptr);

    // With the pictures in place they load, and the walk ends where it began.
    ASSERT_EQ(rename(ScratchPath("sky").c_str(), (root + "/textures/sky").c_str()), 0);
    LoadGameSkybox();
    ASSERT_NE(getcwd(after, sizeof after), nullptr);
    EXPECT_STREQ(after, before);
    ASSERT_NE(skybox.faces[5], nullptr);
    EXPECT_TRUE(skybox.faces[5]->inUse);
}

// The sky lies behind everything: drawn before a square or after it, the
// picture is the same, and the square's depth is all the depth buffer holds.
TEST_F(SkyboxTest, TheSkyShowsOnlyWhereNothingIsDrawnInEitherOrder) {
    Skybox sky;
    sky.Load("sky*.bmp");
    // No extension string is set here, so either form will do; this only rules out an empty box.
    ASSERT_TRUE(sky.usesCubeMap || sky.faces[0]);
    // First index: whether the sky was drawn first. Second: 0 for the centre, on the square, and 1
    // for a corner the square leaves free.
    std::array<uint8_t, 4> pictures[2][2];
    for (int skyFirst = 0; skyFirst < 2; ++skyFirst) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // Looking at the square from 100 units down the z axis.
        screen.camera.pitch = 0.0f;
        screen.camera.yaw = 0.0f;
        screen.camera.target = {0.0f, 0.0f, 0.0f};
        glLoadIdentity();
        screen.camera.Apply();
        if (skyFirst) sky.Render();
        DrawNearSquare();
        // Drawn second, the sky must lose against the square's depth yet still show where the
        // depth is the cleared 1.
        if (!skyFirst) sky.Render();
        ExpectStateAfterRender();
        pictures[skyFirst][0] = Pixel(kPictureWidth / 2, kPictureHeight / 2);
        pictures[skyFirst][1] = Pixel(10, 10);
        float depth = 0.0f;
        glReadPixels(10, 10, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        EXPECT_EQ(depth, 1.0f) << "the sky writes no depth";
    }
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(pictures[0][0][c], pictures[1][0][c]);
        EXPECT_EQ(pictures[0][1][c], pictures[1][1][c]);
        EXPECT_NEAR(pictures[0][0][c], 128, 1) << "the square covers the sky";
    }
    // Every face colour adds up to at least 255 and the clear colour to 0, so 200 separates them
    // whichever face shows.
    EXPECT_GT(pictures[0][1][0] + pictures[0][1][1] + pictures[0][1][2], 200)
        << "the sky fills the rest";
}
