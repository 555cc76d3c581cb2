// The sea: its patch tree and culling, the level easing, the waves and
// shallows, the normal table, its maps and its drawing.
#include "math/frame_time.h"
#include "math/trig_table.h"
#include "media/image.h"
#include "media/screen.h"
#include "media/texture.h"
#include "media/texture_targets.h"
#include "platform/gl.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "support/bmp_fixture.h"
#include "support/gl_context.h"
#include "support/harness_run.h"
#include "world/sea.h"
#include "world/skybox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sys/stat.h>

namespace {

// A box |x| <= half-width around centreX, |z| <= half-depth around centreZ,
// y from -100 to 100, planes pointing inward.
ViewFrustum Box(float minX, float maxX, float minZ, float maxZ) {
    // A point is inside when normal · point + d is at least 0: with maxX = 266 the right plane
    // gives 266 - x. The normals have length 1, so the result is a distance that can be compared
    // with a sphere's radius.
    ViewFrustum f;
    f.planes[ViewFrustum::kRight] = {-1, 0, 0, maxX};
    f.planes[ViewFrustum::kLeft] = {1, 0, 0, -minX};
    f.planes[ViewFrustum::kBottom] = {0, 1, 0, 100};
    f.planes[ViewFrustum::kTop] = {0, -1, 0, 100};
    f.planes[ViewFrustum::kFar] = {0, 0, -1, maxZ};
    f.planes[ViewFrustum::kNear] = {0, 0, 1, -minZ};
    return f;
}

class SeaTest : public ::testing::Test {
protected:
    // The trig tables must exist before the sea uses its sines, and a speedmod of 1 makes one
    // Animate call one frame unit, which the step counts below rely on. It also undoes the huge
    // value one test sets.
    void SetUp() override {
        SetMessageBoxesLogOnly(true);
        BuildTrigTables();
        SetSpeedmod(1.0);
        sea = std::make_unique<CSea>(82);
    }
    // The vertex arrays run row by row, but the sea bed and the wave phases run column by column.
    // Row 3, column 5 is entry 251 here and entry 413 there.
    float Y(int row, int column) const {
        return sea->arrays->positions[3 * (row * 82 + column) + 1];
    }
    float Alpha(int row, int column) const {
        return sea->arrays->colours[4 * (row * 82 + column) + 3];
    }
    float& Seabed(int row, int column) { return sea->seabed[column * 82 + row]; }
    float& Phase(int row, int column) { return sea->wavePhase[column * 82 + row]; }
    void SetAllPhases(float phase) {
        for (float& p : sea->wavePhase) p = phase;
    }

    std::unique_ptr<CSea> sea;
};

} // namespace

// The grid spans 1200 units in 81 steps, hence the spacing of 14.81. It splits into 3 x 3 patches
// of 400 units, each with nine children.
TEST_F(SeaTest, BuildsAFlatGridWithItsPatchTree) {
    EXPECT_EQ(sea->width, 82);
    EXPECT_FLOAT_EQ(sea->spacing, 14.814815f);
    EXPECT_NEAR(Y(40, 40), 19.294f, 1e-3f);
    EXPECT_NEAR(sea->arrays->positions[0], -600.0f, 1e-3f);
    // Half the diagonal of a 400-unit patch, plus 20 to spare: about 302.8.
    const float radius = std::sqrt(2.0f * 200.0f * 200.0f) + 20.0f;
    const BoundingSphere& corner = sea->patchSpheres[0];
    EXPECT_NEAR(corner.centre[0], -400.0f, 1e-3f);
    EXPECT_NEAR(corner.centre[1], 0.23529412f * 128, 1e-3f);
    EXPECT_NEAR(corner.radius, radius, 1e-3f);
    // Column-major patches, row-major children.
    const BoundingSphere& east = sea->patchSpheres[2 * 3 + 0];
    EXPECT_NEAR(east.centre[0], 400.0f, 1e-3f);
    EXPECT_NEAR(east.centre[2], -400.0f, 1e-3f);
    ASSERT_EQ(east.childCount, 9);
    // Row 1, column 2 of the children, each 133.3 units wide: x = 533.3, z = -400.
    const BoundingSphere& child = east.children[1 * 3 + 2];
    EXPECT_NEAR(child.centre[0], 200.0f + 400.0f / 3 * 2.5f, 1e-2f);
    EXPECT_NEAR(child.centre[2], -600.0f + 400.0f / 3 * 1.5f, 1e-2f);
    EXPECT_NEAR(child.radius, radius / 3, 1e-3f);
    for (const CSea::ColumnRange& range : sea->visibleRanges) {
        EXPECT_EQ(range.first, -1);
        EXPECT_EQ(range.last, -1);
    }
    // Before SetLevel the sea rests at its flat height and nothing is in view.
    SetAllPhases(1.0f);
    // The phases have a sine other than 0, so any vertex that was animated would leave the flat
    // height. With all ranges at -1 none may move.
    sea->Animate();
    EXPECT_NEAR(sea->level, 19.294f, 1e-3f);
    EXPECT_NEAR(Y(40, 40), 19.294f, 1e-3f);
}

