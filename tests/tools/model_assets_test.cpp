// The generated wizard and trees: they load through the game's reader and
// keep the conventions the duel relies on, and the wizard reads as a wizard
// in every action (the contact sheet test also assembles the pictures).
#include "media/texture.h"
#include "models/b3d.h"
#include "platform/gl.h"
#include "platform/png_file.h"
#include "support/gl_context.h"
#include "support/harness_run.h"
#include "support/png_reader.h"
#include "world/island_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::string kObjects = std::string(VESK_DATA_DIR) + "/objects/";

struct Extent {
    float lo[3] = {1e9f, 1e9f, 1e9f};
    float hi[3] = {-1e9f, -1e9f, -1e9f};
    void Add(const float* p) {
        for (int c = 0; c < 3; ++c) {
            lo[c] = std::min(lo[c], p[c]);
            hi[c] = std::max(hi[c], p[c]);
        }
    }
};

Extent FrameExtent(const B3D& model, int frame, int meshes = 2) {
    Extent e;
    for (int m = 0; m < meshes; ++m) {
        const AnimMesh& mesh = model.animMeshes[m];
        for (int v = 0; v < mesh.vertexCount; ++v) e.Add(&mesh.frames[frame].positions[v * 3]);
    }
    return e;
}

float Distance(const float* a, float x, float y, float z) {
    return std::sqrt((a[0] - x) * (a[0] - x) + (a[1] - y) * (a[1] - y) + (a[2] - z) * (a[2] - z));
}

class GeneratedModel : public GLTest {
protected:
    // As the duel loads it.
    bool LoadWizard(B3D& model) {
        if (!model.Load((kObjects + "wizard.b3d").c_str())) return false;
        model.ScalePositions(0.05f);
        return true;
    }
};

// First frame of each action and how many frames it has.
struct Action {
    const char* name;
    int first, last;
};
const Action kActions[] = {{"stand", 0, 0},         {"standToWalk", 1, 15}, {"walk", 16, 30},
                           {"walkToStand", 31, 38}, {"cast", 39, 59},       {"die", 60, 78},
                           {"dead", 78, 78},        {"drown", 79, 98},      {"drowned", 98, 98},
                           {"walkCast", 100, 115}};

} // namespace

TEST_F(GeneratedModel, WizardHasItsMeshesTexturesAndFrames) {
    B3D model;
    ASSERT_TRUE(LoadWizard(model));
    ASSERT_GE(model.textureCount, 3);
    for (int t = 0; t < 3; ++t) EXPECT_TRUE(model.textures[t]->inUse) << t;
    EXPECT_EQ(model.meshCount, 0);
    ASSERT_GE(model.animMeshCount, 3);
    const AnimMesh* castPoint = model.FindAnimMesh("CastPoint");
    ASSERT_NE(castPoint, nullptr);
    EXPECT_GE(castPoint->vertexCount, 1);
    for (int m = 0; m < model.animMeshCount; ++m) EXPECT_GE(model.animMeshes[m].frameCount, 116);
    // Flames ride on random vertices of meshes 0 and 1: both must reach from
    // the feet to the head.
    for (int m = 0; m < 2; ++m) {
        Extent e;
        const AnimMesh& mesh = model.animMeshes[m];
        for (int v = 0; v < mesh.vertexCount; ++v) e.Add(&mesh.frames[0].positions[v * 3]);
        EXPECT_LT(e.lo[1], 1.5f) << m;
        EXPECT_GT(e.hi[1], 9.5f) << m;
    }
}

TEST_F(GeneratedModel, WizardStandsOnItsFeetFacingForwardAndCastsFromTheHands) {
    B3D model;
    ASSERT_TRUE(LoadWizard(model));
    const AnimMesh& hands = *model.FindAnimMesh("CastPoint");
    // Standing: feet on the origin, about 12 units tall, centred.
    Extent stand = FrameExtent(model, 0);
    EXPECT_NEAR(stand.lo[1], 0.0f, 0.05f);
    EXPECT_NEAR(stand.hi[1], 12.3f, 0.7f);
    for (int c : {0, 2}) EXPECT_NEAR((stand.lo[c] + stand.hi[c]) / 2, 0.0f, 1.0f) << c;
    // The feet stay on the ground through walking and casting.
    for (int f = 0; f <= 59; ++f) EXPECT_NEAR(FrameExtent(model, f).lo[1], 0.0f, 0.05f) << f;
    // The hands hang at the sides when standing and reach forward at the
    // launch frames of cast (39 + 5) and walkCast (100 + 7).
    EXPECT_LT(hands.frames[0].positions[1], 6.0f);
    for (int launch : {44, 107}) {
        const float* p = &hands.frames[launch].positions[0];
        EXPECT_GT(p[2], 2.5f) << launch;
        EXPECT_NEAR(p[0], 0.0f, 0.6f) << launch;
        EXPECT_GT(p[1], 6.0f) << launch;
        EXPECT_LT(p[1], 10.0f) << launch;
    }
}

