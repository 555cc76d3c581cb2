// The height grid the island and the sea are made of: byte samples, the
// vertex arrays built from them, one triangle strip per row pair, and the
// height query every wizard, spell and particle asks.
#pragma once

#include "math/vector.h"

#include <cstdint>

class CImage;
struct Texture;

// Client-side vertex data of one grid, owned by it.
class VertexArrays {
public:
    VertexArrays() = default;
    VertexArrays(const VertexArrays&) = delete;
    VertexArrays& operator=(const VertexArrays&) = delete;
    ~VertexArrays();

    // Positions always, the rest on request; multitexture off.
    void Create(int count, bool texCoords, bool normals, bool colours);
    // With multitexture, texture units 1 and 0 read the same coordinates.
    void Enable();
    // Exactly what Enable enabled.
    void Disable();
    void Release();

    float* texCoords = nullptr;
    float* normals = nullptr;
    float* colours = nullptr;
    float* positions = nullptr;
    int32_t count = 0;
    bool multitexture = false;

private:
    void Free();
    bool secondUnitEnabled = false;
};

// One row pair: for each column, the vertex of row r then that of row r + 1.
struct StripIndices {
    uint32_t* indices = nullptr;
    int32_t count = 0;
};

// The cell around a query point, as GetCell leaves it for InterpolateCell.
struct HeightCell {
    int32_t corners[4][2]; // (column, row): (ix, iz), (ix + 1, iz), (ix, iz + 1), (ix + 1, iz + 1)
    float heights[4];
    float gridX, gridZ;
};

class CHeightmap {
public:
    CHeightmap() = default;
    CHeightmap(const CHeightmap&) = delete;
    CHeightmap& operator=(const CHeightmap&) = delete;
    ~CHeightmap();

    void SetScale(float newSpacing, float newHeightScale);
    // One-channel images of at least 2 x 2 only; anything else is refused
    // with a message and leaves the grid as it was. The first stored image
    // row becomes the last grid row.
    bool BuildFromImage(const CImage& image);
    // Every sample is the low byte of `height` (82 for the sea's grid).
    void CreateFlat(int width, int height);
    void BuildMesh(bool texCoords, bool normals, bool colours);
    void SetTextureFromImage(const CImage& image);
    void SetTexture(Texture* newTexture) { texture = newTexture; }
    // For a grid whose vertices no longer change once built (the terrain):
    // they go to the driver once, compiled with every strip into one display
    // list, which each call then replays. The sea draws its own strips.
    void Draw();

    // Surface height at world (x, z); points off the grid answer from just
    // inside its edge. Reads the vertex heights, so the sea's waves count.
    // Only for a built grid.
    float GetHeight(float x, float z) const;
    // Fills the cell containing (x, z) and returns its highest corner (never
    // below -1000): a cheap test whether a point can be under the surface.
    float GetCell(float x, float z, HeightCell& out) const;
    // The exact height for a cell filled by GetCell.
    static float InterpolateCell(const HeightCell& cell);

    bool IsBuilt() const { return arrays != nullptr && width >= 2 && height >= 2; }

    uint8_t** samples = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    float spacing = 6.25f;
    float heightScale = 0.23529412f; // 60 / 255: sample 255 is 60 units high
    float invHeightScale = 4.25f;
    Texture* texture = nullptr;
    StripIndices* strips = nullptr;
    VertexArrays* arrays = nullptr;
    float normalScale = 0.0f;
    Vector3* normalTable = nullptr;
    uint32_t compiledStrips = 0; // Draw's display list, 0 until the first Draw
    bool compiledMultitexture = false;

protected:
    void Free();
    // Grid coordinates of a world point, clamped onto the grid.
    void GridPoint(float x, float z, float& gx, float& gz) const;
    float VertexY(int column, int row) const {
        return arrays->positions[(row * width + column) * 3 + 1];
    }
};
