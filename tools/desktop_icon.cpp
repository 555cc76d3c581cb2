// The game's icon: a red wizard's hat with a gold band and star on a round
// night sky. Drawn anew at each size the desktop asks for rather than scaled
// from one picture, so its outline lands on whole pixels at 16 as at 256. The
// PNGs go under icons/hicolor for installing; the window takes the BMP.
#include "tools/asset_files.h"
#include "tools/asset_steps.h"

#include "platform/png_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The sizes of the freedesktop icon theme's fixed folders.
const int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
// The window's icon: large enough for a task switcher, small to read.
constexpr int kWindowIconSize = 64;

struct Rgba {
    float r, g, b, a;
};

float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}

Rgba Over(const Rgba& top, const Rgba& under) {
    const float a = top.a + under.a * (1.0f - top.a);
    if (a <= 0.0f) return {0, 0, 0, 0};
    auto channel = [&](float t, float u) { return (t * top.a + u * under.a * (1.0f - top.a)) / a; };
    return {channel(top.r, under.r), channel(top.g, under.g), channel(top.b, under.b), a};
}

// Signed distances in icon units (the icon is 1 wide), negative inside.
float Circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    // Not a true distance, but close to one near the edge of a flat ellipse.
    const float k = std::hypot((x - cx) / rx, (y - cy) / ry);
    return (k - 1.0f) * std::min(rx, ry);
}

// Inside the triangle with corners a, b, c given in any order.
float Triangle(float x, float y, const float a[2], const float b[2], const float c[2]) {
    const float* p[3] = {a, b, c};
    const float area = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
    const float side = area > 0.0f ? 1.0f : -1.0f;
    float d = -1e9f;
    for (int i = 0; i < 3; ++i) {
        const float* s = p[i];
        const float* e = p[(i + 1) % 3];
        const float ex = e[0] - s[0], ey = e[1] - s[1];
        const float len = std::hypot(ex, ey);
        d = std::max(d, -side * (ex * (y - s[1]) - ey * (x - s[0])) / len);
    }
    return d;
}

// A five-pointed star of outer radius r.
float Star(float x, float y, float cx, float cy, float r) {
    const float pi = 3.14159265f;
    const float angle = std::atan2(x - cx, cy - y);
    const float sector = 2.0f * pi / 5.0f;
    float a = std::fmod(angle + pi * 2.0f, sector) - sector / 2.0f;
    const float dist = std::hypot(x - cx, y - cy);
    // Between a point (radius r) and a notch (radius 0.45 r) the edge runs
    // straight; the distance is taken across that edge.
    const float px = dist * std::sin(std::fabs(a)), py = dist * std::cos(a);
    const float tipX = 0.0f, tipY = r;
    const float notchX = 0.45f * r * std::sin(sector / 2.0f);
    const float notchY = 0.45f * r * std::cos(sector / 2.0f);
    const float ex = notchX - tipX, ey = notchY - tipY;
    return (ex * (py - tipY) - ey * (px - tipX)) / std::hypot(ex, ey);
}

struct Layers {
    float unitsPerPixel;

    float Sky(float x, float y) const { return Circle(x, y, 0.5f, 0.5f, 0.47f); }
    float Cone(float x, float y) const {
        const float left[2] = {0.24f, 0.74f}, right[2] = {0.76f, 0.74f}, tip[2] = {0.63f, 0.13f};
        return Triangle(x, y, left, right, tip);
    }
    float Brim(float x, float y) const { return Ellipse(x, y, 0.5f, 0.75f, 0.39f, 0.085f); }
    float Hat(float x, float y) const { return std::min(Cone(x, y), Brim(x, y)); }
    // The band: the cone between two heights.
    float Band(float x, float y) const {
        return std::max(Cone(x, y), std::max(0.60f - y, y - 0.68f));
    }
    float HatStar(float x, float y) const { return Star(x, y, 0.30f, 0.30f, 0.13f); }

    // One sample of the icon at (x, y), y down.
    Rgba Sample(float x, float y) const {
        Rgba colour = {0, 0, 0, 0};
        // An outline at least one pixel wide keeps the hat apart from the sky
        // at the smallest sizes.
        const float outline = std::max(unitsPerPixel * 1.0f, 0.018f);
        if (Sky(x, y) < 0.0f) {
            // Night blue, lighter toward the top left.
            const float t = std::clamp(std::hypot(x - 0.35f, y - 0.25f) / 0.75f, 0.0f, 1.0f);
            colour = {Mix(0.20f, 0.04f, t), Mix(0.42f, 0.09f, t), Mix(0.86f, 0.33f, t), 1.0f};
            // A pale rim where the sky ends.
            if (Sky(x, y) > -outline) colour = {0.55f, 0.74f, 1.0f, 1.0f};
        }
        if (Hat(x, y) < outline) colour = Over({0.10f, 0.03f, 0.08f, 1.0f}, colour);
        if (Hat(x, y) < 0.0f) {
            // Lit from the left: the cone darkens toward its right edge.
            const float t = std::clamp((x - 0.30f) / 0.46f, 0.0f, 1.0f);
            colour = {Mix(0.95f, 0.52f, t), Mix(0.20f, 0.05f, t), Mix(0.16f, 0.06f, t), 1.0f};
            if (Brim(x, y) < 0.0f && Cone(x, y) > 0.0f)
                colour = {Mix(0.78f, 0.45f, t), 0.10f, 0.08f, 1.0f};
        }
        if (Band(x, y) < 0.0f) colour = {1.0f, 0.80f, 0.22f, 1.0f};
        if (HatStar(x, y) < outline) colour = Over({0.10f, 0.05f, 0.02f, 1.0f}, colour);
        if (HatStar(x, y) < 0.0f) colour = {1.0f, 0.90f, 0.40f, 1.0f};
        return colour;
    }
};

// 8 x 8 samples a pixel, averaged with their alpha, top row first.
Picture Render(int size) {
    Picture picture(size, size, 4);
    const Layers layers{1.0f / float(size)};
    constexpr int kSamples = 8;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int j = 0; j < kSamples; ++j) {
                for (int i = 0; i < kSamples; ++i) {
                    const Rgba s = layers.Sample((px + (i + 0.5f) / kSamples) / size,
                                                 (py + (j + 0.5f) / kSamples) / size);
                    r += s.r * s.a, g += s.g * s.a, b += s.b * s.a, a += s.a;
                }
            }
            uint8_t* out = picture.At(px, py);
            auto byte = [](float v) {
                return uint8_t(std::clamp(std::lround(v * 255.0f), 0L, 255L));
            };
            out[0] = a > 0 ? byte(r / a) : 0;
            out[1] = a > 0 ? byte(g / a) : 0;
            out[2] = a > 0 ? byte(b / a) : 0;
            out[3] = byte(a / (kSamples * kSamples));
        }
    }
    // Stored bottom row first, as every picture of the generator is.
    picture.FlipRows();
    return picture;
}

} // namespace

bool WriteDesktopIcon(const std::string& dataDir) {
    for (int size : kIconSizes) {
        const Picture picture = Render(size);
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const std::string name = "icons//hicolor//" + folder + "//apps//vesk.png";
        const std::string path = DataPath(dataDir, name);
        if (path.empty() || !WritePng(path.c_str(), size, size, picture.pixels.data())) {
            std::fprintf(stderr, "cannot write %s\n", name.c_str());
            return false;
        }
        AddToContactSheet(name, picture);
        if (size == kWindowIconSize && !WriteBmp(dataDir, "icons//vesk.bmp", picture)) return false;
    }
    return true;
}
