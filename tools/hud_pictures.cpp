// The crosshair and the HUD's health and spell symbols: small bold shapes
// that stay readable drawn at 20 and 32 pixels with nearest filtering.
#include "tools/asset_files.h"
#include "tools/asset_steps.h"
#include "tools/noise.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

constexpr int kIconSize = 32;

// A shape as a signed distance in pixels: negative inside.
using Shape = std::function<float(float x, float y)>;
// Colour of a point inside the icon (x, y from the top left, pixels).
using Paint = std::function<void(float x, float y, float rgb[3])>;

// Coverage of pixel (px, py) by a shape, from 4 x 4 samples.
float Coverage(const Shape& shape, int px, int py) {
    int inside = 0;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            if (shape(px + (i + 0.5f) / 4.0f, py + (j + 0.5f) / 4.0f) < 0.0f) ++inside;
    return inside / 16.0f;
}

// Draws top-down, then turns the rows into the stored order.
Picture Draw(int channels, const std::function<void(int, int, uint8_t*)>& pixel) {
    Picture p(kIconSize, kIconSize, channels);
    for (int y = 0; y < kIconSize; ++y)
        for (int x = 0; x < kIconSize; ++x) pixel(x, y, p.At(x, y));
    p.FlipRows();
    return p;
}

uint8_t Byte(float v) {
    return uint8_t(std::clamp<long>(std::lround(v), 0, 255));
}

float Circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

// Distance to the segment from (ax, ay) to (bx, by).
float Segment(float x, float y, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(x - ax - t * dx, y - ay - t * dy);
}

// A heart filling most of the icon.
float Heart(float x, float y) {
    const float a = Circle(x, y, 10.5f, 12.0f, 7.2f), b = Circle(x, y, 21.5f, 12.0f, 7.2f);
    // The point: inside the two lines meeting at (16, 28.5).
    const float left = ((x - 16.0f) * 0.80f + (y - 28.5f) * 0.60f);
    const float right = (-(x - 16.0f) * 0.80f + (y - 28.5f) * 0.60f);
    const float v = std::max(std::max(left, right), 12.0f - y);
    return std::min(std::min(a, b), v);
}

float Disc(float x, float y) {
    return Circle(x, y, 16.0f, 16.0f, 15.0f);
}

// A teardrop with its round end at the bottom and its point at the top.
float Drop(float x, float y, float cx, float cy, float r, float tipY) {
    const float round = Circle(x, y, cx, cy, r);
    const float h = cy - tipY;
    if (y > cy) return round;
    const float half = r * (y - tipY) / h;
    if (y < tipY) return std::hypot(x - cx, y - tipY);
    return std::fabs(x - cx) - half;
}

float Flame(float x, float y) {
    // Tongues: the drop's edge waves, and two small side flames.
    const float wave = 1.2f * std::sin(y * 0.9f);
    const float body = Drop(x + wave * (y < 20.0f ? 1.0f : 0.0f), y, 16.0f, 20.5f, 7.0f, 4.0f);
    const float leftTongue = Drop(x, y, 10.0f, 22.0f, 3.2f, 12.0f);
    const float rightTongue = Drop(x, y, 22.5f, 21.5f, 3.0f, 11.0f);
    return std::min(body, std::min(leftTongue, rightTongue));
}

float Mountain(float x, float y) {
    // Two peaks standing on a flat base.
    auto peak = [&](float px, float py, float half, float baseY) {
        const float slope = (baseY - py) / half;
        const float edge = (std::fabs(x - px) * slope - (y - py)) / std::sqrt(1.0f + slope * slope);
        return std::max(edge, y - baseY);
    };
    return std::min(peak(12.5f, 7.5f, 7.5f, 23.0f), peak(20.5f, 12.5f, 6.5f, 23.0f));
}

float Wind(float x, float y) {
    // Three gusts: straight strokes ending in a curl.
    float d = 1e9f;
    const float rows[3][3] = {{11.0f, 6.0f, 21.0f}, {16.5f, 4.5f, 24.0f}, {22.0f, 7.0f, 18.0f}};
    for (const auto& g : rows) {
        d = std::min(d, Segment(x, y, g[1], g[0], g[2], g[0]));
        const float r = 2.6f;
        const float ring = std::fabs(Circle(x, y, g[2], g[0] - r, r));
        if (x >= g[2] || y <= g[0] - r) d = std::min(d, ring);
    }
    return d - 1.35f;
}

Picture Icon(const Shape& mask, const Paint& background, const Shape& symbol, const float ink[3],
             const float rim[3], float outlineShade) {
    return Draw(3, [&](int x, int y, uint8_t* t) {
        float rgb[3];
        background(x + 0.5f, y + 0.5f, rgb);
        // A rim just inside the mask's edge keeps the outline crisp at 20 pixels.
        const float deep = Coverage([&](float u, float v) { return mask(u, v) + 2.0f; }, x, y);
        for (int i = 0; i < 3; ++i) rgb[i] = Mix(rim[i], rgb[i], deep);
        const float s = Coverage(symbol, x, y);
        const float outline = Coverage([&](float u, float v) { return symbol(u, v) - 1.2f; }, x, y);
        for (int i = 0; i < 3; ++i) {
            float v = Mix(rgb[i], rgb[i] * outlineShade, outline - s);
            t[i] = Byte(Mix(v, ink[i], s));
        }
    });
}

