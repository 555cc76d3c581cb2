// Small pictures stamped into the ground or drawn as sprites: the fire
// light, the quicksand patch and the particle blob.
#include "tools/asset_files.h"
#include "tools/asset_steps.h"

#include <algorithm>
#include <cmath>

namespace {

float SmoothStep(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Distance of texel (x, y)'s centre from the picture's centre, 1 at the edge midpoints.
float RadialDistance(int x, int y, int size) {
    const float half = size * 0.5f;
    const float dx = (x + 0.5f - half) / half, dy = (y + 0.5f - half) / half;
    return std::sqrt(dx * dx + dy * dy);
}

bool WriteFireLight(const std::string& dataDir) {
    // Added onto the light map, so the rim must be exactly black or every
    // stamp would leave a square.
    const int size = 64;
    Picture p(size, size, 3);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = RadialDistance(x, y, size);
            const float glow =
                d >= 0.97f ? 0.0f : std::pow(1.0f - SmoothStep(0.0f, 0.97f, d), 1.6f);
            uint8_t* t = p.At(x, y);
            t[0] = uint8_t(std::lround(255.0f * glow));
            t[1] = uint8_t(std::lround(150.0f * glow * glow));
            t[2] = uint8_t(std::lround(60.0f * glow * glow * glow));
        }
    }
    return WriteBmp(dataDir, "textures\\lights\\fireLight64.bmp", p);
}

bool WriteParticle(const std::string& dataDir) {
    const int size = 32;
    Picture p(size, size, 1);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = RadialDistance(x, y, size);
            const float a = d >= 1.0f ? 0.0f : std::pow(1.0f - d * d, 2.0f);
            p.At(x, y)[0] = uint8_t(std::lround(255.0f * a));
        }
    }
    return WriteBmp(dataDir, "textures//particle32.bmp", p);
}

} // namespace

bool WriteStamps(const std::string& dataDir) {
    return WriteFireLight(dataDir) && WriteParticle(dataDir);
}
