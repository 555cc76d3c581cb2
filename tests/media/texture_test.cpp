// Textures: type detection, the loaders' empty handles, uploads read back
// from GL, the enabled-target cache and the full table.
#include "media/texture.h"

#include "media/draw_2d.h"
#include "media/extensions.h"
#include "media/image.h"
#include "media/texture_targets.h"
#include "platform/message_box.h"
#include "support/bmp_fixture.h"
#include "support/gl_context.h"
#include "support/harness_run.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// Message boxes are checked through the text they leave on stderr. Only one capture can run at a
// time, so the call must not capture anything itself.
std::string Captured(const std::function<void()>& call) {
    ::testing::internal::CaptureStderr();
    call();
    return ::testing::internal::GetCapturedStderr();
}

CImage Solid(int width, int height, int channels, uint8_t value) {
    CImage image;
    image.Allocate(width, height, channels);
    // Sets each byte, so a four-channel image gets the same value as its alpha.
    std::memset(image.GetData(), value, size_t(image.GetSize()));
    image.UpdateFormat();
    return image;
}

// A 24-bit BMP of one colour, given as R, G, B.
std::string WriteColourBmp(const std::string& name, int side, const uint8_t rgb[3]) {
    std::string path = ScratchPath(name);
    WriteUniformBmp(path, side, side, 3, rgb[0], rgb[1], rgb[2]);
    return path;
}

// Asks about the texture bound to the target on the active unit. The tests call it straight after
// a load without binding, relying on the upload to leave its texture bound.
int TexParameter(GLenum target, GLenum name) {
    GLint value = 0;
    glGetTexParameteriv(target, name, &value);
    return value;
}

// GL gives width 0 for a level that was never uploaded, which is how the tests see whether mipmaps
// exist.
int LevelWidth(GLenum target, int level) {
    GLint width = 0;
    glGetTexLevelParameteriv(target, level, GL_TEXTURE_WIDTH, &width);
    return width;
}

class TextureTest : public GLTest {
protected:
};

const uint8_t kRed[3] = {255, 0, 0};

} // namespace

// The name must end in a dot and three known letters. ".bmp" alone is enough, while "bmp" and ""
// are shorter than an ending, "abmp" lacks the dot and "jpeg" has a letter too many.
TEST(TextureTypes, DetectedFromTheEndingInAnyCase) {
    struct Case {
        const char* name;
        int type;
    };
    const Case cases[] = {{"textures\\terrain.bmp", kImageBmp},
                          {"a.BMP", kImageBmp},
                          {"intro.Jpg", kImageJpeg},
                          {"sea.raw", kImageRaw},
                          {"sky.tga", kImageDetect},
                          {"bmp", kImageDetect},
                          {".bmp", kImageBmp},
                          {"picture.jpeg", kImageDetect},
                          {"abmp", kImageDetect},
                          {"", kImageDetect}};
    for (const Case& c : cases) EXPECT_EQ(DetectImageType(c.name), c.type) << c.name;
}

