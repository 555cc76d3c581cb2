// Every generated picture read back through the game's image loader: its
// format and size, and the conventions its reader relies on.
#include "media/image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "support/harness_run.h"
#include "tools/data_file.h"

namespace {

bool LoadData(const std::string& name, CImage& image) {
    return image.LoadBMP((std::string(VESK_DATA_DIR) + "/" + name).c_str());
}

struct PictureCase {
    const char* name;
    int size;
    int channels;
};

const PictureCase kPictures[] = {
    {"textures/islandheightmap.bmp", 65, 1},
    {"textures/landscape/basetex.bmp", 256, 3},
    {"textures/landscape/lightmap.bmp", 512, 3},
    {"textures/seabed.bmp", 256, 3},
    {"textures/depthmap.bmp", 82, 1},
    {"textures/waveSyncMap.bmp", 82, 1},
    {"textures/seaAlphaMap.bmp", 82, 1},
    {"textures/sky/sky0.bmp", 256, 3},
    {"textures/sky/sky1.bmp", 256, 3},
    {"textures/sky/sky2.bmp", 256, 3},
    {"textures/sky/sky3.bmp", 256, 3},
    {"textures/sky/sky4.bmp", 256, 3},
    {"textures/sky/sky5.bmp", 256, 3},
    {"textures/sky/skydome.bmp", 256, 3},
    {"textures/lights/fireLight64.bmp", 64, 3},
    {"textures/quicksand/quicksand.bmp", 32, 3},
    {"textures/quicksand/quicksandAlpha.bmp", 32, 1},
    {"textures/particle32.bmp", 32, 1},
    {"textures/crosshair.bmp", 32, 3},
    {"textures/symbols/redHealth.bmp", 32, 3},
    {"textures/symbols/blueHealth.bmp", 32, 3},
    {"textures/symbols/healthAlpha.bmp", 32, 1},
    {"textures/symbols/fire.bmp", 32, 3},
    {"textures/symbols/water.bmp", 32, 3},
    {"textures/symbols/air.bmp", 32, 3},
    {"textures/symbols/earth.bmp", 32, 3},
    {"textures/symbols/spellAlpha.bmp", 32, 1},
    {"textures/text/impactVerdana16.bmp", 512, 1},
    {"textures/intro/karnholt.bmp", 256, 3},
    {"textures/intro/Vesk2.bmp", 256, 1},
    {"textures/intro/orvelline.bmp", 256, 1},
    {"textures/intro/tashquin.bmp", 256, 1},
};

TEST(PictureAssets, EveryPictureLoadsWithItsSizeAndChannels) {
    for (const PictureCase& c : kPictures) {
        CImage image;
        ASSERT_TRUE(LoadData(c.name, image)) << c.name;
        EXPECT_EQ(image.GetWidth(), c.size) << c.name;
        EXPECT_EQ(image.GetHeight(), c.size) << c.name;
        EXPECT_EQ(image.GetChannels(), c.channels) << c.name;
        // The loader trusts the header; the file must hold exactly the rows it promises.
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ReadBytes(std::string(VESK_DATA_DIR) + "/" + c.name, bytes));
        const size_t row = (size_t(c.size) * c.channels + 3) / 4 * 4;
        EXPECT_EQ(bytes.size(), 54 + (c.channels == 1 ? 1024 : 0) + row * c.size) << c.name;
    }
}

// OpenGL's face selection: which face and texel a texture direction reads.
const uint8_t* CubeTexel(const CImage faces[6], float x, float y, float z) {
    const float ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
    int face;
    float sc, tc, ma;
    if (ax >= ay && ax >= az) {
        face = x > 0 ? 0 : 1, ma = ax, sc = x > 0 ? -z : z, tc = -y;
    } else if (ay >= az) {
        face = y > 0 ? 2 : 3, ma = ay, sc = x, tc = y > 0 ? z : -z;
    } else {
        face = z > 0 ? 4 : 5, ma = az, sc = z > 0 ? x : -x, tc = -y;
    }
    const int n = faces[face].GetWidth();
    int s = int((sc / ma + 1.0f) * 0.5f * n), t = int((tc / ma + 1.0f) * 0.5f * n);
    s = s < 0 ? 0 : (s >= n ? n - 1 : s);
    t = t < 0 ? 0 : (t >= n ? n - 1 : t);
    return faces[face].GetData() + (size_t(t) * n + s) * 3;
}

