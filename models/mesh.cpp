// Mesh records and drawing. Untextured groups are lit diffuse-only in the
// mesh's colour; textured groups take their texture under the current light.
#include "models/mesh.h"

#include "math/vector.h"
#include "media/texture.h"
#include "media/texture_targets.h"
#include "models/b3d.h"
#include "models/model_io_local.h"
#include "platform/gl.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace model_io;

namespace {

// Smallest sizes of the records whose counts the file gives.
constexpr int64_t kVertexBytes = 12;
// Two 32-bit integers, the triangle count and the texture index, so a group with no triangles
// still takes 8 bytes.
constexpr int64_t kGroupHeaderBytes = 8;
// Three indices, nine normal floats and six texture coordinates: 18 values of 4 bytes each.
constexpr int64_t kTriangleBytes = 72;

// Only the stream and the finiteness of the floats are checked here; ReadGroups compares the
// indices with the vertex count.
bool ReadTriangle(FILE* file, Triangle& t) {
    for (uint32_t& index : t.indices)
        if (!ReadUint32(file, index)) return false;
    return ReadFloats(file, &t.cornerNormals[0][0], 9) &&
           ReadFloats(file, &t.cornerTexCoords[0][0], 6);
}

bool WriteTriangle(FILE* file, const Triangle& t) {
    for (uint32_t index : t.indices)
        if (!WriteInt32(file, int32_t(index))) return false;
    return WriteFloats(file, &t.cornerNormals[0][0], 9) &&
           WriteFloats(file, &t.cornerTexCoords[0][0], 6);
}

// Mesa's glPopAttrib does not bring back the material that colour tracking
// overwrote while a group was drawn (it leaves the last corner's colour as
// the diffuse and the zero ambient), so the caller's material is put back by
// hand as well.
struct SavedMaterial {
    // Indexed by face, then by part in the order of kParts, then by colour component.
    GLfloat values[2][3][4];
    // glGetMaterialfv takes one face at a time, never GL_FRONT_AND_BACK, so front and back are
    // fetched separately.
    void Save() {
        for (int f = 0; f < 2; ++f)
            for (int p = 0; p < 3; ++p) glGetMaterialfv(kFaces[f], kParts[p], values[f][p]);
    }
    // While GL_COLOR_MATERIAL is on, GL ignores glMaterialfv for the tracked part. Tracking
    // therefore has to be off, or back to the caller's setting, before this is called.
    void Restore() const {
        for (int f = 0; f < 2; ++f)
            for (int p = 0; p < 3; ++p) glMaterialfv(kFaces[f], kParts[p], values[f][p]);
    }
    static constexpr GLenum kFaces[2] = {GL_FRONT, GL_BACK};
    static constexpr GLenum kParts[3] = {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR};
};

} // namespace

Mesh::Mesh() {
    SetName("Untitled");
}

void Mesh::SetName(const char* text) {
    // strncpy writes no terminator when the text has 50 characters or more, so the next line adds
    // it. A 60-character name keeps its first 50, with the zero at name[50].
    std::strncpy(name, text, kMeshNameLength);
    name[kMeshNameLength] = 0;
}

// The name goes out as a length and its bytes without the terminator, so the header takes 25 bytes
// plus the name.
bool Mesh::WriteHeader(FILE* file) const {
    int32_t length = int32_t(std::strlen(name));
    unsigned char sides = twoSided ? 1 : 0;
    return WriteInt32(file, length) && WriteBytes(file, name, size_t(length)) &&
           WriteInt32(file, vertexCount) && WriteInt32(file, groupCount) &&
           WriteFloats(file, colour, 3) && WriteBytes(file, &sides, 1);
}

bool Mesh::WriteGroups(FILE* file) const {
    for (int g = 0; g < groupCount; ++g) {
        const TriangleGroup& group = groups[g];
        if (!WriteInt32(file, group.triangleCount) || !WriteInt32(file, group.textureIndex))
            return false;
        for (int t = 0; t < group.triangleCount; ++t)
            if (!WriteTriangle(file, group.triangles[t])) return false;
    }
    return true;
}