TEST_F(TextureTest, LoadedBmpDrawsItsColour) {
    // The type comes from the file's ending here. BMP files store blue first, so a red pixel at
    // the end also shows that the channels were put in order.
    Texture* texture = LoadTexture(WriteColourBmp("red.bmp", 4, kRed).c_str(), GL_NEAREST,
                                   GL_NEAREST, kImageDetect, false);
    ASSERT_EQ(texture->inUse, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Begin2D();
    // Lighting or a colour other than white would tint the texture, and the exact comparison below
    // would fail.
    glDisable(GL_LIGHTING);
    glColor3f(1, 1, 1);
    texture->Bind();
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(0, 0);
    glTexCoord2f(1, 0);
    glVertex2f(64, 0);
    glTexCoord2f(1, 1);
    glVertex2f(64, 64);
    glTexCoord2f(0, 1);
    glVertex2f(0, 64);
    glEnd();
    End2D();
    // The middle of the 64 x 64 quad, well away from its edges.
    auto pixel = Pixel(32, 32);
    EXPECT_EQ(pixel[0], 255);
    EXPECT_EQ(pixel[1], 0);
    EXPECT_EQ(pixel[2], 0);
}

// Every failure still hands out a record of its own, which stays empty.
TEST_F(TextureTest, FailedLoadsGiveEmptyHandles) {
    std::string bmp = WriteColourBmp("red.bmp", 4, kRed);
    struct Case {
        const char* what;
        std::function<Texture*()> load;
        const char* message; // null: no box at all
    };
    CImage wide = Solid(8, 4, 3, 50);
    // A real, readable stream, so the refusal of the JPEG case comes from its type and not from a
    // stream that failed to open.
    FILE* stream = std::fopen(bmp.c_str(), "rb");
    const Case cases[] = {
        {"unknown ending", [] { return LoadTexture("sky.tga", GL_LINEAR, GL_LINEAR, -1, false); },
         nullptr},
        {"three letters", [] { return LoadTexture("bmp", GL_LINEAR, GL_LINEAR, -1, false); },
         nullptr},
        {"missing file",
         [] { return LoadTexture("none.bmp", GL_LINEAR, GL_LINEAR, kImageBmp, false); },
         "none.bmp not found"},
        {"jpeg from a stream",
         [&] { return LoadTexture("a.jpg", GL_LINEAR, GL_LINEAR, kImageJpeg, false, stream); },
         "embedded JPG loading not yet supported"},
        {"non-square image", [&] { return CreateTexture(wide, GL_LINEAR, GL_LINEAR); }, nullptr},
        {"empty image", [] { return CreateTexture(CImage(), GL_LINEAR, GL_LINEAR); }, nullptr},
        {"expanding colour",
         [&] { return LoadTexture(bmp.c_str(), GL_LINEAR, GL_LINEAR, kImageBmp, true); },
         "Can't duplicate a multi-channel image"},
    };
    // Holds the handles handed out so far; a failed insert means that two failures shared one
    // record.
    std::set<Texture*> handles;
    for (const Case& c : cases) {
        Texture* texture = nullptr;
        std::string log = Captured([&] { texture = c.load(); });
        ASSERT_NE(texture, nullptr) << c.what;
        EXPECT_TRUE(handles.insert(texture).second) << c.what;
        // A null message demands complete silence: a name with an unknown ending or an image that
        // cannot be a texture fails without a box.
        if (c.message)
            EXPECT_NE(log.find(c.message), std::string::npos) << c.what << ": " << log;
        else
            EXPECT_EQ(log, "") << c.what;
        // Expanding a colour image only complains; the image still uploads.
        EXPECT_EQ(texture->inUse, std::strcmp(c.what, "expanding colour") == 0 ? 1 : 0) << c.what;
    }
    // The refused load leaves the stream open, so closing it remains the caller's job.
    std::fclose(stream);
}

TEST_F(TextureTest, EmbeddedBmpLoadsFromTheStream) {
    std::string bmp = WriteColourBmp("red.bmp", 2, kRed);
    FILE* stream = std::fopen(bmp.c_str(), "rb");
    // No file of this name is written here; the width of 2 checked below can only come from the
    // stream. The type is given outright, and the stream is still the caller's to close.
    Texture* texture = LoadTexture("ignored.bmp", GL_NEAREST, GL_NEAREST, kImageBmp, false, stream);
    std::fclose(stream);
    EXPECT_EQ(texture->inUse, 1);
    EXPECT_EQ(LevelWidth(GL_TEXTURE_2D, 0), 2);
}

// An 8 x 8 image has the levels 8, 4, 2 and 1, so with mipmaps level 1 is 4 wide and level 3 is 1
// wide; without them both report 0. Filters are passed with magnification first.
TEST_F(TextureTest, PlainFiltersUploadOneLevelOthersBuildMipmaps) {
    struct Case {
        int mag, min;
        bool mipmaps;
    };
    const Case cases[] = {{GL_NEAREST, GL_NEAREST, false},
                          {GL_LINEAR, GL_LINEAR, false},
                          {GL_NEAREST, GL_LINEAR, false},
                          {GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR, true},
                          {GL_LINEAR, GL_NEAREST_MIPMAP_NEAREST, true}};
    for (const Case& c : cases) {
        // Grey, RGB and RGBA each go through both ways of uploading.
        for (int channels : {1, 3, 4}) {
            CImage image = Solid(8, 8, channels, 200);
            Texture* texture = CreateTexture(image, c.mag, c.min);
            ASSERT_EQ(texture->inUse, 1);
            EXPECT_EQ(LevelWidth(GL_TEXTURE_2D, 0), 8);
            EXPECT_EQ(LevelWidth(GL_TEXTURE_2D, 1), c.mipmaps ? 4 : 0) << c.mag << " " << c.min;
            EXPECT_EQ(LevelWidth(GL_TEXTURE_2D, 3), c.mipmaps ? 1 : 0);
            EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), c.min);
            EXPECT_EQ(texture->minFilter, c.min);
        }
    }
}

