// The island: its height grid drawn with the ground texture and the light
// map on two texture units, the sea bed beneath, and the marks spells stamp
// into both textures for one update at a time.
#pragma once

#include "world/dyn_texture.h"
#include "world/heightmap.h"

struct Texture;

class CLand {
public:
    CLand();
    virtual ~CLand() = default;

    void LoadGroundTexture(const char* path);
    void LoadLightMap(const char* path);
    void LoadSeabedTexture(const char* path);
    void LoadLightStamps(const char* path);
    // A 24-bit colour picture and an 8-bit alpha picture of the same size.
    void LoadQuicksandStamps(const char* colourPath, const char* alphaPath);

    // Unlit: current colour x ground x light map, then the sea bed at y = -1.
    void Render();
    // The sea bed's square at y = -1 under the whole island, textured by
    // whatever is bound.
    static void DrawSeabedQuad();
    // First in every update, so a mark shows only while a spell renews it.
    void ClearStamps();
    // Marks at world (x, z); y is not used. Return the mark's slot or -1.
    int StampQuicksand(float x, float y, float z, int stampIndex);
    static bool CanStampQuicksand(float x, float y, float z);
    // Intensity 0 (faintest) to 1 (brightest).
    int StampLight(float x, float y, float z, float intensity);

    CHeightmap heightmap;
    Texture* seabedTexture = nullptr;
    DynTexture lightMap;
    DynTexture groundMap;
};