// The vertices stand between the header and the groups. An animated mesh has its groups straight
// after the header, so neither Read can take the other's record.
bool Mesh::Write(FILE* file) const {
    return WriteHeader(file) && WriteFloats(file, vertices.get(), size_t(vertexCount) * 3) &&
           WriteGroups(file);
}

bool Mesh::ReadHeader(FILE* file) {
    int32_t length;
    // The limit is inclusive: a length of 50 puts the terminator in the last element of name.
    if (!ReadInt32(file, length) || length < 0 || length > kMeshNameLength) return false;
    if (!ReadBytes(file, name, size_t(length))) return false;
    name[length] = 0;
    unsigned char sides;
    if (!ReadInt32(file, vertexCount) || !ReadInt32(file, groupCount) ||
        !ReadFloats(file, colour, 3) || !ReadBytes(file, &sides, 1))
        return false;
    twoSided = sides != 0;
    // The vertex count is only checked for sign because its cost depends on the kind of mesh: Read
    // charges it once, AnimMesh::Read once per frame. Both do so before allocating any positions.
    return vertexCount >= 0 && CountFits(file, groupCount, kGroupHeaderBytes);
}

// Must follow ReadHeader, which supplies groupCount and the vertexCount that the indices are
// checked against.
bool Mesh::ReadGroups(FILE* file) {
    groups.reset(groupCount > 0 ? new TriangleGroup[groupCount] : nullptr);
    for (int g = 0; g < groupCount; ++g) {
        TriangleGroup& group = groups[g];
        if (!ReadInt32(file, group.triangleCount) || !ReadInt32(file, group.textureIndex))
            return false;
        // -1 is the one negative index allowed. The triangle count is compared with the bytes left
        // before the array is allocated, so 1000 triangles need at least 72000 more bytes in the
        // file.
        if (group.textureIndex < -1 || !CountFits(file, group.triangleCount, kTriangleBytes))
            return false;
        group.triangles.reset(group.triangleCount > 0 ? new Triangle[group.triangleCount]
                                                      : nullptr);
        for (int t = 0; t < group.triangleCount; ++t) {
            Triangle& triangle = group.triangles[t];
            if (!ReadTriangle(file, triangle)) return false;
            // FillCorners and FillFrameNormals index positions with these values and make no check
            // of their own. With no vertices, any triangle at all is refused.
            for (uint32_t index : triangle.indices)
                if (index >= uint32_t(vertexCount)) return false;
        }
    }
    return true;
}

bool Mesh::Read(FILE* file) {
    if (!ReadHeader(file) || !CountFits(file, vertexCount, kVertexBytes)) return false;
    vertices.reset(vertexCount > 0 ? new float[size_t(vertexCount) * 3] : nullptr);
    if (!ReadPositions(file, vertices.get(), size_t(vertexCount) * 3) || !ReadGroups(file))
        return false;
    PrepareCorners();
    return true;
}

void Mesh::Render() {
    // Positions may be null only when there are no vertices; a mesh that has a vertex count but no
    // array of its own draws nothing.
    if (vertices || vertexCount == 0) DrawGroups(vertices.get(), nullptr);
}

void SetPlainGroupMaterial(const float colour[3], bool twoSided) {
    // The tracked part is chosen before tracking is enabled, because enabling copies the current
    // colour at once into whichever parts are selected, by default ambient and diffuse.
    glColorMaterial(GL_FRONT, GL_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    const GLfloat none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    if (twoSided) {
        // Only the front face is tracked, so the back diffuse has to be set by hand. A colour of
        // 1.0, 0.5, 0.25 gives a back of 0.8, 0.4, 0.2.
        const GLfloat back[4] = {0.8f * colour[0], 0.8f * colour[1], 0.8f * colour[2], 1.0f};
        glMaterialfv(GL_BACK, GL_DIFFUSE, back);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, none);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, none);
    } else {
        glMaterialfv(GL_FRONT, GL_AMBIENT, none);
        glMaterialfv(GL_FRONT, GL_SPECULAR, none);
    }
    // With tracking on, this call is what sets the front diffuse, with an alpha of 1.
    glColor3fv(colour);
}

