// The asset generator's two model writers and the small kit they share:
// vector arithmetic, an encoder for embedded textures, noise, a mesh under
// construction and the file writer. Models are written with the game's own
// record code.
#pragma once

#include "models/b3d.h"
#include "models/mesh.h"
#include "tools/asset_files.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace model_kit {

constexpr float kPi = 3.14159265f;

struct Vec {
    float x, y, z;
};
inline Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec operator*(Vec a, float s) {
    return {a.x * s, a.y * s, a.z * s};
}
inline float Dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec Cross(Vec a, Vec b);
// Leaves a zero vector as it is.
Vec Normalized(Vec a);

// A BMP file in memory as the game's reader takes it, for embedding in a
// model; `picture` is drawn top row first. The picture also goes on the
// generator's contact sheet.
std::vector<unsigned char> EncodeBmp(const std::string& label, const Picture& picture);

// Deterministic noise in [0, 1) from integer coordinates.
float Hash(int x, int y, int seed);
// A float colour value as a byte, rounded and clamped.
uint8_t Channel(float v);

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
void FillGroups(Mesh& mesh, const std::vector<BuildTriangle>& triangles,
                const std::vector<float>* cornerNormals);

// Writes the model under the data folder by its game name ("objects\\x.b3d").
bool WriteModelFile(const std::string& dataDir, const char* gameName, const B3DContents& contents);

} // namespace model_kit
