// The generated island read back the way the game reads it: the heights the
// duel stands on, and the ground, light and sea pictures agreeing with them.
#include "media/image.h"
#include "world/heightmap.h"
#include "world/island_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float kHeightScale = 0.23529412f;

bool LoadData(const char* name, CImage& image) {
    return image.LoadBMP((std::string(VESK_DATA_DIR) + "/" + name).c_str());
}

// The island as the terrain builds it from the heightmap, asked with the
// game's own height query.
class Ground {
public:
    bool Load() {
        CImage image;
        if (!LoadData("textures/islandheightmap.bmp", image) || image.GetChannels() != 1)
            return false;
        if (!map.BuildFromImage(image)) return false;
        width = map.width;
        height = map.height;
        return true;
    }
    float Sample(int row, int column) const { return map.samples[row][column] * kHeightScale; }
    float Height(float x, float z) const { return map.GetHeight(x, z); }
    int width = 0, height = 0;
    CHeightmap map;
};

// Texel of a picture spanning the island square at world (x, z): s = x/400 +
// 0.5, t = 0.5 - z/400 counted from the first stored row.
const uint8_t* IslandTexel(const CImage& image, float x, float z) {
    const int n = image.GetWidth();
    int c = int((x / 400.0f + 0.5f) * n), r = int((0.5f - z / 400.0f) * n);
    c = c < 0 ? 0 : (c >= n ? n - 1 : c);
    r = r < 0 ? 0 : (r >= n ? n - 1 : r);
    return image.GetData() + (size_t(r) * n + c) * image.GetChannels();
}

class IslandAssets : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(ground.Load()); }
    Ground ground;
};

TEST_F(IslandAssets, ShoreFallsIntoTheSeaWithBeachesAndHillsInside) {
    ASSERT_EQ(ground.width, 65);
    ASSERT_EQ(ground.height, 65);
    float highest = 0.0f;
    int beach = 0, land = 0;
    for (int r = 0; r < 65; ++r) {
        for (int c = 0; c < 65; ++c) {
            const float h = ground.Sample(r, c);
            if (r == 0 || c == 0 || r == 64 || c == 64) {
                EXPECT_LT(h, 12.0f) << "edge sample " << r << ", " << c;
            }
            highest = std::fmax(highest, h);
            if (h >= 20.0f) ++land;
            if (h >= 20.0f && h < 23.0f) ++beach;
        }
    }
    EXPECT_GT(highest, 45.0f);
    EXPECT_GT(land, 65 * 65 / 3);
    EXPECT_GT(beach, 80);
}

TEST_F(IslandAssets, DuelPlacesStandOnTheGround) {
    for (const Vector3& tree : kTreeBases)
        EXPECT_NEAR(ground.Height(tree.x, tree.z), tree.y, 0.3f) << tree.x << ", " << tree.z;
    for (const ObstacleSphere& rock : kRocks) {
        const float h = ground.Height(rock.centre.x, rock.centre.z);
        EXPECT_LE(h, rock.centre.y) << "rock at " << rock.centre.x << " floats";
        EXPECT_GE(h, rock.centre.y - rock.radius) << "rock at " << rock.centre.x << " is buried";
    }
    for (const Vector3& start : kStartPositions) {
        const float h = ground.Height(start.x, start.z);
        EXPECT_GE(h, 24.0f);
        EXPECT_LE(h, 31.0f);
        EXPECT_GT(h, kSeaLevel);
        EXPECT_LT(h, kFloodLevel);
    }
    for (const auto& place : kHighGround) EXPECT_GE(ground.Height(place[0], place[1]), 42.0f);
}