TEST_F(GeneratedModel, WizardWalksInALoopFallsDeadAndSinksOutOfSight) {
    B3D model;
    ASSERT_TRUE(LoadWizard(model));
    const AnimMesh& robe = model.animMeshes[0];
    auto largestMove = [&](int a, int b) {
        float most = 0.0f;
        for (int v = 0; v < robe.vertexCount; ++v) {
            const float* p = &robe.frames[a].positions[v * 3];
            const float* q = &robe.frames[b].positions[v * 3];
            most = std::max(most, Distance(p, q[0], q[1], q[2]));
        }
        return most;
    };
    // walk 16-30 repeats: its last frame leads into its first as smoothly as
    // any two neighbours, and so does standToWalk's last into walk.
    float step = 0.0f;
    for (int f = 16; f < 30; ++f) step = std::max(step, largestMove(f, f + 1));
    EXPECT_GT(step, 0.2f); // it does move
    EXPECT_LE(largestMove(30, 16), step * 1.2f);
    EXPECT_LE(largestMove(15, 16), step * 1.2f);
    // walkToStand ends near the standing pose that follows it.
    EXPECT_LE(largestMove(38, 0), step * 1.2f);

    Extent dead = FrameExtent(model, 78);
    EXPECT_NEAR(dead.lo[1], 0.0f, 0.05f);
    EXPECT_LT(dead.hi[1], 4.0f); // lying on the ground
    EXPECT_GT(dead.hi[2] - dead.lo[2], 9.0f);

    Extent drowned = FrameExtent(model, 98, model.animMeshCount);
    EXPECT_LT(drowned.hi[1], 0.0f); // all of it, hands and CastPoint too, under the ground
    EXPECT_LT(FrameExtent(model, 85).lo[1], -1.0f); // sinking while it struggles
}

TEST_F(GeneratedModel, WizardRobeIsRedAndTheSecondWizardsIsBlue) {
    B3D model;
    ASSERT_TRUE(LoadWizard(model));
    LookAtModelFront();
    auto skirt = [&] {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        model.Render(0);
        return Pixel(326, 240); // the front of the skirt, beside the middle fold
    };
    auto first = skirt();
    EXPECT_GT(first[0], 2 * first[2]);
    EXPECT_GT(first[0], 2 * first[1]);
    model.SwapTextures(0, 2);
    auto second = skirt();
    EXPECT_GT(second[2], 2 * second[0]);
    model.SwapTextures(0, 2);
    EXPECT_EQ(skirt(), first);
}

TEST_F(GeneratedModel, TreesStandOnTheirBasesInsideTheirCollisionSpheres) {
    B3D model;
    ASSERT_TRUE(model.Load((kObjects + "trees.b3d").c_str()));
    ASSERT_EQ(model.meshCount, 3);
    EXPECT_EQ(model.animMeshCount, 0);
    for (int t = 0; t < model.textureCount; ++t) EXPECT_TRUE(model.textures[t]->inUse);
    // Colours bright enough that raising them to 0.1 leaves them as they are.
    for (int m = 0; m < model.meshCount; ++m)
        for (float c : model.meshes[m].colour) EXPECT_GE(c, 0.1f) << model.meshes[m].name;
    const Mesh& trunks = model.meshes[0];
    const Mesh& crowns = model.meshes[1];
    const Mesh& rocks = model.meshes[2];
    EXPECT_STREQ(trunks.name, "Trunks");

    // Every tree: a trunk rising from its base, a crown as wide as the large
    // sphere, and all of it within the tree's spheres (drawn 20 units up).
    for (int i = 0; i < kTreeCount; ++i) {
        SCOPED_TRACE(i);
        const Vector3& b = kTreeBases[i];
        bool trunkAtBase = false;
        for (int v = 0; v < trunks.vertexCount; ++v) {
            const float* p = &trunks.vertices[v * 3];
            trunkAtBase |=
                std::hypot(p[0] - b.x, p[2] - b.z) < 1.0f && std::fabs(p[1] + 20.0f - b.y) < 1.1f;
        }
        EXPECT_TRUE(trunkAtBase);
        float widest = 0.0f;
        for (int v = 0; v < crowns.vertexCount; ++v) {
            const float* p = &crowns.vertices[v * 3];
            if (std::hypot(p[0] - b.x, p[2] - b.z) > 8.0f) continue;
            widest = std::max(widest, std::hypot(p[0] - b.x, p[2] - b.z));
            float outside = 1e9f;
            for (int c = 0; c < 3; ++c)
                outside = std::min(
                    outside,
                    Distance(p, b.x, b.y + kTreeBodyLift + kTreeChildHeights[c] - 20.0f, b.z) -
                        kTreeChildRadii[c]);
            EXPECT_LT(outside, 1.0f) << "crown vertex " << v;
        }
        EXPECT_GT(widest, 3.2f);
    }
    // Every rock fills its sphere and stays within it.
    for (int i = 0; i < kRockCount; ++i) {
        SCOPED_TRACE(i);
        const ObstacleSphere& s = kRocks[i];
        float farthest = 0.0f;
        for (int v = 0; v < rocks.vertexCount; ++v) {
            const float d =
                Distance(&rocks.vertices[v * 3], s.centre.x, s.centre.y - 20.0f, s.centre.z);
            if (d < s.radius + 1.0f) farthest = std::max(farthest, d);
        }
        EXPECT_GT(farthest, 0.85f * s.radius);
    }
    for (int v = 0; v < rocks.vertexCount; ++v) {
        float outside = 1e9f;
        for (const ObstacleSphere& s : kRocks)
            outside = std::min(outside, Distance(&rocks.vertices[v * 3], s.centre.x,
                                                 s.centre.y - 20.0f, s.centre.z) -
                                            s.radius);
        EXPECT_LT(outside, 0.5f) << "rock vertex " << v;
    }
}

