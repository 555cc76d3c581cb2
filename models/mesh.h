// The meshes a model is made of: static triangle meshes and vertex-animated
// ones, the records they read from and write to a model file, and their
// drawing from vertex arrays.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

class B3D;
namespace model_io {
class ReadBudget;
}

// Stored exactly as in the file.
struct Triangle {
    uint32_t indices[3];
    float cornerNormals[3][3];
    float cornerTexCoords[3][2];
};
static_assert(sizeof(Triangle) == 72, "a triangle is read and written as one 72-byte record");

// Triangles sharing one texture of the owning model, or none (-1).
struct TriangleGroup {
    std::unique_ptr<Triangle[]> triangles;
    int32_t triangleCount = 0;
    int32_t textureIndex = -1;
};

// One pose of an animated mesh: a position and a smooth normal per vertex.
struct MeshFrame {
    std::unique_ptr<float[]> positions;
    std::unique_ptr<float[]> normals;
    // The positions as loaded, kept when a frame is scaled before its normals
    // are filled: normals from the rounded, scaled positions would differ in
    // their last bits from those the loaded ones give.
    std::unique_ptr<float[]> normalSource;
    bool normalsReady = false;
};

constexpr int kMeshNameLength = 50;
// More frames than any animation needs; a file asking for more is malformed
// even when its frames hold no vertices and so take no room in it.
constexpr int kMaxMeshFrames = 65536;

// The state an untextured group draws in: diffuse from `colour` through
// colour tracking of the front face, no ambient or specular light, and on a
// two-sided mesh a back face 20 % darker. Leaves colour tracking on.
void SetPlainGroupMaterial(const float colour[3], bool twoSided);

class Mesh {
public:
    Mesh();
    virtual ~Mesh() = default;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    // Writes the static mesh record so that Read restores it; false when the
    // stream takes fewer bytes.
    virtual bool Write(FILE* file) const;
    // Reads a static mesh record at the stream's position. False when the
    // record is malformed or the file ends inside it; the mesh is then to be
    // thrown away. Texture indices are checked by the model, which knows its
    // texture table.
    virtual bool Read(FILE* file);
    // Draws with the mesh's own vertices and the stored corner normals.
    virtual void Render();

    // Truncated to kMeshNameLength characters.
    void SetName(const char* text);

    std::unique_ptr<float[]> vertices; // 3 per vertex; none for an animated mesh
    std::unique_ptr<TriangleGroup[]> groups;
    bool visible = true;
    char name[kMeshNameLength + 1];
    int32_t vertexCount = 0;
    int32_t groupCount = 0;
    B3D* owner = nullptr;
    float colour[3] = {1.0f, 1.0f, 1.0f};
    bool twoSided = false;

protected:
    bool WriteHeader(FILE* file) const;
    bool WriteGroups(FILE* file) const;
    bool ReadHeader(FILE* file);
    bool ReadGroups(FILE* file);
    // Static meshes use each corner's stored normal and tint textured groups
    // white; animated meshes pass their frame's vertex normals and leave the
    // caller's colour on textured groups. Drawn from vertex arrays, one
    // glDrawArrays a group, the state changed only between groups that differ.
    void DrawGroups(const float* positions, const float* vertexNormals);
    // The corner array sized for the groups (once loaded, it never changes).
    void PrepareCorners();
    void FillCorners(const float* positions, const float* vertexNormals);

    // Texture coordinates (2), normal (3) and position (3) of each corner of
    // each triangle, group after group, refilled from the vertices at each draw.
    static constexpr int kCornerFloats = 8;
    std::unique_ptr<float[]> corners;
    int64_t cornerCapacity = 0;
};

class AnimMesh : public Mesh {
public:
    AnimMesh() = default;

    bool Write(FILE* file) const override;
    // The frames are charged against a budget for the rest of the file.
    bool Read(FILE* file) override;
    // The same against a budget the caller shares over a whole model file.
    bool Read(FILE* file, model_io::ReadBudget& budget);

    // Smooth per-vertex normals of every frame from its faces, all at once
    // (counter-clockwise faces are front faces); a load reserves them instead
    // and each frame's are filled when it is first used, to the same values.
    void ComputeFrameNormals();
    // Room for every frame's normals, each frame's filled as ComputeFrameNormals
    // would when the frame is first drawn: the wizard has hundreds of poses,
    // and start-up waited for all of them although the first frames show few.
    void ReserveFrameNormals();
    // A frame's smooth normals, filled on first use by drawing or anything
    // else that reads them; null outside 0..frameCount-1 or with no room made.
    const float* FrameNormals(int frame);
    // Frames outside 0..frameCount-1 draw nothing.
    void RenderFrame(int frame);
    // Every frame's positions times f; normals stay those of the shape as loaded.
    void ScalePositions(float f);

    std::unique_ptr<MeshFrame[]> frames;
    int32_t frameCount = 0;

private:
    void FillFrameNormals(MeshFrame& pose) const;

    std::vector<uint32_t> faceCorners; // three vertex indices a triangle
};