TEST_F(SeaTest, FullViewAnimatesEveryColumnAndDrawsEightyOne) {
    sea->SetLevel(20.0f);
    sea->Cull(Box(-5000, 5000, -5000, 5000));
    for (const CSea::ColumnRange& range : sea->visibleRanges) {
        EXPECT_EQ(range.first, 0);
        // A range names the first vertex column of its outermost sub-patches, in steps of nine.
        // The last one starts at 72 and reaches column 81.
        EXPECT_EQ(range.last, 72);
    }
    SetAllPhases(1.5707963f - 0.03f); // a quarter turn after one step: sine 1
    sea->Animate();
    // Open water (alpha 0.7 as built) swings 2 x 0.7 x 1.2 above the level;
    // the island's ninth over a sea bed at 0 is deep, alpha 1.
    for (int r : {0, 10, 81})
        for (int c : {0, 10, 81}) EXPECT_NEAR(Y(r, c), 20.0f + 1.68f, 1e-2f) << r << "," << c;
    EXPECT_NEAR(Y(40, 40), 20.0f + 2.4f, 1e-2f);
}

TEST_F(SeaTest, ABandDrawsFromItsLeftmostToItsRightmostVisibleSubPatch) {
    sea->SetLevel(20.0f);
    // Sub-patch centres of columns 2 to 6 in band 4 only.
    sea->Cull(Box(-266.0f, 266.0f, -1.0f, 1.0f));
    for (int band = 0; band < 9; ++band) {
        SCOPED_TRACE(band);
        EXPECT_EQ(sea->visibleRanges[band].first, band == 4 ? 18 : -1);
        EXPECT_EQ(sea->visibleRanges[band].last, band == 4 ? 54 : -1);
    }
    // Columns 2 and 6 alone give the same run: hidden ones between are drawn.
    SetAllPhases(1.0f);
    // A unit normal cannot hold a 5, so the value still being there shows that the entry was not
    // written.
    sea->arrays->normals[3 * (40 * 82 + 63)] = 5.0f;
    sea->Animate();
    const float still = 82 * 0.23529412f;
    // Band 4 covers rows 36 to 44, and its run from 18 to 54 moves columns 18 to 63. The checks
    // after these two lie one row or column outside.
    EXPECT_NE(Y(36, 18), still);
    EXPECT_NE(Y(44, 63), still);
    EXPECT_FLOAT_EQ(Y(40, 17), still);
    EXPECT_FLOAT_EQ(Y(40, 64), still);
    EXPECT_FLOAT_EQ(Y(35, 30), still);
    EXPECT_FLOAT_EQ(Y(45, 30), still);
    // Normals come from the row and column after, so the last column keeps its own.
    EXPECT_FLOAT_EQ(sea->arrays->normals[3 * (40 * 82 + 63)], 5.0f);
}

