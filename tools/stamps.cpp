// Small pictures stamped into the ground or drawn as sprites: the fire
// light, the quicksand patch and the particle blob.
#include "tools/asset_files.h"
#include "tools/asset_steps.h"
#include "tools/noise.h"

#include <algorithm>
#include <cmath>

namespace {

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
            const float r = d / 0.94f;
            const float a = r >= 1.0f ? 0.0f : std::pow(1.0f - r * r, 2.0f);
            p.At(x, y)[0] = uint8_t(std::lround(255.0f * a));
        }
    }
    return WriteBmp(dataDir, "textures//particle32.bmp", p);
}

// The ground texture has 256 texels over 400 units: the patch's soft disc
// is about 40 units across, inside a 32-texel square (a multiple of 4 wide,
// as the stamping needs).
bool WriteQuicksand(const std::string& dataDir) {
    const int size = 32;
    Picture colour(size, size, 3), alpha(size, size, 1);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = x + 0.5f - size * 0.5f, dy = y + 0.5f - size * 0.5f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float angle = std::atan2(dy, dx);
            // Bands of light and dark sand wound into a spiral toward the centre.
            const float swirl = 0.5f + 0.5f * std::sin(3.0f * angle + r * 0.75f);
            const float grain =
                0.5f + 0.5f * std::sin(x * 2.1f + y * 1.3f) * std::sin(y * 1.7f - x * 0.9f);
            const float light = 0.72f + 0.22f * swirl + 0.06f * grain -
                                0.2f * SmoothStep(10.0f, 0.0f, r) * (1.0f - swirl);
            uint8_t* c = colour.At(x, y);
            c[0] = uint8_t(std::lround(std::clamp(196.0f * light, 0.0f, 255.0f)));
            c[1] = uint8_t(std::lround(std::clamp(160.0f * light, 0.0f, 255.0f)));
            c[2] = uint8_t(std::lround(std::clamp(98.0f * light, 0.0f, 255.0f)));
            const float rim = 14.6f + 0.3f * std::sin(3.0f * angle + 1.0f);
            alpha.At(x, y)[0] =
                uint8_t(std::lround(255.0f * (1.0f - SmoothStep(rim - 4.0f, rim, r))));
        }
    }
    return WriteBmp(dataDir, "textures\\quicksand\\quicksand.bmp", colour) &&
           WriteBmp(dataDir, "textures\\quicksand\\quicksandAlpha.bmp", alpha);
}

} // namespace

bool WriteStamps(const std::string& dataDir) {
    return WriteFireLight(dataDir) && WriteQuicksand(dataDir) && WriteParticle(dataDir);
}