// The harness's wizard mode in every action, assembled into one picture:
// VESK_WIZARD_SHEET names where it goes (a scratch file otherwise).
TEST(WizardContactSheet, EveryActionShowsTheWizardAndTheDrownedOneIsGone) {
    // Tiles are the middle of each 640 x 480 shot at half size.
    const int kColumns = 6, kTileW = 220, kTileH = 220;
    const int kCropX = 100, kCropY = 20; // from the shot's bottom left
    std::vector<std::vector<int>> rows;
    std::string arguments = "--mode wizard --frames 117";
    for (const Action& action : kActions) {
        std::vector<int> frames;
        const int count = action.last - action.first + 1;
        const int shown = std::min(kColumns, count);
        for (int k = 0; k < shown; ++k)
            frames.push_back(action.first + (shown == 1 ? 0 : k * (count - 1) / (shown - 1)));
        rows.push_back(frames);
        for (int f : frames)
            arguments += " --shot " + std::to_string(f) + ":" +
                         ScratchPath("wizard" + std::to_string(f) + ".png");
    }
    ASSERT_EQ(RunHarness(arguments), 0);

    const int sheetW = kColumns * kTileW, sheetH = int(rows.size()) * kTileH;
    std::vector<unsigned char> sheet(size_t(sheetW) * sheetH * 4, 255);
    int standHeight = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t k = 0; k < rows[r].size(); ++k) {
            const int frame = rows[r][k];
            SCOPED_TRACE(std::string(kActions[r].name) + " frame " + std::to_string(frame));
            RgbaPicture shot;
            ASSERT_TRUE(ReadPng(ScratchPath("wizard" + std::to_string(frame) + ".png"), shot));
            int robe = 0, top = -1, bottom = 480;
            for (int y = 0; y < shot.height; ++y)
                for (int x = 0; x < shot.width; ++x) {
                    const uint8_t* p = shot.At(x, y);
                    if (p[0] > 90 && p[0] > 2 * p[1] && p[0] > 2 * p[2]) {
                        ++robe;
                        top = std::max(top, y);
                        bottom = std::min(bottom, y);
                    }
                }
            if (frame == 98) {
                EXPECT_EQ(robe, 0); // under the ground
            } else {
                EXPECT_GT(robe, 500);
            }
            if (frame == 0) standHeight = top - bottom;
            if (frame == 78) {
                EXPECT_LT(top - bottom, standHeight * 0.5);
            }
            // Rows from the bottom, as WritePng takes them.
            const int tileX = int(k) * kTileW, tileY = sheetH - int(r + 1) * kTileH;
            for (int y = 0; y < kTileH; ++y)
                for (int x = 0; x < kTileW; ++x) {
                    unsigned char* d = &sheet[(size_t(tileY + y) * sheetW + tileX + x) * 4];
                    for (int c = 0; c < 3; ++c) {
                        int sum = 0;
                        for (int dy = 0; dy < 2; ++dy)
                            for (int dx = 0; dx < 2; ++dx)
                                sum += shot.At(kCropX + 2 * x + dx, kCropY + 2 * y + dy)[c];
                        d[c] = (unsigned char)(sum / 4);
                    }
                    // A thin line between the tiles.
                    if (x == 0 || y == 0) d[0] = d[1] = d[2] = 255;
                }
        }
    }
    const char* wanted = std::getenv("VESK_WIZARD_SHEET");
    const std::string path = wanted && *wanted ? wanted : ScratchPath("wizard_sheet.png");
    ASSERT_TRUE(WritePng(path.c_str(), sheetW, sheetH, sheet.data()));
    std::printf("contact sheet: %s (rows: stand, standToWalk, walk, walkToStand, cast, die, "
                "dead, drown, drowned, walkCast)\n",
                path.c_str());
}
