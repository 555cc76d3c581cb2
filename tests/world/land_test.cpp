// The terrain's marks, their placement in texels, and its two-unit drawing.
#include "media/extensions.h"
#include "media/image.h"
#include "media/screen.h"
#include "media/texture.h"
#include "media/texture_targets.h"
#include "platform/gl.h"
#include "platform/window.h"
#include "support/bmp_fixture.h"
#include "support/gl_context.h"
#include "support/harness_run.h"
#include "world/land.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A 256-texel ground of grey 100, a 512-texel light map of grey 60, a 64 x 64
// light stamp of 200 and a 64 x 64 quicksand patch of (10, 20, 30) with
// alpha 255.
class LandTest : public GLTest {
protected:
    // GLTest::SetUp has to run first, since the loads below create textures and need its GL
    // context. Light stamps go to the 512-texel light map and quicksand stamps to the 256-texel
    // ground map, so the two keep separate lists of marks. The final asserts guard the tests that
    // index stamps directly: a fatal failure here keeps the test body from running.
    void SetUp() override {
        GLTest::SetUp();
        ground = ScratchPath("basetex.bmp");
        light = ScratchPath("lightmap.bmp");
        fire = ScratchPath("fireLight64.bmp");
        sand = ScratchPath("quicksand.bmp");
        sandAlpha = ScratchPath("quicksandAlpha.bmp");
        ASSERT_TRUE(WriteUniformBmp(ground, 256, 256, 3, 100, 100, 100));
        ASSERT_TRUE(WriteUniformBmp(light, 512, 512, 3, 60, 60, 60));
        ASSERT_TRUE(WriteUniformBmp(fire, 64, 64, 3, 200, 200, 200));
        ASSERT_TRUE(WriteUniformBmp(sand, 64, 64, 3, 10, 20, 30));
        ASSERT_TRUE(WriteUniformBmp(sandAlpha, 64, 64, 1, 255));
        land.LoadGroundTexture(ground.c_str());
        land.LoadLightMap(light.c_str());
        land.LoadLightStamps(fire.c_str());
        land.LoadQuicksandStamps(sand.c_str(), sandAlpha.c_str());
        ASSERT_EQ(land.lightMap.StampCount(), 5);
        ASSERT_EQ(land.groundMap.StampCount(), 10);
    }

    // The texture's level 0 as drawn with, three bytes a texel.
    static std::vector<uint8_t> ReadBack(DynTexture& map) {
        // Marks wait in the working picture until this call, so reading without it would return
        // the texture as it was last sent.
        map.UploadChanges();
        std::vector<uint8_t> texels(size_t(map.baseImage.GetSize()));
        glBindTexture(GL_TEXTURE_2D, map.texture->name);
        // With the default alignment of 4, GL pads each row whose width x 3 is not a multiple of
        // 4, and would then write past the end of this tightly sized buffer.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
        return texels;
    }
    static uint8_t Texel(const std::vector<uint8_t>& texels, int width, int x, int y, int c = 0) {
        return texels[(size_t(y) * width + x) * 3 + c];
    }

    CLand land;
    std::string ground, light, fire, sand, sandAlpha;
};

} // namespace

