/*
 * Turns meshes and pictures under construction into the records and bytes of a model file.
 * Triangles collected in one flat list are split into a group for each texture, pictures are
 * flipped and encoded in memory for embedding, and the finished contents go to disk through
 * WriteB3D. The functions share no state, so callers decide the order, with the mesh filled before
 * its model is written.
 */
#include "tools/model_assets.h"

#include <cmath>

namespace model_kit {

Vec Cross(Vec a, Vec b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vec Normalized(Vec a) {
    float length = std::sqrt(Dot(a, a));
    return length > 0.0f ? a * (1.0f / length) : a;
}

std::vector<unsigned char> EncodeBmp(const std::string& label, const Picture& picture) {
    Picture stored = picture;
    stored.FlipRows();
    AddToContactSheet(label, stored);
    return ::EncodeBmp(stored);
}

// Only 24 bits are kept, which a float holds exactly, so the quotient cannot round up to 1.
float Hash(int x, int y, int seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xffffff) / float(0x1000000);
}

uint8_t Channel(float v) {
    return uint8_t(v <= 0.0f ? 0 : v >= 255.0f ? 255 : int(v + 0.5f));
}

void FillGroups(Mesh& mesh, const std::vector<BuildTriangle>& triangles,
                const std::vector<float>* cornerNormals) {
    std::vector<int> textures;
    for (const BuildTriangle& t : triangles) {
        bool seen = false;
        for (int texture : textures) seen = seen || texture == t.texture;
        if (!seen) textures.push_back(t.texture);
    }
    mesh.groupCount = int32_t(textures.size());
    // Without triangles the mesh gets no group array and a count of zero.
    mesh.groups.reset(textures.empty() ? nullptr : new TriangleGroup[textures.size()]);
    for (size_t g = 0; g < textures.size(); ++g) {
        TriangleGroup& group = mesh.groups[g];
        group.textureIndex = textures[g];
        std::vector<Triangle> out;
        for (size_t i = 0; i < triangles.size(); ++i) {
            const BuildTriangle& t = triangles[i];
            if (t.texture != textures[g]) continue;
            Triangle triangle = {};
            for (int k = 0; k < 3; ++k) {
                triangle.indices[k] = t.indices[k];
                triangle.cornerTexCoords[k][0] = t.st[k][0];
                triangle.cornerTexCoords[k][1] = t.st[k][1];
                // The normals are one flat run of floats indexed by the triangle's place in the
                // whole list, not in its group: y of corner 1 of triangle 2 is element (2 * 3 + 1)
                // * 3 + 1 = 22.
                for (int c = 0; c < 3 && cornerNormals; ++c)
                    triangle.cornerNormals[k][c] = (*cornerNormals)[(i * 3 + k) * 3 + c];
            }
            out.push_back(triangle);
        }
        group.triangleCount = int32_t(out.size());
        group.triangles.reset(new Triangle[out.size()]);
        for (size_t i = 0; i < out.size(); ++i) group.triangles[i] = out[i];
    }
}

bool WriteModelFile(const std::string& dataDir, const char* gameName, const B3DContents& contents) {
    const std::string path = DataPath(dataDir, gameName);
    if (path.empty()) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    bool ok = WriteB3D(file, contents);
    // fclose stands first so the file is closed even after a failed write, and an error while
    // flushing the last bytes still counts.
    ok = std::fclose(file) == 0 && ok;
    if (!ok) std::fprintf(stderr, "writing %s failed\n", path.c_str());
    return ok;
}

} // namespace model_kit
