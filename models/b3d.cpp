// The model reader checks the whole file before it takes any texture record,
// so a malformed model neither half-loads nor uses up the texture table.
#include "models/b3d.h"

#include "media/texture.h"
#include "models/model_io_local.h"
#include "platform/error_box.h"
#include "platform/files.h"
#include "platform/gl.h"

#include <cstring>

using namespace model_io;

namespace {

// Smallest sizes of the records whose counts the header gives.
constexpr int64_t kTextureRecordBytes = 8;
constexpr int64_t kMeshRecordBytes = 25;
constexpr int64_t kAnimMeshRecordBytes = 29;

// The file's name stands after "Cannot read file: ", so the one line says
// which model the game goes without.
const char kFormatMessage[] = "Cannot read file: %s\nfile is not of correct format.";
const char kMissingMessage[] = "Cannot read file: %s\nfile not found.";

// Where one embedded image lies in the file: noted while the structure is checked, used once the
// whole file has passed.
struct TextureRecord {
    char name[kTextureNameLimit];
    long dataStart;
    long dataSize;
};

void RaiseToAtLeast(float* colour, float f) {
    for (int c = 0; c < 3; ++c)
        if (colour[c] < f) colour[c] = f;
}

// Rejects a mesh with a group whose index is at or past the table's end; with 3 textures, index 3
// fails.
bool GroupsIndexTable(const Mesh& mesh, int32_t textureCount) {
    for (int g = 0; g < mesh.groupCount; ++g)
        if (mesh.groups[g].textureIndex >= textureCount) return false;
    return true;
}

// Reads everything but the texture images, which it only locates.
bool ReadStructure(FILE* file, B3D& model, std::vector<TextureRecord>& records) {
    // Made once, before the first read, and handed to each animated mesh, rather than made anew
    // per mesh.
    ReadBudget budget = ReadBudget::ForRestOf(file);
    // The counts come as meshes, textures, animated meshes, but the records that follow start with
    // the textures.
    if (!ReadBytes(file, model.header, 5) || !ReadInt32(file, model.meshCount) ||
        !ReadInt32(file, model.textureCount) || !ReadInt32(file, model.animMeshCount))
        return false;
    // The counts are held against the file before anything is sized by them: at 25 bytes a mesh,
    // 1000 remaining bytes cannot hold more than 40.
    if (!CountFits(file, model.textureCount, kTextureRecordBytes) ||
        !CountFits(file, model.meshCount, kMeshRecordBytes) ||
        !CountFits(file, model.animMeshCount, kAnimMeshRecordBytes))
        return false;
    records.resize(size_t(model.textureCount));
    for (TextureRecord& record : records) {
        int32_t length, dataSize;
        // At most 49 characters, which leaves the last of the 50 places for the terminator written
        // below.
        if (!ReadInt32(file, length) || length < 0 || length >= kTextureNameLimit) return false;
        if (!ReadBytes(file, record.name, size_t(length))) return false;
        record.name[length] = 0;
        // The size is checked here because a seek past the end of a file can succeed and would not
        // reveal a truncated image.
        if (!ReadInt32(file, dataSize) || !CountFits(file, dataSize, 1)) return false;
        record.dataStart = std::ftell(file);
        record.dataSize = dataSize;
        if (record.dataStart < 0 || std::fseek(file, dataSize, SEEK_CUR) != 0) return false;
    }
    if (model.meshCount > 0) model.meshes.reset(new Mesh[model.meshCount]);
    for (int i = 0; i < model.meshCount; ++i) {
        Mesh& mesh = model.meshes[i];
        // The index check needs the texture count, which is already known here, though no texture
        // has been loaded yet.
        if (!mesh.Read(file) || !GroupsIndexTable(mesh, model.textureCount)) return false;
    }
    if (model.animMeshCount > 0) model.animMeshes.reset(new AnimMesh[model.animMeshCount]);
    for (int i = 0; i < model.animMeshCount; ++i) {
        AnimMesh& mesh = model.animMeshes[i];
        if (!mesh.Read(file, budget) || !GroupsIndexTable(mesh, model.textureCount)) return false;
    }
    return true;
}

bool LoadTextures(FILE* file, B3D& model, const std::vector<TextureRecord>& records) {
    // The trailing parentheses set every entry to null, so no entry is indeterminate while the
    // loop fills the table.
    if (model.textureCount > 0) model.textures.reset(new Texture*[model.textureCount]());
    for (int i = 0; i < model.textureCount; ++i) {
        if (std::fseek(file, records[i].dataStart, SEEK_SET) != 0) return false;
        // LoadTexture hands back a record even when an image cannot be decoded, so one bad image
        // leaves that record empty and the model still loads. The size goes along because other
        // data follows the image in this stream.
        Texture* texture =
            LoadTexture(records[i].name, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR,
                        kImageDetect, false, file, records[i].dataSize);
        if (!texture) return false;
        // Only an uploaded texture is bound, so only then is it safe to set
        // its parameters (they apply to whatever texture is bound).
        if (texture->inUse) texture->SetParameters(GL_REPEAT, GL_REPEAT, 0, 0, 0);
        model.textures[i] = texture;
    }
    return true;
}

} // namespace

