// The island's scenery as one model: a conifer on each tree base and a rock
// on each single obstacle sphere, shaped to the collision bodies the duel
// puts there. The duel draws the model 20 units up, so everything is built
// 20 units lower than it stands.
#include "tools/asset_steps.h"
#include "tools/model_assets.h"
#include "world/island_layout.h"

#include <cmath>
#include <cstring>

using namespace model_kit;

namespace {

constexpr float kDrawLift = 20.0f;
constexpr int kNeedleTexture = 0;

// A static mesh under construction; its corner normals are the smooth
// normals of the vertices they use.
struct Builder {
    std::vector<Vec> positions;
    std::vector<BuildTriangle> triangles;

    uint32_t Add(Vec p) {
        positions.push_back(p);
        return uint32_t(positions.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c, const float st[3][2], int texture) {
        BuildTriangle t;
        t.indices[0] = a;
        t.indices[1] = b;
        t.indices[2] = c;
        std::memcpy(t.st, st, sizeof t.st);
        t.texture = texture;
        triangles.push_back(t);
    }

    void Fill(Mesh& mesh, const char* name, const float colour[3]) const {
        std::vector<Vec> sums(positions.size(), Vec{0, 0, 0});
        for (const BuildTriangle& t : triangles) {
            const Vec& p0 = positions[t.indices[0]];
            Vec face =
                Normalized(Cross(positions[t.indices[1]] - p0, positions[t.indices[2]] - p0));
            for (uint32_t i : t.indices) sums[i] = sums[i] + face;
        }
        std::vector<float> normals;
        for (const BuildTriangle& t : triangles)
            for (uint32_t i : t.indices) {
                Vec n = Normalized(sums[i]);
                normals.insert(normals.end(), {n.x, n.y, n.z});
            }
        mesh.SetName(name);
        for (int c = 0; c < 3; ++c) mesh.colour[c] = colour[c];
        mesh.vertexCount = int32_t(positions.size());
        mesh.vertices.reset(new float[positions.size() * 3]);
        for (size_t v = 0; v < positions.size(); ++v) {
            mesh.vertices[v * 3] = positions[v].x;
            mesh.vertices[v * 3 + 1] = positions[v].y;
            mesh.vertices[v * 3 + 2] = positions[v].z;
        }
        FillGroups(mesh, triangles, &normals);
    }
};

// A ring of a surface of revolution: height above the centre, radius, and
// how much each segment's radius may wander (branch tips, rough stone).
struct Ring {
    float h, r, rough = 0.0f;
};

// Profile from the bottom pole to the top pole, so faces wind counter-
// clockwise seen from outside. texScale repeats the texture around and up.
void AddLathe(Builder& b, Vec centre, const std::vector<Ring>& rings, int segments, int seed,
              float turn, int texture, float texScale) {
    std::vector<std::vector<uint32_t>> ids(rings.size());
    for (size_t i = 0; i < rings.size(); ++i) {
        const Ring& ring = rings[i];
        const int count = ring.r == 0.0f ? 1 : segments;
        for (int j = 0; j < count; ++j) {
            const float a = turn + 2.0f * kPi * j / segments;
            const float r = ring.r * (1.0f + ring.rough * (Hash(j, int(i), seed) * 2.0f - 1.0f));
            ids[i].push_back(b.Add(centre + Vec{r * std::sin(a), ring.h, r * std::cos(a)}));
        }
    }
    for (size_t i = 0; i + 1 < rings.size(); ++i) {
        const std::vector<uint32_t>& lo = ids[i];
        const std::vector<uint32_t>& up = ids[i + 1];
        const float t0 = texScale * i / (rings.size() - 1),
                    t1 = texScale * (i + 1) / (rings.size() - 1);
        for (int j = 0; j < segments; ++j) {
            const int j1 = (j + 1) % segments;
            const float s0 = texScale * j / segments, s1 = texScale * (j + 1) / segments;
            if (lo.size() == 1 && up.size() == 1) break;
            if (lo.size() == 1) {
                const float st[3][2] = {{(s0 + s1) / 2, t0}, {s1, t1}, {s0, t1}};
                b.Triangle(lo[0], up[j1], up[j], st, texture);
            } else if (up.size() == 1) {
                const float st[3][2] = {{s0, t0}, {s1, t0}, {(s0 + s1) / 2, t1}};
                b.Triangle(lo[j], lo[j1], up[0], st, texture);
            } else {
                const float a[3][2] = {{s0, t0}, {s1, t0}, {s1, t1}};
                const float c[3][2] = {{s0, t0}, {s1, t1}, {s0, t1}};
                b.Triangle(lo[j], lo[j1], up[j1], a, texture);
                b.Triangle(lo[j], up[j1], up[j], c, texture);
            }
        }
    }
}

// A conifer on its base point: a trunk and three tiers of branches, the
// widest low down where the large body sphere is, narrowing to the tip above
// the smallest.
void AddTree(Builder& trunks, Builder& crowns, Vec base, int index) {
    const float turn = Hash(index, 0, 11) * 2.0f * kPi;
    const float size = 0.95f + 0.1f * Hash(index, 1, 11);
    AddLathe(
        trunks, base,
        {{-1.0f, 0.0f}, {-1.0f, 0.62f}, {0.0f, 0.58f}, {2.5f, 0.42f}, {4.5f, 0.3f}, {4.6f, 0.0f}},
        7, index, turn, -1, 1.0f);
    struct Tier {
        float bottom, radius, top;
    };
    const Tier tiers[] = {{2.0f, 3.9f, 7.4f}, {5.0f, 3.0f, 10.0f}, {7.8f, 2.1f, 12.2f}};
    int seed = index * 10;
    for (const Tier& tier : tiers) {
        const float r = tier.radius * size, rise = tier.top - tier.bottom;
        AddLathe(crowns, base,
                 {{tier.bottom + 0.6f, 0.0f},
                  {tier.bottom + 0.05f, r * 0.8f, 0.12f},
                  {tier.bottom, r, 0.1f},
                  {tier.bottom + rise * 0.3f, r * 0.62f, 0.08f},
                  {tier.bottom + rise * 0.65f, r * 0.3f, 0.05f},
                  {tier.top, 0.0f}},
                 12, ++seed, turn, kNeedleTexture, 2.0f);
    }
}

// A rough stone that fills its collision sphere, a little flattened where
// it meets the ground.
void AddRock(Builder& rocks, const ObstacleSphere& sphere, int index) {
    std::vector<Ring> rings;
    const int stacks = 8;
    for (int i = 0; i <= stacks; ++i) {
        const float a = kPi * i / stacks;
        const float r = (i == 0 || i == stacks) ? 0.0f : sphere.radius * std::sin(a);
        rings.push_back({-sphere.radius * std::cos(a) * (i < stacks / 2 ? 0.8f : 0.95f), r, 0.08f});
    }
    AddLathe(rocks, Vec{sphere.centre.x, sphere.centre.y, sphere.centre.z}, rings, 12, 100 + index,
             Hash(index, 2, 11) * 2.0f * kPi, -1, 1.0f);
}

std::vector<unsigned char> NeedleTexture() {
    const int size = 64;
    Picture picture(size, size, 3);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Slanting strokes of lighter needles over dark green.
            const float stroke = Hash((x + y / 2) / 2, y / 3, 21);
            const float k = 0.7f + 0.45f * stroke * stroke + 0.1f * Hash(x, y, 22);
            uint8_t* p = picture.At(x, y);
            p[0] = Channel(38 * k);
            p[1] = Channel(96 * k);
            p[2] = Channel(44 * k);
        }
    return EncodeBmp("tree needles", picture);
}

} // namespace

