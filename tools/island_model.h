// The one description of the island that every picture of it is drawn from,
// so heights, ground colours, light and sea agree.
#pragma once

#include "math/vector.h"
#include "world/island_layout.h"

#include <cstdint>

constexpr int kIslandGrid = 65;
constexpr float kIslandSpacing = 6.25f;
constexpr float kIslandHeightScale = 60.0f / 255.0f;
// The ground texture and light map span this square, centred on the origin.
constexpr float kIslandSize = 400.0f;

constexpr int kSeaGrid = 82;
constexpr float kSeaSpacing = 400.0f / 27.0f;
// Sea vertices whose row and column both lie in this range are under the island.
constexpr int kSeaIslandFirst = 27;
constexpr int kSeaIslandLast = 55;

struct IslandModel {
    // [grid row][column]; grid row r lies at z = (r - 32) * spacing, column c
    // at x = (c - 32) * spacing.
    uint8_t samples[kIslandGrid][kIslandGrid];

    float GridHeight(int row, int column) const {
        return samples[row][column] * kIslandHeightScale;
    }
    // The game's ground height: the inverse-distance blend of the four corners
    // of the cell, with points off the map clamped just inside it.
    float Height(float x, float z) const;
    // A smooth normal (per-vertex normals blended bilinearly), for shading.
    Vector3 Normal(float x, float z) const;
};

// Built on first use; the same every run.
const IslandModel& Island();

// Ground colour (0..255 RGB) at a world point, from height, slope and a few
// fixed patterns; the sea bed beyond the grid continues it.
void GroundColour(float x, float z, float rgb[3]);
// Light reaching the ground (0..255 RGB, with headroom for fire light).
void GroundLight(float x, float z, float rgb[3]);
// The light of open flat ground in full sun, for pictures that are not lit
// by the light map but must match lit ground.
void FlatGroundLight(float rgb[3]);

// World x (or z) of sea vertex column (or row) i.
inline float SeaCoordinate(int i) {
    return (float(i) - 40.5f) * kSeaSpacing;
}
// Sea-bed height under a sea vertex, 0..60.
float SeabedHeight(int row, int column);