// cornerCapacity counts corners, not floats: groups of 10 and 4 triangles give 42 corners and an
// array of 336 floats. The array is replaced only when that total changes, so repeated draws don't
// allocate.
void Mesh::PrepareCorners() {
    int64_t count = 0;
    for (int g = 0; g < groupCount; ++g) count += 3 * int64_t(groups[g].triangleCount);
    if (count == cornerCapacity && corners) return;
    corners.reset(count > 0 ? new float[size_t(count) * kCornerFloats] : nullptr);
    cornerCapacity = count;
}

// Every corner of every group, texture coordinates, normal and position side
// by side, in group order: one array the groups draw their runs of.
void Mesh::FillCorners(const float* positions, const float* vertexNormals) {
    float* out = corners.get();
    for (int g = 0; g < groupCount; ++g) {
        const TriangleGroup& group = groups[g];
        for (int t = 0; t < group.triangleCount; ++t) {
            const Triangle& triangle = group.triangles[t];
            for (int k = 0; k < 3; ++k) {
                // Turns a vertex index into a float offset: vertex 7 starts at float 21, in the
                // positions and the vertex normals alike.
                const size_t v = size_t(triangle.indices[k]) * 3;
                const float* n = vertexNormals ? &vertexNormals[v] : triangle.cornerNormals[k];
                out[0] = triangle.cornerTexCoords[k][0];
                out[1] = triangle.cornerTexCoords[k][1];
                // The offsets 2 and 5 must agree with the normal and vertex pointers set in
                // DrawGroups.
                std::memcpy(out + 2, n, 3 * sizeof(float));
                std::memcpy(out + 5, &positions[v], 3 * sizeof(float));
                out += kCornerFloats;
            }
        }
    }
}