bool WriteTreesModel(const std::string& dataDir) {
    Builder trunks, crowns, rocks;
    for (int i = 0; i < kTreeCount; ++i) {
        const Vec base = {kTreeBases[i].x, kTreeBases[i].y - kDrawLift, kTreeBases[i].z};
        AddTree(trunks, crowns, base, i);
    }
    for (int i = 0; i < kRockCount; ++i) {
        ObstacleSphere sphere = kRocks[i];
        sphere.centre.y -= kDrawLift;
        AddRock(rocks, sphere, i);
    }
    Mesh trunkMesh, crownMesh, rockMesh;
    const float bark[3] = {0.4f, 0.27f, 0.15f};
    const float green[3] = {0.2f, 0.42f, 0.2f};
    const float stone[3] = {0.5f, 0.48f, 0.44f};
    trunks.Fill(trunkMesh, "Trunks", bark);
    crowns.Fill(crownMesh, "Crowns", green);
    rocks.Fill(rockMesh, "Rocks", stone);

    B3DContents contents;
    std::memcpy(contents.header, "tre01", 5);
    contents.textures.push_back({"needles.bmp", NeedleTexture()});
    contents.meshes = {&trunkMesh, &crownMesh, &rockMesh};
    return WriteModelFile(dataDir, "objects\\trees.b3d", contents);
}
