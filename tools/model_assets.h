// The asset generator's two model writers and the small kit they share: a
// BMP encoder for embedded textures, a mesh under construction, and the file
// writer. Models are written with the game's own record code.
#pragma once

#include "models/b3d.h"
#include "models/mesh.h"
#include "tools/asset_files.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace model_kit {

// A 24-bit BMP file in memory as the game's reader takes it (bottom-up rows
// of BGR padded to four bytes), for embedding in a model. The picture also
// goes on the generator's contact sheet.
inline std::vector<unsigned char> EncodeBmp(const std::string& label, const Picture& picture) {
    const int w = picture.width, h = picture.height;
    const uint32_t rowBytes = (uint32_t(w) * 3 + 3) & ~3u;
    const uint32_t dataBytes = rowBytes * uint32_t(h);
    std::vector<unsigned char> file(54 + dataBytes, 0);
    auto put32 = [&file](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + i] = (unsigned char)(v >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, uint32_t(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(w));
    put32(22, uint32_t(h));
    file[26] = 1;
    file[28] = 24;
    put32(34, dataBytes);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = picture.At(x, h - 1 - y);
            unsigned char* out = &file[54 + size_t(y) * rowBytes + size_t(x) * 3];
            out[0] = p[2];
            out[1] = p[1];
            out[2] = p[0];
        }
    AddToContactSheet(label, picture);
    return file;
}

// Deterministic noise in [0, 1) from integer coordinates.
inline float Hash(int x, int y, int seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xffffff) / float(0x1000000);
}

inline uint8_t Channel(float v) {
    return uint8_t(v <= 0.0f ? 0 : v >= 255.0f ? 255 : int(v + 0.5f));
}

// One triangle of a mesh under construction: corners by vertex index, the
// texture coordinate of each corner, and its group's texture (-1 for none).
struct BuildTriangle {
    uint32_t indices[3];
    float st[3][2];
    int texture;
};

// Groups the triangles by texture in order of first use and moves them
// into the mesh; corner normals come from `cornerNormals` when given (three
// per triangle), otherwise they stay zero.
inline void FillGroups(Mesh& mesh, const std::vector<BuildTriangle>& triangles,
                       const std::vector<float>* cornerNormals) {
    std::vector<int> textures;
    for (const BuildTriangle& t : triangles) {
        bool seen = false;
        for (int texture : textures) seen = seen || texture == t.texture;
        if (!seen) textures.push_back(t.texture);
    }
    mesh.groupCount = int32_t(textures.size());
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

// Writes the model under the data folder by its game name ("objects\\x.b3d").
inline bool WriteModelFile(const std::string& dataDir, const char* gameName,
                           const B3DContents& contents) {
    const std::string path = DataPath(dataDir, gameName);
    if (path.empty()) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    bool ok = WriteB3D(file, contents);
    ok = std::fclose(file) == 0 && ok;
    if (!ok) std::fprintf(stderr, "writing %s failed\n", path.c_str());
    return ok;
}

} // namespace model_kit