void Mesh::DrawGroups(const float* positions, const float* vertexNormals) {
    // Meshes a test builds by hand get their corner array on first use;
    // loaded ones have it from Read.
    PrepareCorners();
    // A mesh without triangles leaves here, before any GL state has been touched.
    if (!corners) return;
    FillCorners(positions, vertexNormals);
    // Back faces must be drawn, and lit with reversed normals and the back material that
    // SetPlainGroupMaterial fills.
    if (twoSided) {
        glDisable(GL_CULL_FACE);
        glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 1.0f);
    }
    const bool animated = vertexNormals != nullptr;
    bool anyPlain = false;
    for (int g = 0; g < groupCount; ++g) anyPlain = anyPlain || groups[g].textureIndex < 0;
    // The lighting and enable state an untextured group changes is saved once
    // for the whole mesh, and the material by hand (see SavedMaterial).
    SavedMaterial savedMaterial;
    // Noted before any group switches the target, so a textured group that follows an untextured
    // one can go back to it.
    const int callerTarget = currentTextureTarget;
    if (anyPlain) {
        savedMaterial.Save();
        PushAttribs(GL_LIGHTING_BIT | GL_ENABLE_BIT);
    }
    // 32 bytes a corner, with the texture coordinates at byte 0, the normal at 8 and the position
    // at 20.
    const GLsizei stride = kCornerFloats * sizeof(float);
    glTexCoordPointer(2, GL_FLOAT, stride, corners.get());
    glNormalPointer(GL_FLOAT, stride, corners.get() + 2);
    glVertexPointer(3, GL_FLOAT, stride, corners.get() + 5);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    bool plain = false; // the untextured groups' state is set
    GLint first = 0;
    for (int g = 0; g < groupCount; ++g) {
        const TriangleGroup& group = groups[g];
        const GLsizei count = 3 * group.triangleCount;
        if (group.textureIndex >= 0) {
            if (plain) {
                // Tracking goes off first, or GL would ignore the restored front diffuse.
                glDisable(GL_COLOR_MATERIAL);
                savedMaterial.Restore();
                // Undoes the glDisable below, which only static meshes make, and only if the
                // caller was drawing with this target.
                if (!animated && callerTarget == GL_TEXTURE_2D) glEnable(GL_TEXTURE_2D);
                SwitchTextureTarget(callerTarget);
                plain = false;
            }
            if (!animated) glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
            // With no owner, an index past the table or an empty slot, nothing is bound and the
            // group is drawn with the texture already current.
            if (owner && group.textureIndex < owner->textureCount &&
                owner->textures[group.textureIndex])
                owner->textures[group.textureIndex]->Bind();
        } else if (!plain) {
            // Done once per run of untextured groups: texture indices -1, -1, 3, -1 set this state
            // twice, not three times.
            if (!animated) glDisable(GL_TEXTURE_2D);
            SwitchTextureTarget(0);
            SetPlainGroupMaterial(colour, twoSided);
            plain = true;
        }
        if (count > 0) glDrawArrays(GL_TRIANGLES, first, count);
        // Advances for empty groups too, in step with FillCorners. After a group of 10 triangles
        // the next one starts at corner 30.
        first += count;
    }
    // Client array state is not covered by glPushAttrib, and the pointers lead into this mesh's
    // own memory, so the arrays are switched off by hand.
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    if (anyPlain) {
        // The pop enables the texture target again, and its record with it.
        PopAttribs();
        // Comes after the pop: if the last group was untextured, tracking is on until then and
        // would swallow the front diffuse.
        savedMaterial.Restore();
    }
    if (twoSided) {
        // Fixed values, not the ones found on entry: meshes are expected to be drawn with culling
        // on and one-sided lighting.
        glEnable(GL_CULL_FACE);
        glLightModelf(GL_LIGHT_MODEL_TWO_SIDE, 0.0f);
    }
}

// Normals are not stored; they are worked out again from the positions and the groups' indices.
bool AnimMesh::Write(FILE* file) const {
    if (!WriteHeader(file) || !WriteGroups(file) || !WriteInt32(file, frameCount)) return false;
    for (int f = 0; f < frameCount; ++f)
        if (!WriteFloats(file, frames[f].positions.get(), size_t(vertexCount) * 3)) return false;
    return true;
}

bool AnimMesh::Read(FILE* file) {
    ReadBudget budget = ReadBudget::ForRestOf(file);
    return Read(file, budget);
}

bool AnimMesh::Read(FILE* file, ReadBudget& budget) {
    if (!ReadHeader(file) || !ReadGroups(file) || !ReadInt32(file, frameCount)) return false;
    // For a mesh without vertices the record size is 0 and CountFits accepts any count, so
    // kMaxMeshFrames and the budget are what limit its frames.
    if (frameCount < 0 || frameCount > kMaxMeshFrames ||
        !CountFits(file, frameCount, kVertexBytes * vertexCount))
        return false;
    int64_t triangles = 0;
    for (int g = 0; g < groupCount; ++g) triangles += groups[g].triangleCount;
    // With 100 vertices and 200 triangles a frame costs 1400, so 30 frames spend 42000. The budget
    // is charged before the frames are allocated.
    const int64_t perFrame = kVertexBytes * (vertexCount > 0 ? vertexCount : 1) + triangles;
    if (!budget.Spend(perFrame * frameCount)) return false;
    frames.reset(frameCount > 0 ? new MeshFrame[frameCount] : nullptr);
    const size_t floats = size_t(vertexCount) * 3;
    for (int f = 0; f < frameCount; ++f) {
        // Even with no vertices this gives a non-null pointer, which FrameNormals takes as a sign
        // that the frame is loaded.
        frames[f].positions.reset(new float[floats]);
        if (!ReadPositions(file, frames[f].positions.get(), floats)) return false;
    }
    PrepareCorners();
    return true;
}