// The cases fit 400 world units across each map, with the origin in the middle and t falling as z
// grows. On the 256-texel ground, z = 100 gives 128 - 64 = 64, and half the 64-texel stamp comes
// off for corner 32. x = -147 gives 33.92, cut to 33 and snapped to 32, so the corner is exactly
// 0. x = 173 gives 238, whose stamp would run past texel 255.
TEST_F(LandTest, StampsLandOnTheTexelsOfTheirWorldPoint) {
    struct Case {
        const char* what;
        bool quicksand;
        float x, z;
        int cornerX, cornerY; // -1: refused
    } cases[] = {
        {"quicksand at the island's west edge", true, -200.0f, 0.0f, -1, -1},
        {"quicksand at the centre", true, 0.0f, 0.0f, 128 - 32, 128 - 32},
        {"quicksand north: smaller t", true, 0.0f, 100.0f, 96, 64 - 32},
        {"quicksand just inside", true, -147.0f, 0.0f, 32 - 32, 96},
        {"quicksand past the east limit", true, 173.0f, 0.0f, -1, -1},
        {"light at the centre", false, 0.0f, 0.0f, 256 - 32, 256 - 32},
        {"light at the west edge", false, -200.0f, 0.0f, -1, -1},
        {"light in the south-east", false, 100.0f, -100.0f, 384 - 32, 384 - 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int slot = c.quicksand ? land.StampQuicksand(c.x, 55.0f, c.z, 0)
                                     : land.StampLight(c.x, 55.0f, c.z, 1.0f);
        if (c.quicksand) {
            // The static check must agree with what stamping really does. It is asked with height
            // 0 while the stamp used 55, as height plays no part in the answer.
            EXPECT_EQ(CLand::CanStampQuicksand(c.x, 0.0f, c.z), c.cornerX >= 0);
        }
        if (c.cornerX < 0) {
            EXPECT_EQ(slot, -1);
            continue;
        }
        ASSERT_GE(slot, 0);
        // The returned slot is the index into the pending list of the map that took the mark, and
        // the mark stores its top-left texel, not its centre.
        const ArtLight& mark = (c.quicksand ? land.groundMap : land.lightMap).pending[slot];
        EXPECT_EQ(mark.x, c.cornerX);
        EXPECT_EQ(mark.y, c.cornerY);
        land.ClearStamps();
    }
}

// The expected levels fit (1 - intensity) x 4, cut to a whole number: 0.3 gives 2.8, level 2, and
// 0.99 gives 0.04, level 0. Above 1 the result is negative and counts as level 0. At -0.3 it is
// 5.2, one past the last of the five stamps, so the mark is refused.
TEST_F(LandTest, LightIntensityPicksTheStampLevel) {
    const struct {
        float intensity;
        int level; // -1: refused
    } cases[] = {{1.0f, 0}, {0.0f, 4}, {0.3f, 2}, {0.99f, 0}, {1.5f, 0}, {-0.3f, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.intensity);
        const int slot = land.StampLight(0.0f, 0.0f, 0.0f, c.intensity);
        if (c.level < 0) {
            EXPECT_EQ(slot, -1);
        } else {
            ASSERT_GE(slot, 0);
            // A mark points at the map's own stamp instead of holding a copy, so comparing
            // addresses shows which level was picked.
            EXPECT_EQ(land.lightMap.pending[slot].stamp, &land.lightMap.stamps[c.level]);
        }
        land.ClearStamps();
    }
}

// Light stamp k keeps (5 - k) / 5 of the picture, so 200 falls in steps of 40. The bounds are
// one-sided: rounding may darken a stamp but never brighten it.
TEST_F(LandTest, StampsAreMadeAtFallingStrength) {
    // Truncation and the cleared low bit may take up to 2 off.
    const int light[5] = {200, 160, 120, 80, 40};
    for (int k = 0; k < 5; ++k) {
        EXPECT_LE(land.lightMap.stamps[k].GetData()[0], light[k]) << k;
        EXPECT_GE(land.lightMap.stamps[k].GetData()[0], light[k] - 2) << k;
    }
    // Quicksand is A, R, G, B: only the alpha fades, from 254 (low bit cleared).
    for (int k = 0; k < 10; ++k) {
        const uint8_t* argb = land.groundMap.stamps[k].GetData();
        EXPECT_NEAR(argb[0], 254 * (10 - k) / 10, 1) << k;
        EXPECT_EQ(argb[1], 10) << k;
        EXPECT_EQ(argb[3], 30) << k;
    }
    // A quicksand alpha picture of another size makes no stamps.
    CLand other;
    const std::string small = ScratchPath("smallAlpha.bmp");
    ASSERT_TRUE(WriteUniformBmp(small, 32, 32, 1, 255));
    // The colour picture is 64 x 64 and this alpha is 32 x 32, so their texels cannot be paired. A
    // new CLand is used because the fixture's already has ten stamps.
    other.LoadQuicksandStamps(sand.c_str(), small.c_str());
    EXPECT_EQ(other.groundMap.StampCount(), 0);
}

// Centres go to the nearest multiple of 4, halves upward: 129 becomes 128, 130 becomes 132. The
// whole stamp must then fit: 480 + 32 ends exactly at 512 and passes, while 484 would end at 516
// and 28 would start at -4. Stamp numbers outside 0 to 4 are refused too.
TEST_F(LandTest, AddStampSnapsToFourAndRefusesWhatItCannotPlace) {
    DynTexture& map = land.lightMap; // 512 texels, 64 x 64 stamps
    const struct {
        int x, y, stamp;
        int cornerX; // -1: refused
    } cases[] = {
        {129, 256, 0, 128 - 32}, {130, 256, 0, 132 - 32}, {131, 256, 0, 132 - 32},
        {128, 256, 4, 96},       {32, 32, 0, 0},          {28, 32, 0, -1},
        {480, 256, 0, 448},      {484, 256, 0, -1},       {256, 256, 5, -1},
        {256, 256, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " stamp " << c.stamp);
        const int before = map.pendingCount;
        const int slot = map.AddStamp(c.x, c.y, c.stamp, false);
        if (c.cornerX < 0) {
            EXPECT_EQ(slot, -1);
            EXPECT_EQ(map.pendingCount, before);
        } else {
            ASSERT_EQ(slot, before);
            EXPECT_EQ(map.pending[slot].x, c.cornerX);
        }
        // Emptying the list here keeps one case's mark from changing the slot expected in the
        // next.
        map.RestoreAll();
    }
    // Thirty-two marks between restores, then no more; a blended mark needs
    // a blended stamp.
    for (int i = 0; i < 32; ++i) ASSERT_EQ(map.AddStamp(256, 256, 0, false), i);
    EXPECT_EQ(map.AddStamp(256, 256, 0, false), -1);
    EXPECT_EQ(map.pendingCount, 32);
    // The list is emptied first so that the refusal below comes from the stamp's kind and not from
    // a full list.
    map.RestoreAll();
    EXPECT_EQ(map.pendingCount, 0);
    EXPECT_EQ(map.AddStamp(256, 256, 0, true), -1);
}

TEST_F(LandTest, MarksReachTheTextureAndRestoreGivesBackThePicture) {
    // The first mark covers texels 224 to 287 both ways; the second covers 248 to 311 across and
    // 236 to 299 down. So (230, 230) lies under the first alone, (290, 290) under the second alone
    // and (260, 260) under both.
    ASSERT_GE(land.lightMap.AddStamp(256, 256, 2, false), 0); // 60 % of 200: 120
    ASSERT_GE(land.lightMap.AddStamp(280, 268, 0, false), 0); // overlaps the first
    ASSERT_GE(land.groundMap.AddStamp(128, 128, 0, true), 0);
    std::vector<uint8_t> lit = ReadBack(land.lightMap);
    EXPECT_EQ(Texel(lit, 512, 230, 230), 180); // 60 + 120
    EXPECT_EQ(Texel(lit, 512, 290, 290), 254); // 60 + 200 saturates at 7 bits
    EXPECT_EQ(Texel(lit, 512, 260, 260), 254); // both marks
    EXPECT_EQ(Texel(lit, 512, 100, 100), 60);  // untouched
    std::vector<uint8_t> sanded = ReadBack(land.groundMap);
    // Blending weighs the stamp by its alpha of 254 and the ground by the remaining 1: (7620 +
    // 100) >> 8 = 30. Texel (20, 20) is outside the patch, which starts at 96.
    EXPECT_EQ(Texel(sanded, 256, 128, 128, 2), (30 * 254 + 100 * 1) >> 8);
    EXPECT_EQ(Texel(sanded, 256, 20, 20, 2), 100);

    land.ClearStamps();
    const CImage& base = land.lightMap.baseImage;
    std::vector<uint8_t> restored = ReadBack(land.lightMap);
    EXPECT_TRUE(std::equal(restored.begin(), restored.end(), base.GetData()));
    restored = ReadBack(land.groundMap);
    EXPECT_TRUE(std::equal(restored.begin(), restored.end(), land.groundMap.baseImage.GetData()));
    EXPECT_EQ(land.lightMap.pendingCount, 0);
}

// Between two sends the marks come and go many times, more often than the
// changed rectangles are kept apart; the texture must still end as the
// working picture, and the next send must not undo it.
TEST_F(LandTest, TextureMatchesTheMarksHoweverManyChangesWaited) {
    // Each round fills the list to its limit, so the restore at its start is what makes room.
    // Neighbouring marks are 12 texels apart but 64 wide, so they overlap heavily, and each round
    // is shifted so that its rectangles differ from the last. Five rounds queue 160 marks before
    // anything is sent.
    DynTexture& map = land.lightMap;
    struct Case {
        const char* what;
        int rounds; // of 32 marks in a row, each round restored before the next
    };
    const Case cases[] = {{"one frame's restore and marks", 2}, {"frames without a draw", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int round = 0; round < c.rounds; ++round) {
            map.RestoreAll();
            for (int i = 0; i < DynTexture::kMaxPending; ++i)
                ASSERT_GE(map.AddStamp(40 + 12 * i + 4 * round, 40 + 8 * round + 4 * (i % 3), i % 5,
                                       false),
                          0);
        }
        std::vector<uint8_t> texels = ReadBack(map);
        EXPECT_TRUE(std::equal(texels.begin(), texels.end(), map.workImage.GetData()));
        // Nothing has changed since the first read, so this send must leave the texture alone; a
        // stale rectangle still queued would show up here.
        texels = ReadBack(map);
        EXPECT_TRUE(std::equal(texels.begin(), texels.end(), map.workImage.GetData()));
    }
    map.RestoreAll();
    const std::vector<uint8_t> restored = ReadBack(map);
    EXPECT_TRUE(std::equal(restored.begin(), restored.end(), map.baseImage.GetData()));
}

TEST_F(LandTest, RefusesPicturesItCannotMark) {
    const std::string grey = ScratchPath("grey.bmp");
    const std::string wide = ScratchPath("wide.bmp");
    ASSERT_TRUE(WriteUniformBmp(grey, 64, 64, 1, 9));
    ASSERT_TRUE(WriteUniformBmp(wide, 64, 32, 3, 9));
    for (const std::string& path : {grey, wide, ScratchPath("missing.bmp")}) {
        DynTexture map;
        map.Load(path.c_str());
        EXPECT_EQ(map.texture, nullptr) << path;
        // The wide picture fails only as a map, for not being square, so the grey one takes its
        // place as the stamp picture.
        EXPECT_FALSE(map.LoadBrightnessStamps(path == wide ? grey.c_str() : path.c_str()));
        EXPECT_EQ(map.AddStamp(32, 32, 0, false), -1);
    }
}

// The 65 x 65 grid spans 64 cells of 6.25, or 400 units, which is one full repeat of the textures.
// Seen from straight above, the middle pixel falls on the island and the one near the left edge on
// the sea bed.
TEST_F(LandTest, DrawsGroundTimesLightMapOverTheSeaBed) {
    CImage flat;
    ASSERT_TRUE(flat.Allocate(65, 65, 1));
    for (int i = 0; i < 65 * 65; ++i) flat.GetData()[i] = 0;
    ASSERT_TRUE(land.heightmap.BuildFromImage(flat));
    const std::string bed = ScratchPath("seabed.bmp");
    ASSERT_TRUE(WriteUniformBmp(bed, 16, 16, 3, 0, 0, 255));
    land.LoadSeabedTexture(bed.c_str());

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    screen.camera.target = {0, 0, 0};
    screen.camera.pitch = 90.0f;
    screen.camera.yaw = 0.0f;
    screen.camera.distance = 250.0f;
    glLoadIdentity();
    screen.camera.Apply();
    glColor4f(1, 1, 1, 1);
    land.Render();
    // 100 x 60 / 255 on the island; the blue sea bed beyond it.
    auto centre = Pixel(kPictureWidth / 2, kPictureHeight / 2);
    EXPECT_NEAR(centre[0], 100 * 60 / 255, 2);
    EXPECT_NEAR(centre[2], 100 * 60 / 255, 2);
    auto corner = Pixel(10, kPictureHeight / 2);
    EXPECT_GT(corner[2], 200);
    EXPECT_LT(corner[0], 10);

    // Drawing leaves one texture unit enabled with GL_TEXTURE_2D, lighting on.
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_EQ(currentTextureTarget, GL_TEXTURE_2D);
    GLint unit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    EXPECT_EQ(unit, GL_TEXTURE0);
    // glIsEnabled answers for the active unit only, so unit 1 has to be selected to be asked. Unit
    // 0 is selected again afterwards, because later texture calls would otherwise go to the wrong
    // unit.
    ext::glActiveTextureARB(GL_TEXTURE1);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    ext::glActiveTextureARB(GL_TEXTURE0);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(LandTest, MarksShowWhereTheirWorldPointIsDrawn) {
    CImage flat;
    ASSERT_TRUE(flat.Allocate(65, 65, 1));
    for (int i = 0; i < 65 * 65; ++i) flat.GetData()[i] = 0;
    ASSERT_TRUE(land.heightmap.BuildFromImage(flat));
    screen.camera.target = {0, 0, 0};
    screen.camera.pitch = 90.0f;
    screen.camera.yaw = 0.0f;
    screen.camera.distance = 250.0f;
    // A fire in one quarter of the island; its mirror images in x, in z and
    // in both must stay dark.
    const float fireX = 80.0f, fireZ = 60.0f;
    // A 64-texel stamp on this map is 50 units wide and reaches about 25 units from the fire. The
    // mirror points are at least 120 units away, so light there can only mean a flipped axis.
    ASSERT_GE(land.StampLight(fireX, 0.0f, fireZ, 1.0f), 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    screen.camera.Apply();
    glColor4f(1, 1, 1, 1);
    land.Render();
    GLdouble model[16], projection[16];
    GLint viewport[4];
    // The matrices are read while the camera is still applied, so that gluProject turns a world
    // point into the pixel where it was just drawn. The points use y = 0 because the grid was
    // built from samples of 0.
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    const struct {
        float x, z;
        bool lit;
    } cases[] = {
        {fireX, fireZ, true},
        {-fireX, fireZ, false},
        {fireX, -fireZ, false},
        {-fireX, -fireZ, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
        GLdouble px, py, pz;
        ASSERT_TRUE(gluProject(c.x, 0.0, c.z, model, projection, viewport, &px, &py, &pz));
        const auto pixel = Pixel(int(px), int(py));
        // Ground 100 under a light map of 60, or 60 + 200 under the fire.
        EXPECT_NEAR(pixel[0], c.lit ? 100 * 254 / 255 : 100 * 60 / 255, 3);
    }
    land.ClearStamps();
}

TEST_F(LandTest, MultitextureFallsBackToTheCoreNames) {
    // The string names no multitexture extension, so the two entry points can only be found under
    // their core names. It must be set before LoadExtensions, which reads it.
    SetExtensionString("GL_EXT_texture_cube_map");
    LoadExtensions();
    EXPECT_NE(ext::glActiveTextureARB, nullptr);
    EXPECT_NE(ext::glClientActiveTextureARB, nullptr);
}

// The terrain's strips are compiled once; a grid built again draws anew.
TEST_F(LandTest, ARebuiltGridDrawsItsNewSize) {
    // Going from 65 to 9 and back catches strips left over from a larger grid as well as from a
    // smaller one.
    const std::string bed = ScratchPath("seabed.bmp");
    ASSERT_TRUE(WriteUniformBmp(bed, 16, 16, 3, 0, 0, 255));
    land.LoadSeabedTexture(bed.c_str());
    screen.camera.target = {0, 0, 0};
    screen.camera.pitch = 90.0f;
    screen.camera.yaw = 0.0f;
    screen.camera.distance = 250.0f;
    // 65 samples cover 400 units; 9 cover 50, leaving the sea bed 100 pixels
    // right of the middle.
    for (int size : {65, 9, 65}) {
        SCOPED_TRACE(size);
        CImage flat;
        ASSERT_TRUE(flat.Allocate(size, size, 1));
        for (int i = 0; i < size * size; ++i) flat.GetData()[i] = 0;
        ASSERT_TRUE(land.heightmap.BuildFromImage(flat));
        // The first frame draws right after the rebuild and the second draws the same grid again,
        // so both the fresh and the already compiled strips are checked.
        for (int frame = 0; frame < 2; ++frame) {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glLoadIdentity();
            screen.camera.Apply();
            glColor4f(1, 1, 1, 1);
            land.Render();
            // Ground and light map are each one even colour, so the middle gives 100 x 60 / 255,
            // about 23, at either grid size.
            EXPECT_NEAR(Pixel(kPictureWidth / 2, kPictureHeight / 2)[0], 100 * 60 / 255, 2);
            const auto aside = Pixel(kPictureWidth / 2 + 100, kPictureHeight / 2);
            if (size == 65)
                EXPECT_NEAR(aside[2], 100 * 60 / 255, 2);
            else
                EXPECT_GT(aside[2], 200);
        }
    }
}
