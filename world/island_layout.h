// Where things stand on the island and where its light comes from. The duel
// places its obstacles here, the computer player heads for the high ground in
// a flood, and the asset generator shapes and lights the terrain and the
// scenery to match.
#pragma once

#include "math/vector.h"

// Tree base points: the ground under each tree's trunk.
constexpr int kTreeCount = 7;
constexpr Vector3 kTreeBases[kTreeCount] = {
    {-89.03f, 28.1473f, 4.51f},   {17.007f, 26.744f, -85.55f}, {42.4f, 27.021f, -58.98f},
    {35.768f, 27.491f, -40.047f}, {-102.0f, 27.5f, 71.631f},   {1.03f, 33.62f, 119.705f},
    {27.529f, 37.33f, 129.223f},
};
// A tree's collision body: the root sphere's centre is this far above the base
// point, and its three child spheres (trunk foot, crown, crown top) are offset
// further by these heights with these radii.
constexpr float kTreeBodyLift = 2.85f;
constexpr float kTreeBodyRadius = 4.0f;
constexpr float kTreeChildHeights[3] = {1.0f, 4.5f, 7.0f};
constexpr float kTreeChildRadii[3] = {4.0f, 3.0f, 2.0f};

// The three single obstacle spheres (rocks): centre and radius.
struct ObstacleSphere {
    Vector3 centre;
    float radius;
};
constexpr int kRockCount = 3;
constexpr ObstacleSphere kRocks[kRockCount] = {
    {{-36.215f, 29.47f, 61.608f}, 1.0f},
    {{-29.0f, 28.3f, 54.6f}, 6.2f},
    {{-31.0f, 30.55f, 54.6f}, 6.2f},
};

// The wizards' start points; they drop from this height onto the ground.
constexpr Vector3 kStartPositions[2] = {{120.0f, 60.0f, 120.0f}, {-100.0f, 60.0f, -100.0f}};

// Places (x, z) that stay dry in a flood.
constexpr int kHighGroundCount = 3;
constexpr float kHighGround[kHighGroundCount][2] = {{46.0f, 88.0f}, {118.0f, 52.0f}, {-9.0f, 4.0f}};

constexpr float kSeaLevel = 20.0f;
constexpr float kFloodLevel = 38.0f;

// The trees model is drawn this far up from the island's origin.
constexpr float kTreesModelLift = 20.0f;

// Toward the sun, the light of the duel; the light maps are baked from it.
constexpr Vector3 kSunDirection = {0.6727f, 0.3648f, 0.6437f};
// GL_LIGHT0's position for the sun: the direction, with w = 0.
constexpr float kSunPosition[4] = {kSunDirection.x, kSunDirection.y, kSunDirection.z, 0.0f};