B3D::B3D() = default;

// Counts go to zero together with the arrays, because every loop here runs on the counts alone.
// The visible flag keeps its value.
void B3D::Clear() {
    std::memset(header, 0, sizeof header);
    meshCount = animMeshCount = textureCount = 0;
    meshes.reset();
    animMeshes.reset();
    textures.reset();
}

bool B3D::Load(const char* path) {
    Clear();
    FILE* file = OpenFile(path, "rb");
    if (!file) {
        ErrorBox(kMissingMessage, path);
        return false;
    }
    char magic[3];
    std::vector<TextureRecord> records;
    // The order matters: each step runs only if the one before succeeded, so texture records are
    // taken only after the magic and the complete structure have been accepted.
    bool ok = ReadBytes(file, magic, 3) && std::memcmp(magic, "B3D", 3) == 0 &&
              ReadStructure(file, *this, records) && LoadTextures(file, *this, records);
    std::fclose(file);
    if (!ok) {
        // Drops whatever was half read. Texture records already taken stay taken, as the table
        // never gets any back.
        Clear();
        ErrorBox(kFormatMessage, path);
        return false;
    }
    // The owner pointer stays valid because a B3D cannot be copied and its mesh arrays are not
    // reallocated until the next Load.
    for (int i = 0; i < meshCount; ++i) meshes[i].owner = this;
    for (int i = 0; i < animMeshCount; ++i) {
        animMeshes[i].owner = this;
        animMeshes[i].ReserveFrameNormals();
    }
    return true;
}

void B3D::Render(int frame) {
    if (!visible) return;
    for (int i = 0; i < meshCount; ++i)
        if (meshes[i].visible) meshes[i].Render();
    for (int i = 0; i < animMeshCount; ++i)
        if (animMeshes[i].visible) animMeshes[i].RenderFrame(frame);
}

// The pointer leads into the model's own array, so it dies with the next Load or with the model.
AnimMesh* B3D::FindAnimMesh(const char* name) {
    for (int i = 0; i < animMeshCount; ++i)
        if (std::strcmp(animMeshes[i].name, name) == 0) return &animMeshes[i];
    return nullptr;
}

// Only this model's table entries trade places. The groups keep their indices and the texture
// records themselves are untouched, so other users of those records see no change.
void B3D::SwapTextures(int i, int j) {
    if (i < 0 || j < 0 || i >= textureCount || j >= textureCount) return;
    Texture* first = textures[i];
    textures[i] = textures[j];
    textures[j] = first;
}

// Scales the stored positions in place, so calls accumulate: 2 and then 3 leaves the model 6 times
// its loaded size.
void B3D::ScalePositions(float f) {
    for (int i = 0; i < meshCount; ++i)
        for (size_t k = 0; k < size_t(meshes[i].vertexCount) * 3; ++k) meshes[i].vertices[k] *= f;
    for (int i = 0; i < animMeshCount; ++i) animMeshes[i].ScalePositions(f);
}

// Each component is raised by itself, which can shift the hue: with f at 0.2, (0.1, 0.5, 0)
// becomes (0.2, 0.5, 0.2).
void B3D::RaiseColours(float f) {
    for (int i = 0; i < meshCount; ++i) RaiseToAtLeast(meshes[i].colour, f);
    for (int i = 0; i < animMeshCount; ++i) RaiseToAtLeast(animMeshes[i].colour, f);
}

// Mirrors the order ReadStructure expects, so a change to either must be made in both. A failure
// midway leaves the bytes already written in the stream.
bool WriteB3D(FILE* file, const B3DContents& contents) {
    if (!WriteBytes(file, "B3D", 3) || !WriteBytes(file, contents.header, 5) ||
        !WriteInt32(file, int32_t(contents.meshes.size())) ||
        !WriteInt32(file, int32_t(contents.textures.size())) ||
        !WriteInt32(file, int32_t(contents.animMeshes.size())))
        return false;
    for (const EmbeddedTexture& texture : contents.textures) {
        int32_t length = int32_t(texture.name.size());
        // The reader's own limit, applied here so that no model is written that Load would refuse
        // for a name.
        if (length >= kTextureNameLimit) return false;
        if (!WriteInt32(file, length) || !WriteBytes(file, texture.name.data(), size_t(length)) ||
            !WriteInt32(file, int32_t(texture.data.size())) ||
            !WriteBytes(file, texture.data.data(), texture.data.size()))
            return false;
    }
    for (const Mesh* mesh : contents.meshes)
        if (!mesh->Write(file)) return false;
    for (const AnimMesh* mesh : contents.animMeshes)
        if (!mesh->Write(file)) return false;
    return true;
}