TEST_F(SeaTest, LevelEasesToItsTargetOverTwoHundredFrameUnits) {
    sea->SetLevel(20.0f);
    sea->MoveLevelTo(38.0f);
    // Half of the 200 units brings the level to the midpoint of 20 and 38.
    for (int i = 0; i < 100; ++i) sea->Animate();
    EXPECT_NEAR(sea->level, 29.0f, 0.05f);
    // The culling spheres must follow the level, children included, or the sea would be culled at
    // its old height.
    EXPECT_NEAR(sea->patchSpheres[4].centre[1], sea->level, 1e-3f);
    EXPECT_NEAR(sea->patchSpheres[4].children[0].centre[1], sea->level, 1e-3f);
    for (int i = 100; i < 200; ++i) sea->Animate();
    // After 200 steps the summed progress still falls just short of 1. The next step ends the move
    // and sets the target exactly, which is why the comparison needs no margin.
    EXPECT_LT(sea->levelProgress, 1.0f);
    EXPECT_NE(sea->level, 38.0f);
    sea->Animate();
    EXPECT_EQ(sea->level, 38.0f);
    // A change during a move restarts from where the level is.
    sea->MoveLevelTo(20.0f);
    for (int i = 0; i < 50; ++i) sea->Animate();
    sea->MoveLevelTo(30.0f);
    const float from = sea->level;
    // The distance is taken from the current level and not from the old target, so the water does
    // not jump.
    EXPECT_FLOAT_EQ(sea->levelDelta, 30.0f - from);
    for (int i = 0; i < 201; ++i) sea->Animate();
    EXPECT_EQ(sea->level, 30.0f);
}

TEST_F(SeaTest, PhasesWrapAtSixPointTwoSix) {
    const std::string map = ScratchPath("waveSyncMap.bmp");
    // A single white pixel off the diagonal shows up a swap of rows and columns, since its mirror
    // entry must stay 0.
    ASSERT_TRUE(
        WriteBmp(map, 82, 82, 1, [](int c, int r, int) { return r == 3 && c == 5 ? 255 : 0; }));
    ASSERT_TRUE(sea->LoadWavePhaseMap(map.c_str()));
    EXPECT_FLOAT_EQ(Phase(3, 5), 6.283f);
    EXPECT_FLOAT_EQ(Phase(5, 3), 0.0f);
    sea->SetLevel(20.0f);
    sea->Animate(); // every phase moves, visible or not
    // 6.283 + 0.03 = 6.313, less 6.26 leaves 0.053.
    EXPECT_NEAR(Phase(3, 5), 0.053f, 1e-4f);
    EXPECT_NEAR(Phase(5, 3), 0.03f, 1e-6f);
    // No amplitude, no motion; negative amplitudes count as none.
    sea->SetWaveAmplitude(-2.0f);
    EXPECT_EQ(sea->waveAmplitude, 0.0f);
    sea->Animate();
    EXPECT_NEAR(Phase(5, 3), 0.03f, 1e-6f);
    // However long a frame, the phase stays on the sine table.
    sea->SetWaveAmplitude(1.0f);
    // One step is now about 3000 radians, so taking off 6.26 once would not bring the phase back
    // into range.
    SetSpeedmod(100000.0);
    sea->Cull(Box(-5000, 5000, -5000, 5000));
    sea->Animate();
    // The comparison also fails for a NaN.
    for (float p : sea->wavePhase) ASSERT_TRUE(p >= 0.0f && p <= 6.26f) << p;
}

