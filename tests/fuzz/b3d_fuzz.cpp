// Model files: a refused one leaves the model empty with one message; an
// accepted one indexes only what it holds, has finite positions and normals,
// and draws (through the stand-in) with balanced state at every frame.
#include "fuzz/fuzz_support.h"
#include "models/b3d.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// The message for the input's file, named as the target names it.
std::string FormatMessage(const std::string& path) {
    return "Cannot read file: " + path + "\nfile is not of correct format.";
}

void CheckGroups(const Mesh& mesh, int32_t textureCount) {
    // Comes first because the counts are later cast to size_t, where a negative one would become a
    // huge length.
    FuzzCheck(mesh.vertexCount >= 0 && mesh.groupCount >= 0, "mesh counts are not negative");
    FuzzCheck(std::strlen(mesh.name) <= size_t(kMeshNameLength), "mesh names fit their field");
    for (int g = 0; g < mesh.groupCount; ++g) {
        const TriangleGroup& group = mesh.groups[g];
        // An index of -1 means the group has no texture; otherwise it must lie within the model's
        // table.
        FuzzCheck(group.textureIndex >= -1 && group.textureIndex < textureCount,
                  "groups index the texture table or none");
        for (int t = 0; t < group.triangleCount; ++t)
            for (uint32_t index : group.triangles[t].indices)
                FuzzCheck(index < uint32_t(mesh.vertexCount), "triangles index their vertices");
    }
}

// The count is in floats, three per vertex, and with a count of 0 the pointer is never read.
void CheckFinite(const float* values, size_t count, float limit, const char* what) {
    for (size_t i = 0; i < count; ++i)
        FuzzCheck(std::isfinite(values[i]) && std::fabs(values[i]) <= limit, what);
}

void CheckModel(B3D& model) {
    FuzzCheck(model.textureCount >= 0 && model.meshCount >= 0 && model.animMeshCount >= 0,
              "model counts are not negative");
    for (int i = 0; i < model.textureCount; ++i)
        FuzzCheck(model.textures[i] != nullptr, "every texture record is a handle");
    for (int i = 0; i < model.meshCount; ++i) {
        const Mesh& mesh = model.meshes[i];
        CheckGroups(mesh, model.textureCount);
        FuzzCheck(mesh.owner == &model, "meshes know their model");
        CheckFinite(mesh.vertices.get(), size_t(mesh.vertexCount) * 3, 1e6f,
                    "static positions are finite and within a million units");
    }
    for (int i = 0; i < model.animMeshCount; ++i) {
        AnimMesh& mesh = model.animMeshes[i];
        CheckGroups(mesh, model.textureCount);
        FuzzCheck(mesh.owner == &model, "animated meshes know their model");
        const size_t floats = size_t(mesh.vertexCount) * 3;
        for (int f = 0; f < mesh.frameCount; ++f) {
            CheckFinite(mesh.frames[f].positions.get(), floats, 1e6f,
                        "frame positions are finite and within a million units");
            const float* n = mesh.FrameNormals(f);
            FuzzCheck(n != nullptr || floats == 0, "every frame has its normals");
            for (size_t v = 0; v < floats; v += 3) {
                const double length = std::sqrt(double(n[v]) * n[v] + double(n[v + 1]) * n[v + 1] +
                                                double(n[v + 2]) * n[v + 2]);
                FuzzCheck(length == 0.0 || std::fabs(length - 1.0) < 1e-3,
                          "frame normals are unit vectors or zero");
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartFuzzContext();
    const std::string path = InputFile(data, size, "model.b3d");
    B3D model;
    const bool loaded = model.Load(path.c_str());
    const int messages = TakeMessageCount();
    if (!loaded) {
        // The structure is checked whole before any texture is read, so the
        // format message is the only one.
        FuzzCheck(messages == 1 && LastMessage() == FormatMessage(path),
                  "a refused model shows the format message once");
        FuzzCheck(model.meshCount == 0 && model.animMeshCount == 0 && model.textureCount == 0 &&
                      !model.meshes && !model.animMeshes && !model.textures,
                  "a refused model is left empty");
        model.Render(0);
        EndFuzzContext();
        return 0;
    }
    FuzzCheck(LastMessage() != FormatMessage(path) || messages == 0,
              "an accepted model shows no format message");
    CheckModel(model);
    // As the game uses its models: the trees at frame 0, the wizard scaled
    // and swapped, at each of its frames.
    model.RaiseColours(0.1f);
    model.Render(0);
    model.ScalePositions(0.05f);
    model.SwapTextures(0, 1);
    int frames = 0;
    for (int i = 0; i < model.animMeshCount; ++i)
        if (model.animMeshes[i].frameCount > frames) frames = model.animMeshes[i].frameCount;
    for (int frame = -1; frame <= frames && frame < 300; ++frame) model.Render(frame);
    EndFuzzContext();
    return 0;
}
