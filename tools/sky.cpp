// The sky around the island: six cube faces and a sphere map, all drawn from
// one function of the viewing direction so the faces meet without seams.
#include "tools/asset_files.h"
#include "tools/asset_steps.h"
#include "tools/island_model.h"
#include "tools/noise.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int kFaceSize = 256;

// Colour of the sky seen toward the unit direction d.
void SkyColour(Vector3 d, bool withSun, float rgb[3]) {
    const float horizon[3] = {196, 212, 228}, zenith[3] = {58, 108, 190};
    const float below[3] = {104, 124, 146};
    const float up = std::max(d.y, 0.0f);
    const float toZenith = std::pow(up, 0.55f);
    for (int i = 0; i < 3; ++i) rgb[i] = Mix(horizon[i], zenith[i], toZenith);
    if (d.y < 0.0f)
        for (int i = 0; i < 3; ++i)
            rgb[i] = Mix(horizon[i], below[i], SmoothStep(0.0f, 0.35f, -d.y));

    // Clouds on a flat layer overhead: a direction meets the layer at a point
    // that moves continuously from face to face.
    if (d.y > 0.0f) {
        const float reach = 1.0f / (d.y + 0.12f);
        const float px = d.x * reach * 2.2f, pz = d.z * reach * 2.2f;
        const float n = FractalNoise(px, pz, 5, 311);
        const float cover = SmoothStep(0.15f, 0.7f, n) * SmoothStep(0.01f, 0.18f, d.y);
        const float shade =
            0.82f + 0.18f * SmoothStep(-0.4f, 0.6f, FractalNoise(px + 0.3f, pz - 0.3f, 4, 312));
        for (int i = 0; i < 3; ++i) rgb[i] = Mix(rgb[i], 246.0f * shade, cover * 0.9f);
    }
    if (withSun) {
        const Vector3 s = kSunDirection;
        const float c = std::max(0.0f, d.x * s.x + d.y * s.y + d.z * s.z);
        const float glow = 0.55f * std::pow(c, 48.0f) + 0.22f * std::pow(c, 6.0f);
        const float warm[3] = {255, 226, 180};
        for (int i = 0; i < 3; ++i) rgb[i] = rgb[i] + (warm[i] - rgb[i]) * std::min(1.0f, glow);
        const float disc = SmoothStep(0.99955f, 0.99975f, c);
        for (int i = 0; i < 3; ++i) rgb[i] = Mix(rgb[i], i == 2 ? 236.0f : 255.0f, disc);
    }
}

// OpenGL's cube-map face table, inverted: the direction that samples face f
// at (s, t), with sc = 2s - 1 and tc = 2t - 1.
Vector3 FaceDirection(int face, float s, float t) {
    const float sc = 2.0f * s - 1.0f, tc = 2.0f * t - 1.0f;
    Vector3 d;
    switch (face) {
    case 0:
        d = {1.0f, -tc, -sc};
        break; // +X
    case 1:
        d = {-1.0f, -tc, sc};
        break; // -X
    case 2:
        d = {sc, 1.0f, tc};
        break; // +Y
    case 3:
        d = {sc, -1.0f, -tc};
        break; // -Y
    case 4:
        d = {sc, -tc, 1.0f};
        break; // +Z
    default:
        d = {-sc, -tc, -1.0f};
        break; // -Z
    }
    VecNormalize(d);
    return d;
}

// OpenGL's face selection for a texture direction: face, s and t.
void FaceLookup(Vector3 r, int& face, float& s, float& t) {
    const float ax = std::fabs(r.x), ay = std::fabs(r.y), az = std::fabs(r.z);
    float sc, tc, ma;
    if (ax >= ay && ax >= az) {
        face = r.x > 0 ? 0 : 1, ma = ax, sc = r.x > 0 ? -r.z : r.z, tc = -r.y;
    } else if (ay >= az) {
        face = r.y > 0 ? 2 : 3, ma = ay, sc = r.x, tc = r.y > 0 ? r.z : -r.z;
    } else {
        face = r.z > 0 ? 4 : 5, ma = az, sc = r.z > 0 ? r.x : -r.x, tc = -r.y;
    }
    s = (sc / ma + 1.0f) * 0.5f;
    t = (tc / ma + 1.0f) * 0.5f;
}

// The view all around the island as the box shows it: each direction v looks
// the faces up at -v, the way the game does.
void AddPanorama(const Picture faces[6]) {
    const int w = 512, h = 256;
    Picture view(w, h, 3);
    for (int row = 0; row < h; ++row) {
        const float pitch = ((row + 0.5f) / h - 0.5f) * 3.14159265f;
        for (int c = 0; c < w; ++c) {
            const float yaw = (c + 0.5f) / w * 6.2831853f;
            const Vector3 v = {std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                               std::cos(yaw) * std::cos(pitch)};
            int face;
            float s, t;
            FaceLookup({-v.x, -v.y, -v.z}, face, s, t);
            const Picture& f = faces[face];
            const int fx = std::min(f.width - 1, int(s * f.width));
            const int fy = std::min(f.height - 1, int(t * f.height));
            std::copy(f.At(fx, fy), f.At(fx, fy) + 3, view.At(c, row));
        }
    }
    AddToContactSheet("sky all around from the cube faces (yaw 0 at +z, up at the top)", view);
}

uint8_t Byte(float v) {
    return uint8_t(std::clamp<long>(std::lround(v), 0, 255));
}

} // namespace

bool WriteSky(const std::string& dataDir) {
    Picture faces[6];
    for (int face = 0; face < 6; ++face) {
        Picture& p = faces[face];
        p = Picture(kFaceSize, kFaceSize, 3);
        for (int row = 0; row < kFaceSize; ++row) {
            for (int c = 0; c < kFaceSize; ++c) {
                const Vector3 u =
                    FaceDirection(face, (c + 0.5f) / kFaceSize, (row + 0.5f) / kFaceSize);
                // The box and the sea's reflection both look the texture up
                // with the direction negated, so this texel is seen toward -u.
                float rgb[3];
                SkyColour({-u.x, -u.y, -u.z}, true, rgb);
                uint8_t* t = p.At(c, row);
                for (int i = 0; i < 3; ++i) t[i] = Byte(rgb[i]);
            }
        }
        const std::string name = "textures\\sky\\sky" + std::to_string(face) + ".bmp";
        if (!WriteBmp(dataDir, name, p)) return false;
    }
    AddPanorama(faces);

    // The sphere map seen from a camera looking level: texel (s, t) holds the
    // sky along the reflection of the eye ray off the sphere's normal there.
    // Without the view's heading the sun would land anywhere, so it is left out.
    const int size = 256;
    Picture dome(size, size, 3);
    for (int row = 0; row < size; ++row) {
        for (int c = 0; c < size; ++c) {
            const float nx = (c + 0.5f) / size * 2.0f - 1.0f,
                        ny = (row + 0.5f) / size * 2.0f - 1.0f;
            const float r2 = std::min(1.0f, nx * nx + ny * ny);
            const float nz = std::sqrt(1.0f - r2);
            Vector3 reflect = {2.0f * nz * nx, 2.0f * nz * ny, 2.0f * nz * nz - 1.0f};
            VecNormalize(reflect);
            float rgb[3];
            SkyColour(reflect, false, rgb);
            uint8_t* t = dome.At(c, row);
            for (int i = 0; i < 3; ++i) t[i] = Byte(rgb[i]);
        }
    }
    return WriteBmp(dataDir, "textures\\sky\\skydome.bmp", dome);
}
