// Building the grid from a picture or flat, and the height query.
#include "media/image.h"
#include "platform/message_box.h"
#include "world/heightmap.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A width x height grey picture; stored row 0 first.
CImage Grey(int width, int height, std::initializer_list<int> stored) {
    CImage image;
    EXPECT_TRUE(image.Allocate(width, height, 1));
    int i = 0;
    for (int v : stored) image.GetData()[i++] = uint8_t(v);
    image.UpdateFormat();
    return image;
}

class HeightmapTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetMessageBoxesLogOnly(true);
        // Stored first row is the far edge (grid row 2, z = +6.25).
        ASSERT_TRUE(grid.BuildFromImage(Grey(3, 3,
                                             {
                                                 60, 70, 80, // grid row 2
                                                 30, 40, 50, // grid row 1
                                                 0, 10, 20,  // grid row 0
                                             })));
        grid.SetScale(6.25f, 0.5f); // does not rebuild: heights stay sample x 0.23529412
    }
    // Height of grid vertex (row, column) as built.
    static float H(int sample) { return sample * 0.23529412f; }

    CHeightmap grid;
};

} // namespace

TEST_F(HeightmapTest, FlipsThePictureAndCentresTheGrid) {
    EXPECT_EQ(grid.width, 3);
    EXPECT_EQ(grid.height, 3);
    EXPECT_EQ(grid.samples[0][0], 0);
    EXPECT_EQ(grid.samples[2][2], 80);
    const float* first = grid.arrays->positions;
    EXPECT_FLOAT_EQ(first[0], -6.25f);
    EXPECT_FLOAT_EQ(first[2], -6.25f);
    const float* last = grid.arrays->positions + 3 * 8;
    EXPECT_FLOAT_EQ(last[0], 6.25f);
    EXPECT_FLOAT_EQ(last[1], H(80));
    EXPECT_FLOAT_EQ(last[2], 6.25f);
    // Texture coordinates repeat every 64 cells; t falls as the row grows.
    EXPECT_FLOAT_EQ(grid.arrays->texCoords[2 * 5], 2 / 64.0f);
    EXPECT_FLOAT_EQ(grid.arrays->texCoords[2 * 5 + 1], -1 / 64.0f);
    EXPECT_EQ(grid.arrays->normals, nullptr);
    EXPECT_EQ(grid.arrays->colours, nullptr);
    // Strip r pairs row r and row r + 1 column by column.
    const uint32_t strip1[6] = {3, 6, 4, 7, 5, 8};
    ASSERT_EQ(grid.strips[1].count, 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(grid.strips[1].indices[i], strip1[i]) << i;
}

TEST_F(HeightmapTest, GetHeightBlendsTheCornersWithinOneCell) {
    const float s = 6.25f;
    struct Case {
        const char* what;
        float x, z, expected;
    } cases[] = {
        {"on a vertex", 0.0f, 0.0f, H(40)},
        {"on an edge vertex", -s, 0.0f, H(30)},
        {"cell centre: mean of four", -s / 2, -s / 2, (H(0) + H(10) + H(30) + H(40)) / 4},
        {"edge middle: mean of two", s / 2, 0.0f, (H(40) + H(50)) / 2},
        {"edge middle along z", -s, s / 2, (H(30) + H(60)) / 2},
        {"off the map past +x", 100.0f, 0.0f, H(40) * 0.01f + H(50) * 0.99f},
        {"off the map past -x and -z", -100.0f, -100.0f, H(0)},
        {"off the map far corner", 1e9f, 1e9f, -1.0f}, // checked below
        {"NaN answers from the first vertex", std::nanf(""), std::nanf(""), H(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const float h = grid.GetHeight(c.x, c.z);
        if (c.expected >= 0.0f) {
            EXPECT_NEAR(h, c.expected, 1e-4f);
        }
        HeightCell cell;
        grid.GetCell(c.x, c.z, cell);
        EXPECT_FLOAT_EQ(CHeightmap::InterpolateCell(cell), h);
    }
    // Past the far corner the query sits 0.01 grid units inside both edges,
    // where the far vertex dominates.
    EXPECT_NEAR(grid.GetHeight(1e9f, 1e9f), H(80), 0.2f);
    EXPECT_LT(grid.GetHeight(1e9f, 1e9f), H(80));
}

TEST_F(HeightmapTest, GetCellReportsTheCellAndItsHighestCorner) {
    HeightCell cell;
    EXPECT_FLOAT_EQ(grid.GetCell(3.0f, 3.0f, cell), H(80));
    const int corners[4][2] = {{1, 1}, {2, 1}, {1, 2}, {2, 2}};
    const float heights[4] = {H(40), H(50), H(70), H(80)};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(cell.corners[k][0], corners[k][0]) << k;
        EXPECT_EQ(cell.corners[k][1], corners[k][1]) << k;
        EXPECT_FLOAT_EQ(cell.heights[k], heights[k]) << k;
    }
    EXPECT_FLOAT_EQ(cell.gridX, 1.48f);
    EXPECT_FLOAT_EQ(cell.gridZ, 1.48f);
}

TEST_F(HeightmapTest, QueriesReadTheVertexHeightsNotTheSamples) {
    grid.arrays->positions[3 * 4 + 1] = -7.0f; // the sea rewrites its vertices like this
    EXPECT_FLOAT_EQ(grid.GetHeight(0.0f, 0.0f), -7.0f);
}

TEST_F(HeightmapTest, RefusesPicturesItCannotUseAndKeepsTheGrid) {
    CImage colour;
    ASSERT_TRUE(colour.Allocate(4, 4, 3));
    CImage thin = Grey(1, 5, {1, 2, 3, 4, 5});
    CImage empty;
    for (const CImage* bad : {&colour, &thin, &empty}) {
        EXPECT_FALSE(grid.BuildFromImage(*bad));
        EXPECT_EQ(grid.width, 3);
        EXPECT_FLOAT_EQ(grid.GetHeight(0.0f, 0.0f), H(40));
    }
    CHeightmap fresh;
    EXPECT_FALSE(fresh.BuildFromImage(colour));
    EXPECT_EQ(fresh.width, 0);
    EXPECT_EQ(fresh.arrays, nullptr);
    // An empty grid answers 0 rather than reading vertices it lacks.
    EXPECT_FLOAT_EQ(fresh.GetHeight(5.0f, 5.0f), 0.0f);
}

TEST(Heightmap, FlatGridSitsAtTheLowByteOfItsHeight) {
    CHeightmap flat;
    flat.SetScale(14.814815f, 0.23529412f);
    flat.CreateFlat(82, 82);
    ASSERT_EQ(flat.arrays->count, 82 * 82);
    EXPECT_EQ(flat.arrays->texCoords, nullptr);
    for (int v : {0, 41 * 82 + 40, 82 * 82 - 1}) {
        EXPECT_NEAR(flat.arrays->positions[3 * v + 1], 19.29412f, 1e-4f) << v;
        EXPECT_FLOAT_EQ(flat.arrays->normals[3 * v + 1], 1.0f);
        EXPECT_FLOAT_EQ(flat.arrays->colours[4 * v + 3], 0.7f);
    }
    EXPECT_NEAR(flat.arrays->positions[0], -600.0f, 1e-3f);
    EXPECT_NEAR(flat.GetHeight(123.0f, -456.0f), 82 * 0.23529412f, 1e-4f);

    CHeightmap other;
    other.CreateFlat(3, 300); // the low byte of 300 is 44
    EXPECT_EQ(other.samples[0][0], 44);
}