// Two-pixel RGB rows are 6 bytes: uploads must not assume 4-byte rows.
TEST_F(TextureTest, SmallRgbImagesUploadTheirOwnRows) {
    CImage image = Solid(2, 2, 3, 0);
    // All twelve values differ, so a shifted row is seen. With 4-byte rows the second row would be
    // read from byte 8 instead of 6 and start with 90, not 70.
    const uint8_t rgb[12] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120};
    std::memcpy(image.GetData(), rgb, 12);
    Texture* texture = CreateTexture(image, GL_NEAREST, GL_NEAREST);
    ASSERT_EQ(texture->inUse, 1);
    uint8_t back[12] = {};
    // Reading back has the same trap: with GL's default alignment of 4 the second row would be
    // written at byte 8 and run past the end of the 12-byte buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, back);
    EXPECT_EQ(std::memcmp(back, rgb, 12), 0);
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4); // put back for everyone else
}

TEST_F(TextureTest, ZeroParametersLeaveTheirSettingAlone) {
    Texture* texture = CreateTexture(Solid(4, 4, 3, 9), GL_NEAREST, GL_NEAREST);
    // The order is wrap S, wrap T, magnification, minification, environment mode. The zeros leave
    // wrap T at GL's default of repeat and magnification as the upload set it.
    texture->SetParameters(GL_CLAMP_TO_EDGE, 0, 0, GL_LINEAR, GL_DECAL);
    // All zeros: each setting must survive, both in GL and in the texture's own record, which are
    // checked separately below.
    texture->SetParameters(0, 0, 0, 0, 0);
    EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T), GL_REPEAT);
    EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    GLint env = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    EXPECT_EQ(env, GL_DECAL);
    EXPECT_EQ(texture->wrapS, GL_CLAMP_TO_EDGE);
    EXPECT_EQ(texture->wrapT, GL_REPEAT);
    EXPECT_EQ(texture->magFilter, GL_NEAREST);
    EXPECT_EQ(texture->minFilter, GL_LINEAR);
    EXPECT_EQ(texture->envMode, GL_DECAL);
}