// Opacity grows with depth as 0.4 + 0.24 x depth and reaches 1 at 2.5: a depth of 1 gives 0.64. A
// bed above the water gets a fixed 0.6. Depth is measured from the sea's level, not from the
// moving wave, so the crest set here does not change it.
TEST_F(SeaTest, ShallowsInTheIslandNinthFollowTheDepth) {
    sea->SetLevel(20.0f);
    sea->Cull(Box(-5000, 5000, -5000, 5000));
    const struct {
        int row, column;
        float seabed, alpha;
    } cases[] = {
        {30, 30, 21.0f, 0.6f},                         // sea bed above the water
        {31, 30, 17.5f, 1.0f},                         // 2.5 deep
        {32, 30, 10.0f, 1.0f}, {33, 30, 19.0f, 0.64f}, // 1 deep
        {27, 55, 20.0f, 0.4f},                         // the ninth's corners count
        {26, 30, 21.0f, 0.7f},                         // outside: keeps its own opacity
        {30, 56, 21.0f, 0.7f},
    };
    for (const auto& c : cases) Seabed(c.row, c.column) = c.seabed;
    SetAllPhases(1.5707963f - 0.03f);
    sea->Animate();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << ", " << c.column);
        EXPECT_NEAR(Alpha(c.row, c.column), c.alpha, 1e-5f);
        // The swing scales with the opacity just set, so shallow water moves less: at 0.4 the
        // crest stands 0.96 above the level.
        EXPECT_NEAR(Y(c.row, c.column), 20.0f + 2.0f * c.alpha * 1.2f, 1e-2f);
    }
}

// The table has 128 x 128 entries with level water at 64, 64, and 20 entries to one unit of height
// difference. The second height picks the column and the third the row: a difference of 1 gives
// 84, while 3.2 would give 128 and is held at 127. A NaN must end up inside the table as well, at
// column 0.
TEST_F(SeaTest, NormalTableClampsLargeDifferences) {
    const Vector3* table = sea->normalTable;
    const struct {
        float b, c;
        int row, column;
    } cases[] = {
        {0.0f, 0.0f, 64, 64},         {3.2f, 0.0f, 64, 127}, {50.0f, 0.0f, 64, 127},
        {-3.2f, 0.0f, 64, 0},         {-50.0f, 0.0f, 64, 0}, {0.0f, 1.0f, 84, 64},
        {std::nanf(""), 0.0f, 64, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.b << ", " << c.c);
        // Comparing addresses shows exactly which entry was picked.
        EXPECT_EQ(&sea->LookupNormal(10.0f, 10.0f + c.b, 10.0f + c.c),
                  &table[c.row * 128 + c.column]);
    }
    const Vector3& flat = table[64 * 128 + 64];
    EXPECT_FLOAT_EQ(flat.y, 1.0f);
    // Rising toward +x tilts the normal toward -x.
    EXPECT_LT(table[64 * 128 + 100].x, 0.0f);
    EXPECT_NEAR(VecLength(table[64 * 128 + 100]), 1.0f, 1e-5f);
}