void AnimMesh::ComputeFrameNormals() {
    ReserveFrameNormals();
    for (int f = 0; f < frameCount; ++f) FillFrameNormals(frames[f]);
}

// Gathers the corners of all groups into one list, so a vertex shared by two groups is smoothed
// over the faces of both. The new arrays hold no values until FillFrameNormals runs, which
// normalsReady records.
void AnimMesh::ReserveFrameNormals() {
    faceCorners.clear();
    for (int g = 0; g < groupCount; ++g)
        for (int t = 0; t < groups[g].triangleCount; ++t)
            faceCorners.insert(faceCorners.end(), groups[g].triangles[t].indices,
                               groups[g].triangles[t].indices + 3);
    const size_t floats = size_t(vertexCount) * 3;
    for (int f = 0; f < frameCount; ++f) {
        frames[f].normals.reset(new float[floats]);
        frames[f].normalsReady = false;
    }
}

void AnimMesh::FillFrameNormals(MeshFrame& pose) const {
    // The kept copy wins over the scaled positions, and it stays after the fill, so filling again
    // gives the same normals.
    const float* p = pose.normalSource ? pose.normalSource.get() : pose.positions.get();
    float* n = pose.normals.get();
    std::fill(n, n + size_t(vertexCount) * 3, 0.0f);
    for (size_t c = 0; c < faceCorners.size(); c += 3) {
        const uint32_t i0 = faceCorners[c], i1 = faceCorners[c + 1], i2 = faceCorners[c + 2];
        Vector3 face;
        TriangleNormal(face, {p[i0 * 3], p[i0 * 3 + 1], p[i0 * 3 + 2]},
                       {p[i1 * 3], p[i1 * 3 + 1], p[i1 * 3 + 2]},
                       {p[i2 * 3], p[i2 * 3 + 1], p[i2 * 3 + 2]});
        // Each face normal is added to its three vertices and the sums are normalised below. Faces
        // pointing along (1,0,0) and (0,1,0) give their shared vertex about (0.71, 0.71, 0).
        for (uint32_t i : {i0, i1, i2}) {
            n[i * 3] += face.x;
            n[i * 3 + 1] += face.y;
            n[i * 3 + 2] += face.z;
        }
    }
    for (int v = 0; v < vertexCount; ++v) {
        Vector3 sum = {n[v * 3], n[v * 3 + 1], n[v * 3 + 2]};
        VecNormalize(sum);
        n[v * 3] = sum.x;
        n[v * 3 + 1] = sum.y;
        n[v * 3 + 2] = sum.z;
    }
    pose.normalsReady = true;
}

void AnimMesh::ScalePositions(float f) {
    const size_t floats = size_t(vertexCount) * 3;
    for (int frame = 0; frame < frameCount; ++frame) {
        MeshFrame& pose = frames[frame];
        // A copy is taken only where normals are reserved but still unfilled, and only the first
        // time. Scaling by 2 and then by 3 leaves positions times 6 and a copy at the loaded size.
        if (pose.normals && !pose.normalsReady && !pose.normalSource) {
            pose.normalSource.reset(new float[floats]);
            std::copy(pose.positions.get(), pose.positions.get() + floats, pose.normalSource.get());
        }
        for (size_t k = 0; k < floats; ++k) pose.positions[k] *= f;
    }
}

const float* AnimMesh::FrameNormals(int frame) {
    if (frame < 0 || frame >= frameCount || !frames[frame].positions) return nullptr;
    MeshFrame& pose = frames[frame];
    if (!pose.normals) return nullptr;
    if (!pose.normalsReady) FillFrameNormals(pose);
    return pose.normals.get();
}

void AnimMesh::RenderFrame(int frame) {
    const float* normals = FrameNormals(frame);
    // Null also covers a frame number out of range, so the index below is valid.
    if (!normals) return;
    DrawGroups(frames[frame].positions.get(), normals);
}
