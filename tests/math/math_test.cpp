/*
 * Checks the math helpers against worked values and so fixes the conventions their callers depend
 * on: angles in degrees from -180 to 180, column-major matrices, integer results that are
 * truncated. Tables of cases are run through one call after another. The duel's random stream and
 * the sine table are shared state, so tests call SeedDuelRandom or BuildTrigTables before they
 * draw or read.
 */
#include "math/angles.h"
#include "math/random_generator.h"
#include "math/trig_table.h"
#include "math/utility.h"
#include "math/vector.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

TEST(Angles, WrapAndDifference) {
    struct Case {
        float in, wrapped;
    };
    // Both 180 and -180 stay as they are, and 540 - 720 gives -180. At 1e10 neighbouring floats
    // are 1024 apart, so taking off 360 at a time would never change the value; 1e10 is 27777777
    // turns plus 280, which wraps to -80.
    const Case cases[] = {{190, -170}, {540, -180},  {180, 180},   {-180, -180}, {-190, 170},
                          {-540, 180}, {725, 5},     {0, 0},       {-725, -5},   {179.5f, 179.5f},
                          {1e6f, -80}, {1e10f, -80}, {-1e10f, 80}, {3e9f, 120}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(WrapAngle(c.in), c.wrapped) << c.in;
        float inPlace = c.in;
        WrapAngleInPlace(&inPlace);
        EXPECT_FLOAT_EQ(inPlace, c.wrapped) << c.in;
    }
    // The first angle minus the second, the short way round: 10 - 350 = -340, wrapped to 20.
    EXPECT_FLOAT_EQ(AngleDiff(10, 350), 20);
    EXPECT_FLOAT_EQ(AngleDiff(350, 10), -20);
    Vector3 angles = {370, -370, 900};
    WrapAngles(angles);
    EXPECT_FLOAT_EQ(angles.x, 10);
    EXPECT_FLOAT_EQ(angles.y, -10);
    EXPECT_FLOAT_EQ(angles.z, -180);
}

TEST(Vectors, DirectionsAndAnglesConvertBothWays) {
    struct Case {
        Vector3 v;
        float length, pitch, yaw;
    };
    // Yaw 0 looks along +z and 90 along +x; pitch is positive downwards, so (0, -5, 0) has pitch
    // 90.
    const Case cases[] = {
        {{0, 0, 5}, 5, 0, 0},  {{0, 0, -5}, 5, 0, 180}, {{0, -5, 0}, 5, 90, 0},
        {{3, 0, 0}, 3, 0, 90}, {{-3, 0, 0}, 3, 0, -90}, {{0, 0, 0}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        float length;
        Vector3 angles;
        VecToAngles(c.v, length, angles);
        EXPECT_FLOAT_EQ(length, c.length);
        EXPECT_NEAR(angles.x, c.pitch, 1e-4);
        EXPECT_NEAR(angles.y, c.yaw, 1e-4);
        EXPECT_EQ(angles.z, 0.0f);
        if (c.length == 0) continue;
        Vector3 back;
        AnglesToVec(angles, length, back);
        EXPECT_NEAR(back.x, c.v.x, 1e-4);
        EXPECT_NEAR(back.y, c.v.y, 1e-4);
        EXPECT_NEAR(back.z, c.v.z, 1e-4);
    }
    Vector3 out;
    AnglesToVec({0, 90, 0}, 2, out);
    EXPECT_NEAR(out.x, 2, 1e-6);
    EXPECT_NEAR(out.y, 0, 1e-6);
    EXPECT_NEAR(out.z, 0, 1e-6);
}

TEST(Vectors, NormalizeCrossAndTriangleNormal) {
    // A length of 0 must not be divided by: the NaN from 0/0 would fail these comparisons.
    Vector3 zero = {0, 0, 0};
    VecNormalize(zero);
    EXPECT_EQ(zero.x, 0.0f);
    EXPECT_EQ(zero.y, 0.0f);
    EXPECT_EQ(zero.z, 0.0f);

    Vector3 v = {3, 0, 4};
    VecNormalize(v);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);

    Vector3 normal;
    TriangleNormal(normal, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    EXPECT_FLOAT_EQ(normal.z, 1.0f); // counter-clockwise seen from +z faces +z
    Vector3 cross;
    VecCross(cross, {0, 1, 0}, {0, 0, 1});
    EXPECT_FLOAT_EQ(cross.x, 1.0f);
}

TEST(Matrices, MultiplyMatchesColumnMajorComposition) {
    // Translate by (1, 2, 3) then scale by 2: a point p maps to 2p + t.
    Matrix4 translate = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}};
    Matrix4 scale = {{2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1}};
    Matrix4 out;
    // The right-hand matrix reaches the point first: (1, 1, 1) is doubled, then moved, to (3, 4,
    // 5). With the factors swapped below it is moved first and lands on (4, 6, 8).
    MatMultiply(translate, scale, out);
    EXPECT_FLOAT_EQ(out.m[0], 2);
    EXPECT_FLOAT_EQ(out.m[12], 1);
    EXPECT_FLOAT_EQ(out.m[13], 2);
    EXPECT_FLOAT_EQ(out.m[14], 3);
    MatMultiply(scale, translate, out);
    EXPECT_FLOAT_EQ(out.m[12], 2);
    EXPECT_FLOAT_EQ(out.m[14], 6);
}