Picture Alpha(const Shape& mask) {
    return Draw(1, [&](int x, int y, uint8_t* t) { t[0] = Byte(255.0f * Coverage(mask, x, y)); });
}

Paint Radial(const float inner[3], const float outer[3]) {
    const float a[3] = {inner[0], inner[1], inner[2]}, b[3] = {outer[0], outer[1], outer[2]};
    return [a, b](float x, float y, float rgb[3]) {
        const float f = Clamp01(std::hypot(x - 13.0f, y - 11.0f) / 20.0f);
        for (int i = 0; i < 3; ++i) rgb[i] = Mix(a[i], b[i], f);
    };
}

Picture HeartIcon(const float light[3], const float dark[3]) {
    return Draw(3, [&](int x, int y, uint8_t* t) {
        // Lit from the top left, with a small shine on the left lobe.
        const float f = Clamp01((x + y - 8.0f) / 40.0f);
        const float shine =
            Coverage([](float u, float v) { return Circle(u, v, 10.0f, 10.5f, 2.6f); }, x, y);
        const float inner = Coverage([](float u, float v) { return Heart(u, v) + 1.6f; }, x, y);
        for (int i = 0; i < 3; ++i) {
            float v = Mix(light[i], dark[i], f);
            v = Mix(v, 255.0f, shine * 0.8f);
            t[i] = Byte(Mix(dark[i] * 0.45f, v, inner));
        }
    });
}

bool WriteCrosshair(const std::string& dataDir) {
    // Drawn adding its colour to the scene, so black is see-through.
    const float ink[3] = {235, 245, 225};
    Shape ring = [](float x, float y) {
        const float r = std::fabs(Circle(x, y, 16.0f, 16.0f, 9.0f)) - 0.9f;
        // Gaps where the ticks cross the ring.
        const float gap = std::min(std::fabs(x - 16.0f), std::fabs(y - 16.0f)) - 2.2f;
        return std::max(r, -gap);
    };
    Shape ticks = [](float x, float y) {
        float d = std::min(Segment(x, y, 16, 2.5f, 16, 10), Segment(x, y, 16, 22, 16, 29.5f));
        d = std::min(d,
                     std::min(Segment(x, y, 2.5f, 16, 10, 16), Segment(x, y, 22, 16, 29.5f, 16)));
        return std::min(d - 0.9f, Circle(x, y, 16.0f, 16.0f, 1.3f));
    };
    Picture p = Draw(3, [&](int x, int y, uint8_t* t) {
        const float c = std::max(Coverage(ring, x, y), Coverage(ticks, x, y));
        for (int i = 0; i < 3; ++i) t[i] = Byte(ink[i] * c);
    });
    return WriteBmp(dataDir, "textures//crosshair.bmp", p);
}

} // namespace

bool WriteHudPictures(const std::string& dataDir) {
    const float redLight[3] = {255, 92, 80}, redDark[3] = {150, 10, 12};
    const float blueLight[3] = {110, 160, 255}, blueDark[3] = {16, 36, 150};
    if (!WriteCrosshair(dataDir) ||
        !WriteBmp(dataDir, "textures//symbols//healthAlpha.bmp", Alpha(Heart)) ||
        !WriteBmp(dataDir, "textures//symbols//redHealth.bmp", HeartIcon(redLight, redDark)) ||
        !WriteBmp(dataDir, "textures//symbols//blueHealth.bmp", HeartIcon(blueLight, blueDark)) ||
        !WriteBmp(dataDir, "textures//symbols//spellAlpha.bmp", Alpha(Disc)))
        return false;

    struct Element {
        const char* file;
        float inner[3], outer[3], ink[3], rim[3];
        float outlineShade;
        Shape symbol;
    };
    // clang-format off
    const Element elements[] = {
        {"textures//symbols//earth.bmp", {150, 112, 66}, {70, 48, 24}, {120, 200, 90}, {222, 186, 120},
         0.35f, Mountain},
        {"textures//symbols//air.bmp", {90, 170, 210}, {30, 80, 140}, {255, 255, 255}, {200, 240, 255},
         0.6f, Wind},
        {"textures//symbols//fire.bmp", {190, 50, 16}, {90, 10, 4}, {255, 214, 60}, {255, 150, 50},
         0.35f, Flame},
        {"textures//symbols//water.bmp", {40, 110, 210}, {8, 30, 110}, {190, 235, 255}, {120, 190, 255},
         0.35f, [](float x, float y) { return Drop(x, y, 16.0f, 19.5f, 7.5f, 4.5f); }},
    };
    // clang-format on
    for (const Element& e : elements) {
        if (!WriteBmp(dataDir, e.file,
                      Icon(Disc, Radial(e.inner, e.outer), e.symbol, e.ink, e.rim, e.outlineShade)))
            return false;
    }
    return true;
}