// Loaders pass a mipmap filter for magnification and the sky's fall-back -1:
// the texture keeps linear magnification and no GL error is left behind for
// the next reader (a screenshot, a depth read).
TEST_F(TextureTest, FiltersOpenGLWouldRefuseAreRecordedNotSent) {
    // GL keeps errors until they are read and may hold more than one, so earlier ones are drained
    // until none is left. The check at the end then speaks for this test alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    // Mipmap filters are valid only for minification; passed on for magnification, this one would
    // raise GL_INVALID_ENUM.
    Texture* texture =
        CreateTexture(Solid(4, 4, 3, 9), GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(texture->magFilter, GL_LINEAR_MIPMAP_LINEAR);
    // -1 is no filter at all. GL keeps the minification filter it had, while the record takes the
    // -1, so the two differ from here on.
    texture->SetParameters(GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, -1, -1, GL_DECAL);
    EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(texture->minFilter, -1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// The star marks where the face's digit goes, so none or two are refused with the count in the
// message. Each refusal still returns a record, which can be read without a null check and stays
// unused.
TEST_F(TextureTest, CubeMapPatternNeedsExactlyOneStar) {
    // Without the extension the cases below would fail for that reason instead of for their
    // patterns.
    ASSERT_TRUE(HasExtension("GL_EXT_texture_cube_map"));
    struct Case {
        const char* pattern;
        const char* message;
    };
    const Case cases[] = {{"sky**.bmp", "wrong number of stars 2"},
                          {"sky.bmp", "wrong number of stars 0"},
                          {"sky*.tga", "can't find filetype"}};
    for (const Case& c : cases) {
        Texture* texture = nullptr;
        std::string log =
            Captured([&] { texture = LoadCubeMap(c.pattern, GL_LINEAR, GL_LINEAR, -1, false); });
        EXPECT_NE(log.find(c.message), std::string::npos) << c.pattern << ": " << log;
        EXPECT_EQ(texture->inUse, 0);
    }
    // The list now lacks cube maps, so even a well-formed pattern is refused, with the extension
    // given as the reason.
    SetExtensionString("GL_ARB_multitexture");
    Texture* texture = nullptr;
    std::string log =
        Captured([&] { texture = LoadCubeMap("sky*.bmp", GL_LINEAR, GL_LINEAR, -1, false); });
    EXPECT_NE(log.find("extension not supported"), std::string::npos) << log;
    EXPECT_EQ(texture->inUse, 0);
}

TEST_F(TextureTest, CubeMapFacesComeFromTheDigitsZeroToFive) {
    for (int i = 0; i < 6; ++i) {
        // Each face has its own grey, 0, 10, 20 up to 50, so a face loaded into the wrong slot is
        // noticed.
        const uint8_t grey[3] = {uint8_t(10 * i), uint8_t(10 * i), uint8_t(10 * i)};
        WriteColourBmp("sky" + std::to_string(i) + ".bmp", 4, grey);
    }
    std::string pattern = ScratchPath("sky*.bmp");
    Texture* texture = LoadCubeMap(pattern.c_str(), GL_LINEAR, GL_LINEAR, -1, false);
    ASSERT_EQ(texture->inUse, 1);
    EXPECT_EQ(texture->target, GL_TEXTURE_CUBE_MAP);
    // The loader sets this itself; GL's default would be repeat.
    EXPECT_EQ(TexParameter(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    for (int i = 0; i < 6; ++i) {
        // Room for one face: 4 x 4 pixels of three bytes.
        uint8_t back[48] = {};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // GL numbers the faces consecutively from positive X, so digit i belongs to that enum plus
        // i: 0 is +X, 1 is -X, 2 is +Y.
        glGetTexImage(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i), 0, GL_RGB, GL_UNSIGNED_BYTE,
                      back);
        EXPECT_EQ(back[0], 10 * i) << "face " << i;
        EXPECT_EQ(LevelWidth(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i), 1), 0);
    }
}

TEST_F(TextureTest, CubeMapFacesMustMatchTheFirst) {
    CImage faces[6];
    for (CImage& face : faces) face = Solid(4, 4, 3, 1);
    // Holds 12 bytes where a face of the first one's size has 48, so an upload trusting the first
    // face's size would read beyond its end.
    faces[5] = Solid(2, 2, 3, 1); // would be read as 4 x 4
    Texture* texture = AllocateTexture();
    EXPECT_FALSE(texture->UploadCubeMap(faces, GL_LINEAR, GL_LINEAR));
    // The right size with one channel too many: matching width and height alone is not enough.
    faces[5] = Solid(4, 4, 4, 1);
    EXPECT_FALSE(texture->UploadCubeMap(faces, GL_LINEAR, GL_LINEAR));
    EXPECT_EQ(texture->inUse, 0);
    // The same record accepts a matching set after two refusals, so a failed upload does not use
    // it up.
    faces[5] = Solid(4, 4, 3, 1);
    EXPECT_TRUE(texture->UploadCubeMap(faces, GL_LINEAR, GL_LINEAR));
}

TEST_F(TextureTest, BindEnablesOnlyTheBoundTarget) {
    Texture* flat = CreateTexture(Solid(4, 4, 3, 1), GL_NEAREST, GL_NEAREST);
    CImage faces[6];
    for (CImage& face : faces) face = Solid(4, 4, 3, 1);
    Texture* cube = AllocateTexture();
    ASSERT_TRUE(cube->UploadCubeMap(faces, GL_LINEAR, GL_LINEAR));
    // Never given an image. Binding it must change nothing, which is why its step below expects
    // the cube map left on by the step before.
    Texture* empty = AllocateTexture();

    struct Step {
        Texture* bind;
        int target;
        bool flatOn, cubeOn;
    };
    // Covers both directions of the switch, an empty texture in between, and the same texture
    // bound twice in a row.
    const Step steps[] = {{flat, GL_TEXTURE_2D, true, false},
                          {cube, GL_TEXTURE_CUBE_MAP, false, true},
                          {empty, GL_TEXTURE_CUBE_MAP, false, true},
                          {flat, GL_TEXTURE_2D, true, false},
                          {flat, GL_TEXTURE_2D, true, false}};
    for (const Step& step : steps) {
        step.bind->Bind();
        EXPECT_EQ(currentTextureTarget, step.target);
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), step.flatOn ? GL_TRUE : GL_FALSE);
        EXPECT_EQ(glIsEnabled(GL_TEXTURE_CUBE_MAP), step.cubeOn ? GL_TRUE : GL_FALSE);
    }
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(GLuint(bound), flat->name);

    // A target disabled behind the cache's back stays off until the other
    // target has been bound in between.
    glDisable(GL_TEXTURE_2D);
    // The record still says 2D, so this bind sees no change of target and does not enable it
    // again.
    flat->Bind();
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_FALSE);
    cube->Bind();
    flat->Bind();
    EXPECT_EQ(glIsEnabled(GL_TEXTURE_2D), GL_TRUE);
}