class SkyAssets : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 6; ++i)
            ASSERT_TRUE(LoadData("textures/sky/sky" + std::to_string(i) + ".bmp", faces[i]));
    }
    CImage faces[6];
};

// The box shows direction d with the texel of -d: looking at the sun must
// find the sun, and looking up the sky must be brighter blue than the ground haze.
TEST_F(SkyAssets, SunAndZenithWhereTheBoxLooks) {
    const uint8_t* sun = CubeTexel(faces, -0.6727f, -0.3648f, -0.6437f);
    EXPECT_GT(sun[0], 245);
    EXPECT_GT(sun[1], 240);
    const uint8_t* away = CubeTexel(faces, 0.6727f, -0.3648f, 0.6437f);
    EXPECT_LT(away[0], 230);
    const uint8_t* up = CubeTexel(faces, 0.3f, -1.0f, -0.2f);
    EXPECT_GT(up[2], up[0] + 40) << "zenith not blue";
}

// Directions just either side of every cube edge read colours no further
// apart than neighbouring texels inside a face do.
TEST_F(SkyAssets, FacesMeetWithoutSeams) {
    const float e = 0.003f;
    double seam = 0.0;
    int seamCount = 0;
    for (int axis = 0; axis < 3; ++axis) {
        for (int sa = -1; sa <= 1; sa += 2) {
            for (int sb = -1; sb <= 1; sb += 2) {
                for (float u = -0.95f; u <= 0.95f; u += 0.01f) {
                    // An edge runs along `axis`; the other two coordinates are +-1.
                    float p[3], q[3];
                    const int a = (axis + 1) % 3, b = (axis + 2) % 3;
                    p[axis] = q[axis] = u;
                    p[a] = sa * 1.0f, p[b] = sb * (1.0f - e);
                    q[a] = sa * (1.0f - e), q[b] = sb * 1.0f;
                    const uint8_t* one = CubeTexel(faces, p[0], p[1], p[2]);
                    const uint8_t* two = CubeTexel(faces, q[0], q[1], q[2]);
                    for (int i = 0; i < 3; ++i) seam += std::abs(one[i] - two[i]);
                    ++seamCount;
                }
            }
        }
    }
    double inside = 0.0;
    int insideCount = 0;
    for (const CImage& face : faces) {
        const int n = face.GetWidth();
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x + 1 < n; ++x) {
                for (int i = 0; i < 3; ++i)
                    inside += std::abs(face.GetData()[(y * n + x) * 3 + i] -
                                       face.GetData()[(y * n + x + 1) * 3 + i]);
                ++insideCount;
            }
        }
    }
    EXPECT_LT(seam / seamCount, 3.0 * inside / insideCount + 2.0);
}

TEST(FontAssets, AtlasAndWidthsAsTheFontReadsThem) {
    CImage atlas;
    ASSERT_TRUE(LoadData("textures/text/impactVerdana16.bmp", atlas));
    std::vector<uint8_t> widths;
    ASSERT_TRUE(
        ReadBytes(std::string(VESK_DATA_DIR) + "/textures/text/impactVerdana16.dat", widths));
    ASSERT_EQ(widths.size(), 256u);
    // Ink of glyph g's cell outside its centred slice of the given width.
    auto ink = [&](int g, bool outside) {
        const int row = 15 - g / 16, column = g % 16; // rows from the bottom of the picture
        const int offset = (32 - widths[g]) / 2;
        int sum = 0;
        for (int y = row * 32; y < row * 32 + 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const bool in = x >= offset && x < offset + widths[g];
                if (in != outside) sum += atlas.GetData()[y * 512 + column * 32 + x];
            }
        }
        return sum;
    };
    for (int set : {0, 128}) {
        for (int c = 33; c < 127; ++c) {
            const int g = set + c - 32;
            EXPECT_GT(widths[g], 0) << "glyph " << g;
            EXPECT_LE(widths[g], 32) << "glyph " << g;
            EXPECT_GT(ink(g, false), 255 * 4) << "glyph " << g << " is empty";
            // A little antialiasing may spill over; whole strokes must not.
            EXPECT_LT(ink(g, true), 255 * 12) << "glyph " << g << " is cut by its width";
        }
        EXPECT_EQ(ink(set, false), 0) << "space has ink";
        EXPECT_GT(widths[set], 0) << "space has no width";
        EXPECT_EQ(widths[set + 96], widths[set + '>' - 32]) << "indent and arrow differ";
        EXPECT_EQ(ink(set + 96, false), 0);
        EXPECT_GT(widths[set + 98], 0);
        EXPECT_EQ(widths[set + 98], widths[set + 99]);
        EXPECT_GT(ink(set + 99, false), ink(set + 98, false)) << "knob no bigger than the track";
    }
    // The display face of the upper half is bolder than the console's face.
    EXPECT_GT(ink('W' - 32, false), ink(128 + 'W' - 32, false));
}

