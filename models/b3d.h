// Models in the game's own B3D file format: the reader that owns a loaded
// model (its embedded textures, static and animated meshes) and draws it for
// one animation frame, and the writer the asset generator makes models with.
#pragma once

#include "models/mesh.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct Texture;

// Texture names in the file are shorter than this.
constexpr int kTextureNameLimit = 50;

class B3D {
public:
    B3D();
    virtual ~B3D() = default;
    B3D(const B3D&) = delete;
    B3D& operator=(const B3D&) = delete;

    // Reads the model; a missing file gives false quietly, a malformed one
    // the error box as well. On false the model is left empty (whatever it
    // held before is gone), so drawing it draws nothing.
    bool Load(const char* path);
    // Static meshes, then animated meshes at the given frame, each in file
    // order and only while its own flag and the model's are set.
    virtual void Render(int frame);

    // The first animated mesh of exactly this name (case counts), or null.
    AnimMesh* FindAnimMesh(const char* name);
    // Groups that drew with texture i draw with texture j and the reverse;
    // indices outside the table are ignored.
    void SwapTextures(int i, int j);
    // Every static vertex and every animated frame position times f; stored
    // normals stay as they are.
    void ScalePositions(float f);
    // Colour components below f become f, so no untextured group goes black.
    void RaiseColours(float f);

    char header[5] = {0, 0, 0, 0, 0};
    bool visible = true;
    int32_t meshCount = 0;
    std::unique_ptr<Mesh[]> meshes;
    int32_t animMeshCount = 0;
    std::unique_ptr<AnimMesh[]> animMeshes;
    int32_t textureCount = 0;
    std::unique_ptr<Texture*[]> textures; // records of the texture table, not owned

private:
    void Clear();
};

// An embedded texture: a complete image file (BMP or RAW) under a name whose
// extension tells its format.
struct EmbeddedTexture {
    std::string name;
    std::vector<unsigned char> data;
};

// A model as the generator writes it. Groups index `textures`.
struct B3DContents {
    char header[5] = {0, 0, 0, 0, 0};
    std::vector<EmbeddedTexture> textures;
    std::vector<const Mesh*> meshes;
    std::vector<const AnimMesh*> animMeshes;
};

// False when a texture name is too long or the stream takes fewer bytes.
bool WriteB3D(FILE* file, const B3DContents& contents);