// Past the table every call gets the same spare record: a valid handle that
// never takes an image, so it never binds. The box is shown once.
TEST_F(TextureTest, TheTableEndsInOneSpareThatNeverBinds) {
    std::set<Texture*> handles;
    Texture* spare = nullptr;
    std::string log = Captured([&] {
        // Runs for up to kTextureCount + 2 calls: the table's own records, then the spare for the
        // first time, then the spare again. That repeat fails to insert, which identifies the
        // spare and ends the loop.
        for (int i = 0; i <= kTextureCount + 1; ++i) {
            Texture* texture = AllocateTexture();
            if (!handles.insert(texture).second) {
                spare = texture;
                break;
            }
        }
        EXPECT_EQ(AllocateTexture(), spare);
        // A failing load also draws a record from the table, so once it is full it too gets the
        // spare.
        EXPECT_EQ(LoadTexture("sky.tga", GL_LINEAR, GL_LINEAR, -1, false), spare);
    });
    ASSERT_NE(spare, nullptr);
    // Every test starts with an empty table: the renderer's stop empties it.
    EXPECT_EQ(handles.size(), size_t(kTextureCount + 1));
    EXPECT_NE(log.find("Too many textures"), std::string::npos) << log;
    // The first and the last occurrence are the same, so the text appears exactly once although
    // several calls went past the end.
    EXPECT_EQ(log.find("Too many textures"), log.rfind("Too many textures"));

    CImage image = Solid(4, 4, 3, 1);
    // An image that would normally upload still yields the spare, and the direct upload below is
    // refused as well.
    Texture* last = CreateTexture(image, GL_NEAREST, GL_NEAREST);
    EXPECT_EQ(last, spare);
    EXPECT_FALSE(spare->Upload2D(image, GL_NEAREST, GL_NEAREST));
    EXPECT_EQ(spare->inUse, 0);
    // Settings given to the spare reach neither it nor the bound texture.
    GLuint own = 0;
    // Made directly in GL, outside the table, and left at GL's default wrap of repeat. Settings
    // that leaked from the spare to whatever is bound would turn it to clamp.
    glGenTextures(1, &own);
    glBindTexture(GL_TEXTURE_2D, own);
    spare->SetParameters(GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_LINEAR, GL_LINEAR, GL_DECAL);
    EXPECT_EQ(TexParameter(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(spare->wrapS, GL_REPEAT);
    GLint before = 0, after = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &before);
    // The texture bound before must still be bound afterwards; binding the spare does not even
    // unbind it.
    spare->Bind();
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &after);
    EXPECT_EQ(after, before);
}