// The ground texture is green where the heights are dry land and sandy where
// they lie under the sea: a flipped or shifted picture would not match.
TEST_F(IslandAssets, GroundTextureFollowsTheHeights) {
    CImage texture;
    ASSERT_TRUE(LoadData("textures/landscape/basetex.bmp", texture));
    ASSERT_EQ(texture.GetChannels(), 3);
    int dry = 0, dryGreen = 0, wet = 0, wetGreen = 0;
    for (float z = -195.0f; z < 200.0f; z += 5.0f) {
        for (float x = -195.0f; x < 200.0f; x += 5.0f) {
            const float h = ground.Height(x, z);
            const uint8_t* t = IslandTexel(texture, x, z);
            const bool green = t[1] > t[0] + 5;
            if (h > 25.0f) ++dry, dryGreen += green;
            if (h < 18.0f) ++wet, wetGreen += green;
        }
    }
    ASSERT_GT(dry, 100);
    ASSERT_GT(wet, 100);
    EXPECT_GT(dryGreen, dry * 8 / 10);
    EXPECT_LT(wetGreen, wet / 20);
}

TEST_F(IslandAssets, LightMapShadesAwayFromTheSunWithHeadroom) {
    CImage light;
    ASSERT_TRUE(LoadData("textures/landscape/lightmap.bmp", light));
    ASSERT_EQ(light.GetWidth(), 512);
    ASSERT_EQ(light.GetChannels(), 3);
    int brightest = 0, darkest = 255;
    for (int i = 0; i < light.GetSize(); ++i) {
        brightest = std::max(brightest, int(light.GetData()[i]));
        darkest = std::min(darkest, int(light.GetData()[i]));
    }
    EXPECT_LT(brightest, 230) << "no room left for fire light";
    EXPECT_GT(darkest, 30) << "shadows without an ambient floor";
    // Each tree's shadow falls away from the sun; the ground on its sunny side is lit.
    const float sx = 0.6727f / std::hypot(0.6727f, 0.6437f),
                sz = 0.6437f / std::hypot(0.6727f, 0.6437f);
    for (const Vector3& tree : kTreeBases) {
        const uint8_t* shade = IslandTexel(light, tree.x - sx * 12.0f, tree.z - sz * 12.0f);
        const uint8_t* sun = IslandTexel(light, tree.x + sx * 8.0f, tree.z + sz * 8.0f);
        EXPECT_LT(shade[1] + 25, sun[1]) << "tree at " << tree.x << ", " << tree.z;
    }
}

// Sea vertex (r, c) sits at ((c - 40.5), (r - 40.5)) * 400/27, rows unflipped.
TEST_F(IslandAssets, SeaMapsMatchTheIslandAndDeepenOutward) {
    CImage depth, alpha, phase;
    ASSERT_TRUE(LoadData("textures/depthmap.bmp", depth));
    ASSERT_TRUE(LoadData("textures/seaAlphaMap.bmp", alpha));
    ASSERT_TRUE(LoadData("textures/waveSyncMap.bmp", phase));
    for (const CImage* map : {&depth, &alpha, &phase}) {
        ASSERT_EQ(map->GetWidth(), 82);
        ASSERT_EQ(map->GetHeight(), 82);
        ASSERT_EQ(map->GetChannels(), 1);
    }
    const float spacing = 400.0f / 27.0f;
    for (int r = 0; r < 82; ++r) {
        for (int c = 0; c < 82; ++c) {
            const float seabed = depth.GetData()[r * 82 + c] * kHeightScale;
            if (r >= 27 && r <= 55 && c >= 27 && c <= 55) {
                EXPECT_NEAR(seabed, ground.Height((c - 40.5f) * spacing, (r - 40.5f) * spacing),
                            0.3f)
                    << r << ", " << c;
            }
            if (r == 0 || c == 0 || r == 81 || c == 81) {
                EXPECT_LT(seabed, 5.0f);
            }
            // The opacity the sea gives the water over that bed at the resting level.
            const float d = (kSeaLevel - seabed) * 0.4f;
            const float opacity = d > 1.0f ? 1.0f : (d < 0.0f ? 0.6f : 0.4f + 0.6f * d);
            EXPECT_NEAR(alpha.GetData()[r * 82 + c], opacity * 255.0f, 1.5f) << r << ", " << c;
        }
    }
}

} // namespace