// Pictures that are added onto the scene or drawn as light must fade to black
// at their borders; masks must be clear in the corners and solid inside.
struct BorderCase {
    const char* name;
    bool clearBorder; // every border pixel black
    bool solidCentre; // the centre pixel bright
};

const BorderCase kBorders[] = {
    {"textures/lights/fireLight64.bmp", true, true},
    {"textures/particle32.bmp", true, true},
    {"textures/quicksand/quicksandAlpha.bmp", true, true},
    {"textures/crosshair.bmp", false, true},
    {"textures/symbols/healthAlpha.bmp", false, true},
    {"textures/symbols/spellAlpha.bmp", false, true},
    {"textures/intro/karnholt.bmp", true, false},
    {"textures/intro/Vesk2.bmp", true, false},
    {"textures/intro/orvelline.bmp", true, false},
    {"textures/intro/tashquin.bmp", true, false},
};

TEST(PictureAssets, LightPicturesFadeToBlackAndMasksAreSolid) {
    for (const BorderCase& c : kBorders) {
        CImage image;
        ASSERT_TRUE(LoadData(c.name, image)) << c.name;
        const int n = image.GetWidth(), ch = image.GetChannels();
        auto at = [&](int x, int y) { return image.GetData() + (size_t(y) * n + x) * ch; };
        int border = 0, corners = 0, total = 0;
        for (int i = 0; i < n; ++i) {
            for (int k = 0; k < ch; ++k) {
                border = std::max({border, int(at(i, 0)[k]), int(at(i, n - 1)[k]), int(at(0, i)[k]),
                                   int(at(n - 1, i)[k])});
            }
        }
        for (int k = 0; k < ch; ++k)
            corners = std::max({corners, int(at(0, 0)[k]), int(at(n - 1, n - 1)[k])});
        for (int i = 0; i < image.GetSize(); ++i) total += image.GetData()[i];
        EXPECT_EQ(corners, 0) << c.name;
        if (c.clearBorder) {
            EXPECT_EQ(border, 0) << c.name;
        }
        if (c.solidCentre) {
            EXPECT_GT(at(n / 2, n / 2)[0], 200) << c.name;
        }
        EXPECT_GT(total, image.GetSize() * 4) << c.name << " is nearly empty";
    }
}

// The quicksand patch is about 40 world units across on a ground texture of
// 1.5625 units a texel.
TEST(PictureAssets, QuicksandPatchIsAboutFortyUnitsAcross) {
    CImage alpha;
    ASSERT_TRUE(LoadData("textures/quicksand/quicksandAlpha.bmp", alpha));
    EXPECT_EQ(alpha.GetWidth() % 4, 0);
    int covered = 0;
    for (int i = 0; i < alpha.GetSize(); ++i) covered += alpha.GetData()[i] >= 128;
    const float across = 2.0f * std::sqrt(covered / 3.14159f) * 1.5625f;
    EXPECT_NEAR(across, 40.0f, 6.0f);
}

TEST(PictureAssets, GeneratorWritesTheSameBytesAgain) {
    const std::string folder = ScratchPath("data");
    const std::string command =
        std::string(VESK_TOOLS_DIR) + "/vesk-assets " + folder + " >/dev/null";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const char* name : {"textures/islandheightmap.bmp", "textures/landscape/lightmap.bmp",
                             "textures/sky/sky3.bmp", "textures/text/impactVerdana16.bmp",
                             "textures/text/impactVerdana16.dat", "textures/intro/tashquin.bmp"}) {
        std::vector<uint8_t> built, again;
        ASSERT_TRUE(ReadBytes(std::string(VESK_DATA_DIR) + "/" + name, built)) << name;
        ASSERT_TRUE(ReadBytes(folder + "/" + name, again)) << name;
        EXPECT_TRUE(built == again) << name << " differs between runs";
    }
}

} // namespace
