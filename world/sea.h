// The animated sea: an 82 x 82 grid of 1200 x 1200 units around the island
// whose vertices bob on sine waves about a level that eases up and down,
// translucent and calm over the shallows, reflecting the sky. Only the part
// inside the view is animated and drawn.
#pragma once

#include "world/heightmap.h"
#include "world/view_frustum.h"

class Skybox;

class CSea : public CHeightmap {
public:
    // The grid is always 82 x 82: the maps and per-vertex tables have that
    // stride built in, so any other size is taken as 82.
    static constexpr int kGrid = 82;
    static constexpr int kBands = 9;

    explicit CSea(int n = kGrid);
    virtual ~CSea() = default;

    // Jumps to the level at once (the spheres follow).
    void SetLevel(float newLevel);
    // Eases from the current level to the target over 200 frame units.
    void MoveLevelTo(float target);
    // Negative amplitudes count as 0.
    void SetWaveAmplitude(float amplitude);

    // One-channel 82 x 82 BMPs; anything else is refused with a message and
    // leaves that table as it was. Stored row r, column c is vertex (r, c).
    bool LoadSeabedMap(const char* path);
    bool LoadAlphaMap(const char* path);
    bool LoadWavePhaseMap(const char* path);

    // Once per update: which columns of each band of 9 rows are in view.
    void Cull(const ViewFrustum& frustum);
    // Once per drawn view: level easing, waves, shallows and normals of the
    // part in view.
    void Animate();
    // Translucent, reflecting the sky; nothing without a sky or before the
    // first Cull.
    void Render();

    // What the frames so far made of the sea, which a duel starts from: the
    // level's easing, and each vertex's wave phase and height (the part out
    // of view keeps the height it had when last in view).
    struct TimeState {
        float level, targetLevel, levelProgress, levelDelta, waveAmplitude;
        float phases[kGrid * kGrid];  // column-major, as wavePhase
        float heights[kGrid * kGrid]; // row-major, as the vertices
    };
    void SaveTimeState(TimeState& state) const;
    // Nothing before the sea is built.
    void RestoreTimeState(const TimeState& state);

    void SetupPatches();
    void BuildNormalTable();
    // For a vertex of height a whose neighbours along x and z are b and c.
    const Vector3& LookupNormal(float a, float b, float c) const;

    // Columns first..last + 9 of a band belong to visible sub-patches.
    struct ColumnRange {
        int32_t first, last;
    };

    int32_t patchCells = 27;
    int32_t subPatchCells = 9;
    float targetLevel;
    float level;
    float levelProgress;
    float levelDelta;
    float seabed[kGrid * kGrid];    // column-major: [column * 82 + row]
    float wavePhase[kGrid * kGrid]; // column-major, radians
    float waveAmplitude = 1.0f;
    ColumnRange visibleRanges[kBands];
    Skybox* sky = nullptr;
    BoundingSphere patchSpheres[9]; // column-major: [q * 3 + p]

private:
    void DrawStrips();
    void UpdateNormals();
    void MovePatchesTo(float y);
    static int BandOf(int row) { return row / 9 < kBands ? row / 9 : kBands - 1; }
    bool LoadMap(const char* path, CImage& image);
};