TEST_F(SeaTest, NormalsLeanAwayFromTheRaisedNeighbour) {
    sea->SetLevel(20.0f);
    sea->Cull(Box(-5000, 5000, -5000, 5000));
    // One column and one row crest (sine 1 after the step), the rest nearly flat.
    SetAllPhases(0.0f);
    // The crest row starts at column 40, so it stays clear of column 11 and each probe sees a
    // slope along one axis.
    for (int r = 0; r < 82; ++r) Phase(r, 11) = 1.5707963f - 0.03f;
    for (int c = 40; c < 82; ++c) Phase(30, c) = 1.5707963f - 0.03f;
    // A normal uses its own height and those of the next column and row. The vertex before a crest
    // therefore leans back from it, and the crest itself leans the other way.
    sea->Animate();
    const struct {
        const char* what;
        int row, column;
        int xSign, zSign; // of the normal's x and z
    } cases[] = {
        {"before the crest column", 5, 10, -1, 0},
        {"on the crest column", 5, 11, 1, 0},
        {"before the crest row", 29, 50, 0, -1},
        {"on the crest row", 30, 50, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const float* n = sea->arrays->normals + 3 * (c.row * 82 + c.column);
        EXPECT_GT(n[1], 0.5f);
        for (int axis : {0, 2}) {
            const int sign = axis == 0 ? c.xSign : c.zSign;
            if (sign == 0) {
                EXPECT_FLOAT_EQ(n[axis], 0.0f) << axis;
            } else {
                EXPECT_GT(n[axis] * sign, 0.1f) << axis;
            }
        }
    }
}

TEST_F(SeaTest, MapsMustBeEightyTwoSquareAndOneChannel) {
    const std::string good = ScratchPath("depthmap.bmp");
    const std::string small = ScratchPath("small.bmp");
    const std::string colour = ScratchPath("colour.bmp");
    ASSERT_TRUE(
        WriteBmp(good, 82, 82, 1, [](int c, int r, int) { return uint8_t(r == 1 ? c : 0); }));
    ASSERT_TRUE(WriteUniformBmp(small, 64, 64, 1, 200));
    ASSERT_TRUE(WriteUniformBmp(colour, 82, 82, 3, 200, 200, 200));
    ASSERT_TRUE(sea->LoadSeabedMap(good.c_str()));
    EXPECT_FLOAT_EQ(Seabed(1, 10), 10 * 0.23529412f); // stored row 1, column 10
    EXPECT_FLOAT_EQ(Seabed(10, 1), 0.0f);
    ASSERT_TRUE(sea->LoadAlphaMap(good.c_str()));
    EXPECT_FLOAT_EQ(Alpha(1, 51), 51 / 255.0f);
    // A refused map must leave the earlier values as they were. The phases are still 0 because no
    // phase map was loaded before.
    for (const std::string& bad : {small, colour, ScratchPath("missing.bmp")}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(sea->LoadSeabedMap(bad.c_str()));
        EXPECT_FALSE(sea->LoadAlphaMap(bad.c_str()));
        EXPECT_FALSE(sea->LoadWavePhaseMap(bad.c_str()));
        EXPECT_FLOAT_EQ(Seabed(1, 10), 10 * 0.23529412f);
        EXPECT_FLOAT_EQ(Alpha(1, 51), 51 / 255.0f);
        EXPECT_FLOAT_EQ(Phase(1, 10), 0.0f);
    }
}

TEST_F(SeaTest, HeightQueriesFollowTheWaves) {
    sea->SetLevel(20.0f);
    sea->Cull(Box(-5000, 5000, -5000, 5000));
    // The trough puts the island's deep water at 20 - 2.4 and the open sea, with opacity 0.7, at
    // 20 - 1.68, so the two queries also show that x and z find the right part of the grid.
    SetAllPhases(4.712389f - 0.03f); // sine -1 after one step
    sea->Animate();
    EXPECT_NEAR(sea->GetHeight(0.0f, 0.0f), 20.0f - 2.4f, 1e-2f);
    EXPECT_NEAR(sea->GetHeight(-500.0f, 500.0f), 20.0f - 1.68f, 1e-2f);
}

// The grid has an even number of vertices a side, so its centre falls
// between vertices: vertex (r, c) sits at ((c - 40.5), (r - 40.5)) x 400/27.
// Four neighbours of distinct heights show a query reading the wrong vertex,
// a half-cell shift or rows and columns exchanged.
TEST_F(SeaTest, HeightQueriesReadEachVertexAtItsOwnPlace) {
    const float s = 400.0f / 27.0f;
    auto y = [this](int row, int column) -> float& {
        return sea->arrays->positions[3 * (row * 82 + column) + 1];
    };
    for (int v = 0; v < 82 * 82; ++v) sea->arrays->positions[3 * v + 1] = 0.0f;
    // The cell under (46, 88), a hilltop the flood leaves dry.
    y(46, 43) = 10.0f;
    y(46, 44) = 20.0f;
    y(47, 43) = 30.0f;
    y(47, 44) = 40.0f;
    y(0, 0) = 5.0f;
    const struct {
        const char* what;
        float x, z, expected;
    } cases[] = {
        {"vertex (46, 43)", 2.5f * s, 5.5f * s, 10.0f},
        {"vertex (46, 44), one step along x", 3.5f * s, 5.5f * s, 20.0f},
        {"vertex (47, 43), one step along z", 2.5f * s, 6.5f * s, 30.0f},
        {"vertex (47, 44)", 3.5f * s, 6.5f * s, 40.0f},
        {"the cell's centre", 3.0f * s, 6.0f * s, 25.0f},
        {"the middle of its near edge", 3.0f * s, 5.5f * s, 15.0f},
        {"the first vertex, at the grid's corner", -600.0f, -600.0f, 5.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(sea->GetHeight(c.x, c.z), c.expected, 2e-2f);
    }
    // Between the four corners and no higher than the highest.
    const float there = sea->GetHeight(46.0f, 88.0f);
    EXPECT_GT(there, 10.0f);
    EXPECT_LT(there, 40.0f);
}

using SeaGL = GLTest;

TEST_F(SeaGL, DrawsTranslucentWaterAndRestoresTheState) {
    // This fixture does not run the setup of SeaTest, so the tables and the frame step are set
    // here.
    BuildTrigTables();
    SetSpeedmod(1.0);
    const std::string image = ScratchPath("skydome.bmp");
    ASSERT_TRUE(WriteUniformBmp(image, 16, 16, 3, 0, 0, 200));
    CImage dome;
    ASSERT_TRUE(dome.LoadBMP(image.c_str()));

    Skybox sphereMapped; // the fallback form: no cube map
    Skybox cubeMapped;
    cubeMapped.usesCubeMap = true;
    {
        const std::string folder = ScratchPath("cube");
        mkdir(folder.c_str(), 0755);
        // The six faces are named sky0 to sky5, and the star in the pattern below stands for that
        // number.
        for (int i = 0; i < 6; ++i)
            ASSERT_TRUE(
                WriteUniformBmp(folder + "/sky" + std::to_string(i) + ".bmp", 8, 8, 3, 0, 0, 200));
        cubeMapped.cubeMap =
            LoadCubeMap((folder + "/sky*.bmp").c_str(), GL_LINEAR, GL_LINEAR, kImageDetect, false);
        ASSERT_TRUE(cubeMapped.cubeMap->inUse);
    }
    screen.camera.target = {0, 20, 0};
    screen.camera.pitch = 30.0f;
    screen.camera.yaw = 0.0f;
    screen.camera.distance = 300.0f;
    currentView = &screen.camera;

    for (Skybox* sky : {&sphereMapped, &cubeMapped, static_cast<Skybox*>(nullptr)}) {
        SCOPED_TRACE(sky == &cubeMapped ? "cube map" : sky ? "sphere map" : "no sky");
        CSea sea(82);
        if (sky && sky->usesCubeMap) {
            sea.SetTexture(sky->cubeMap);
        } else {
            sea.SetTextureFromImage(dome);
        }
        sea.sky = sky;
        sea.SetLevel(20.0f);
        // The bed lies exactly at the level, a depth of 0.
        for (float& bed : sea.seabed) bed = 20.0f; // shallows: opacity 0.4
        glLoadIdentity();
        screen.camera.Apply();
        ViewFrustum frustum;
        // The frustum is taken from the current matrices, so the camera must be applied first.
        // Cull must then come before Animate, which moves just the visible columns.
        frustum.Extract();
        sea.Cull(frustum);
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const int before = currentTextureTarget;
        sea.Animate();
        sea.Render();
        const auto water = Pixel(kPictureWidth / 2, kPictureHeight / 2);
        if (sky) {
            // 40 % of blue 200 over red.
            EXPECT_NEAR(water[0], 153, 4);
            EXPECT_NEAR(water[2], 80, 4);
        } else {
            // Without a sky the background shows through unchanged, so no water was drawn.
            EXPECT_EQ(water[0], 255);
            EXPECT_EQ(water[2], 0);
        }
        // These checks run for the form without a sky too, so leaving early must not leave state
        // behind.
        EXPECT_FALSE(glIsEnabled(GL_BLEND));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_R));
        EXPECT_FALSE(glIsEnabled(GL_TEXTURE_CUBE_MAP));
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        EXPECT_EQ(currentTextureTarget, before);
        GLint depth = 0;
        glGetIntegerv(GL_TEXTURE_STACK_DEPTH, &depth);
        // A depth of 1 means that each pushed texture matrix was popped again.
        EXPECT_EQ(depth, 1);
    }
    // The clear colour stays set in the GL context, so the red is replaced with black.
    glClearColor(0, 0, 0, 1);
}