TEST(Utility, RoundingTable) {
    struct Case {
        float x;
        int round, ceil;
    };
    // RoundFloat has a rule of its own: 2.5 goes to 2 and -1.7 to -1, where std::lround gives 3
    // and -2, so the two can't be exchanged.
    const Case cases[] = {{2.5f, 2, 3}, {2.6f, 3, 3},    {2.0f, 2, 2},
                          {2.1f, 2, 3}, {-1.7f, -1, -1}, {0.0f, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(RoundFloat(c.x), c.round) << c.x;
        EXPECT_EQ(CeilFloat(c.x), c.ceil) << c.x;
    }
}

TEST(Utility, RandomIntStaysInRange) {
    SeedDuelRandom(7);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(RandomInt(1), 0);
        EXPECT_EQ(RandomInt(0), 0);
        int r = RandomInt(6);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 6);
    }
}

// The duel's dice come from the seed alone: what else the process draws
// from the C library's generator (the music synthesiser does, at its set-up)
// leaves them as they were, and the effects' stream is a different sequence.
TEST(Utility, DuelDiceComeFromTheSeedAlone) {
    SeedDuelRandom(42);
    std::vector<int> first;
    for (int i = 0; i < 64; ++i) first.push_back(RandomInt(32768));
    SeedDuelRandom(42);
    for (int i = 0; i < 1000; ++i) (void)std::rand();
    std::vector<int> again;
    for (int i = 0; i < 64; ++i) again.push_back(RandomInt(32768));
    EXPECT_EQ(first, again);

    // Seeded with 42 again, so effects drawn from the duel's stream would repeat first exactly and
    // fail the check.
    SeedDuelRandom(42);
    std::vector<int> effects;
    for (int i = 0; i < 64; ++i) effects.push_back(EffectRandomInt(32768));
    EXPECT_NE(first, effects);
    SeedDuelRandom(43);
    std::vector<int> other;
    for (int i = 0; i < 64; ++i) other.push_back(RandomInt(32768));
    EXPECT_NE(first, other);
}

// Raw values span the 31 bits, and RandomInt keeps the low 15 of them.
TEST(Utility, GeneratorValuesAreThirtyOneBitsAndRandomIntTheLowFifteen) {
    // Two generators with one seed stay in step while Int takes one value per call. A raw 40000
    // keeps 40000 - 32768 = 7232, and 7232 / 32768 * 1000 truncates to 220.
    RandomGenerator raw(9), forInt(9);
    int32_t highest = 0;
    for (int i = 0; i < 4000; ++i) {
        const int32_t v = raw.Next();
        ASSERT_GE(v, 0);
        highest = v > highest ? v : highest;
        EXPECT_EQ(forInt.Int(1000), int((v % 32768) / 32768.0 * 1000));
    }
    EXPECT_GT(highest, 1 << 30);
}

TEST(Utility, SineTable) {
    BuildTrigTables();
    EXPECT_FLOAT_EQ(sineTable[0], 0.0f);
    // A quarter turn is 256 entries, so a whole one is 1024.
    EXPECT_NEAR(sineTable[256], 1.0f, 1e-6);
    EXPECT_NEAR(sineTable[512], 0.0f, 1e-6);
    EXPECT_NEAR(sineTable[768], -1.0f, 1e-6);
}

TEST(Utility, WidenStringKeepsSignAndStops) {
    uint16_t wide[256];
    // Sign extension turns 0xE9 into 0xFFE9, which is 65513 and not 233.
    const char text[] = {'a', char(0xE9), 0, 'x'};
    WidenString(text, wide);
    EXPECT_EQ(wide[0], 'a');
    EXPECT_EQ(wide[1], uint16_t(-23)); // 0xE9 as a signed char
    EXPECT_EQ(wide[2], 0);
}
