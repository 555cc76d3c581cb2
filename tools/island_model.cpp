// Shaping the island: a rolling plateau with three hills, a ragged coast of
// beaches falling into the sea, then pinned to the exact heights the duel's
// trees, rocks, start points and flood refuges stand on.
#include "tools/island_model.h"

#include "tools/noise.h"
#include "world/island_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr uint32_t kSeed = 4051;
constexpr int kHalf = (kIslandGrid - 1) / 2;

struct Hill {
    float x, z, height, radius;
};
// The refuges of the flood are hilltops; the fourth hill only breaks up the
// western plateau.
const Hill kHills[] = {
    {kHighGround[0][0] + 4.0f, kHighGround[0][1] + 4.0f, 23.0f, 40.0f},
    {kHighGround[1][0] + 2.0f, kHighGround[1][1] - 4.0f, 21.0f, 30.0f},
    {kHighGround[2][0], kHighGround[2][1], 21.0f, 34.0f},
    {-120.0f, -10.0f, 7.0f, 28.0f},
};

// 0 at the centre, about 1 where the coast meets deep water at the square's
// edge: a rounded square so the corners of the map hold land too.
float CoastDistance(float x, float z) {
    const float ax = std::fabs(x) / 200.0f, az = std::fabs(z) / 200.0f;
    const float d = std::pow(std::pow(ax, 3.5f) + std::pow(az, 3.5f), 1.0f / 3.5f);
    const float wobble = 0.11f * FractalNoise(x / 80.0f, z / 80.0f, 3, kSeed + 1) +
                         0.025f * FractalNoise(x / 22.0f, z / 22.0f, 2, kSeed + 2);
    return d * (1.0f + wobble);
}

// The island before it is pinned to the duel's points.
float NaturalHeight(float x, float z) {
    float land = 26.5f + 2.2f * FractalNoise(x / 55.0f, z / 55.0f, 4, kSeed + 3);
    for (const Hill& hill : kHills) {
        const float dx = x - hill.x, dz = z - hill.z;
        const float r2 = (dx * dx + dz * dz) / (hill.radius * hill.radius);
        const float rough = 1.0f + 0.12f * FractalNoise(x / 18.0f, z / 18.0f, 2, kSeed + 4);
        land += hill.height * std::exp(-r2) * rough;
    }
    // A shallow valley winding between the hills.
    const float valley = std::fabs(FractalNoise(x / 90.0f + 3.0f, z / 90.0f, 2, kSeed + 5));
    land -= 3.5f * (1.0f - SmoothStep(0.0f, 0.45f, valley));

    const float d = CoastDistance(x, z);
    // Beaches: a gentle shelf from the grass down to the waterline, then a
    // steeper fall to the sea floor.
    const float shore = d < 0.84f ? Mix(23.0f, 20.6f, SmoothStep(0.76f, 0.84f, d))
                                  : Mix(20.6f, 2.0f, SmoothStep(0.84f, 1.02f, d));
    return Mix(land, shore, SmoothStep(0.66f, 0.80f, d));
}

struct Pin {
    float x, z, target;
};

// Solves a small dense system in place (Gaussian elimination with pivoting).
bool Solve(std::vector<double>& a, std::vector<double>& b, int n) {
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int row = col + 1; row < n; ++row)
            if (std::fabs(a[row * n + col]) > std::fabs(a[pivot * n + col])) pivot = row;
        if (std::fabs(a[pivot * n + col]) < 1e-12) return false;
        for (int k = 0; k < n; ++k) std::swap(a[col * n + k], a[pivot * n + k]);
        std::swap(b[col], b[pivot]);
        for (int row = col + 1; row < n; ++row) {
            const double f = a[row * n + col] / a[col * n + col];
            for (int k = col; k < n; ++k) a[row * n + k] -= f * a[col * n + k];
            b[row] -= f * b[col];
        }
    }
    for (int row = n - 1; row >= 0; --row) {
        double sum = b[row];
        for (int k = row + 1; k < n; ++k) sum -= a[row * n + k] * b[k];
        b[row] = sum / a[row * n + row];
    }
    return true;
}

std::vector<Pin> Pins() {
    std::vector<Pin> pins;
    for (const Vector3& tree : kTreeBases) pins.push_back({tree.x, tree.z, tree.y});
    // Each rock sinks part-way: the ground under its centre sits about a third
    // of the way down from the centre. The two large rocks overlap, so they
    // share one pin between them.
    pins.push_back({kRocks[0].centre.x, kRocks[0].centre.z, kRocks[0].centre.y - 0.5f});
    pins.push_back({(kRocks[1].centre.x + kRocks[2].centre.x) * 0.5f, kRocks[1].centre.z,
                    std::min(kRocks[1].centre.y, kRocks[2].centre.y) - 1.9f});
    for (const Vector3& start : kStartPositions) pins.push_back({start.x, start.z, 27.5f});
    for (const auto& place : kHighGround)
        pins.push_back({place[0], place[1], std::max(47.0f, NaturalHeight(place[0], place[1]))});
    return pins;
}

float Blend(const IslandModel& m, float x, float z) {
    return m.Height(x, z);
}

IslandModel Build() {
    const std::vector<Pin> pins = Pins();
    const int n = int(pins.size());
    // A smooth bump around each pin, sized so that together they lift or
    // lower the ground to the pinned heights exactly.
    const double width = 14.0;
    auto kernel = [&](float dx, float dz) {
        return std::exp(-(double(dx) * dx + double(dz) * dz) / (2.0 * width * width));
    };
    std::vector<double> a(size_t(n) * n), b(n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            a[i * n + j] = kernel(pins[i].x - pins[j].x, pins[i].z - pins[j].z);
        b[i] = pins[i].target - NaturalHeight(pins[i].x, pins[i].z);
    }
    if (!Solve(a, b, n)) std::fill(b.begin(), b.end(), 0.0);

    IslandModel m;
    for (int r = 0; r < kIslandGrid; ++r) {
        for (int c = 0; c < kIslandGrid; ++c) {
            const float x = float(c - kHalf) * kIslandSpacing,
                        z = float(r - kHalf) * kIslandSpacing;
            double h = NaturalHeight(x, z);
            for (int i = 0; i < n; ++i) h += b[i] * kernel(x - pins[i].x, z - pins[i].z);
            // The outer ring stays well under water so the coast always slopes
            // into the sea.
            if (r == 0 || c == 0 || r == kIslandGrid - 1 || c == kIslandGrid - 1)
                h = std::min(h, 6.0);
            m.samples[r][c] =
                uint8_t(std::clamp<long>(std::lround(h / kIslandHeightScale), 0, 255));
        }
    }
    // The byte samples round the heights; nudge the corners of each pin's cell
    // until the game's blend lands on the pinned height.
    for (int pass = 0; pass < 40; ++pass) {
        bool settled = true;
        for (const Pin& pin : pins) {
            const float error = pin.target - Blend(m, pin.x, pin.z);
            if (std::fabs(error) <= 0.1f) continue;
            settled = false;
            const float gx = pin.x / kIslandSpacing + kHalf, gz = pin.z / kIslandSpacing + kHalf;
            const int c = std::clamp(int(std::lround(gx)), 1, kIslandGrid - 2);
            const int r = std::clamp(int(std::lround(gz)), 1, kIslandGrid - 2);
            int v = m.samples[r][c] + (error > 0 ? 1 : -1);
            m.samples[r][c] = uint8_t(std::clamp(v, 0, 255));
        }
        if (settled) break;
    }
    return m;
}

// Light blocked on the way from the ground point toward the sun: the terrain
// itself, the trees' crowns and the rocks. 1 is full sun, 0 full shadow, soft
// at the edges.
float SunVisibility(const IslandModel& m, float x, float z) {
    const Vector3 s = kSunDirection;
    const float y0 = m.Height(x, z) + 0.2f;
    float visible = 1.0f;
    float t = 0.8f;
    while (t < 420.0f) {
        const float px = x + s.x * t, py = y0 + s.y * t, pz = z + s.z * t;
        if (py > 62.0f) break; // above every hill and tree
        if (std::fabs(px) < 200.0f && std::fabs(pz) < 200.0f) {
            const float gap = py - m.Height(px, pz);
            visible = std::min(visible, Clamp01(gap / (0.06f * t) + 0.1f));
        }
        // A conifer: a cone from 3 to 13 units above its base, 5 wide at the bottom.
        for (const Vector3& tree : kTreeBases) {
            const float dx = px - tree.x, dz = pz - tree.z, up = py - tree.y;
            if (up < 0.0f || up > 13.0f) continue;
            const float radius = up < 3.0f ? 0.8f : 5.0f * (13.0f - up) / 10.0f;
            const float dist = std::sqrt(dx * dx + dz * dz);
            visible = std::min(visible, Clamp01((dist - radius) / 1.2f + 0.15f));
        }
        for (const ObstacleSphere& rock : kRocks) {
            const float dx = px - rock.centre.x, dy = py - rock.centre.y, dz = pz - rock.centre.z;
            const float dist = std::sqrt(dx * dx + dy * dy + dz * dz);
            visible = std::min(visible, Clamp01((dist - rock.radius) / 0.8f + 0.1f));
        }
        if (visible <= 0.0f) return 0.0f;
        t += 0.5f + t * 0.015f;
    }
    return visible;
}

Vector3 VertexNormal(const IslandModel& m, int r, int c) {
    auto h = [&](int rr, int cc) {
        return m.GridHeight(std::clamp(rr, 0, kIslandGrid - 1), std::clamp(cc, 0, kIslandGrid - 1));
    };
    Vector3 n = {(h(r, c - 1) - h(r, c + 1)) / (2.0f * kIslandSpacing), 1.0f,
                 (h(r - 1, c) - h(r + 1, c)) / (2.0f * kIslandSpacing)};
    VecNormalize(n);
    return n;
}

} // namespace

float IslandModel::Height(float x, float z) const {
    float gx = x / kIslandSpacing + (kIslandGrid - 1) * 0.5f;
    float gz = z / kIslandSpacing + (kIslandGrid - 1) * 0.5f;
    const float limit = kIslandGrid - 1.01f;
    gx = std::clamp(gx, 0.0f, limit);
    gz = std::clamp(gz, 0.0f, limit);
    const int ix = int(gx), iz = int(gz);
    float sum = 0.0f, weights = 0.0f;
    for (int k = 0; k < 4; ++k) {
        const int cc = ix + (k & 1), rr = iz + (k >> 1);
        const float d = std::sqrt((gx - cc) * (gx - cc) + (gz - rr) * (gz - rr));
        if (d > 1.0f) continue;
        sum += (1.0f - d) * GridHeight(rr, cc);
        weights += 1.0f - d;
    }
    return sum / weights;
}

Vector3 IslandModel::Normal(float x, float z) const {
    const float limit = kIslandGrid - 1.001f;
    const float gx = std::clamp(x / kIslandSpacing + kHalf, 0.0f, limit);
    const float gz = std::clamp(z / kIslandSpacing + kHalf, 0.0f, limit);
    const int ix = int(gx), iz = int(gz);
    const float fx = gx - ix, fz = gz - iz;
    const Vector3 a = VertexNormal(*this, iz, ix), b = VertexNormal(*this, iz, ix + 1);
    const Vector3 c = VertexNormal(*this, iz + 1, ix), d = VertexNormal(*this, iz + 1, ix + 1);
    Vector3 n = {Mix(Mix(a.x, b.x, fx), Mix(c.x, d.x, fx), fz),
                 Mix(Mix(a.y, b.y, fx), Mix(c.y, d.y, fx), fz),
                 Mix(Mix(a.z, b.z, fx), Mix(c.z, d.z, fx), fz)};
    VecNormalize(n);
    return n;
}

const IslandModel& Island() {
    static const IslandModel island = Build();
    return island;
}

void GroundColour(float x, float z, float rgb[3]) {
    const IslandModel& m = Island();
    const float h = m.Height(x, z);
    const float steep = 1.0f - m.Normal(x, z).y;
    const float fine = FractalNoise(x / 4.0f, z / 4.0f, 3, kSeed + 20);
    const float broad = FractalNoise(x / 40.0f, z / 40.0f, 3, kSeed + 21);

    const float wetSand[3] = {150, 138, 100}, sand[3] = {222, 204, 152};
    const float grass[3] = {104, 150, 58}, dryGrass[3] = {150, 152, 74};
    const float darkGrass[3] = {66, 112, 46}, rock[3] = {132, 122, 108}, earth[3] = {110, 88, 62};
    float c[3];
    for (int i = 0; i < 3; ++i) {
        const float lush = Mix(grass[i], dryGrass[i], SmoothStep(-0.1f, 0.7f, broad));
        const float turf = Mix(lush, darkGrass[i], SmoothStep(0.2f, 0.8f, -broad) * 0.8f);
        const float beach = Mix(wetSand[i], sand[i], SmoothStep(16.0f, 20.5f, h));
        float v = Mix(beach, turf, SmoothStep(22.2f, 24.2f, h + 0.8f * fine));
        v = Mix(v, rock[i],
                SmoothStep(0.10f, 0.22f, steep + 0.03f * fine) * (h > 21.0f ? 1.0f : 0.3f));
        v = Mix(v, rock[i], SmoothStep(43.0f, 49.0f, h + 2.0f * fine) * 0.6f);
        // Under water the sand darkens with depth toward the sea floor.
        v *= Mix(0.55f, 1.0f, SmoothStep(4.0f, 19.0f, h));
        c[i] = v;
    }
    // Bare needle-strewn earth under each tree, and gravel around the rocks.
    for (const Vector3& tree : kTreeBases) {
        const float d = std::hypot(x - tree.x, z - tree.z);
        const float w = 1.0f - SmoothStep(3.0f, 7.5f, d + 1.5f * fine);
        for (int i = 0; i < 3; ++i) c[i] = Mix(c[i], earth[i], w * 0.85f);
    }
    for (const ObstacleSphere& r : kRocks) {
        const float d = std::hypot(x - r.centre.x, z - r.centre.z);
        const float w = 1.0f - SmoothStep(r.radius * 0.9f, r.radius + 4.0f, d + 1.5f * fine);
        for (int i = 0; i < 3; ++i) c[i] = Mix(c[i], rock[i], w * 0.8f);
    }
    const float grain = 1.0f + 0.09f * fine;
    for (int i = 0; i < 3; ++i) rgb[i] = std::clamp(c[i] * grain, 0.0f, 255.0f);
}

namespace {

const float kAmbient[3] = {80, 84, 100};
const float kSun[3] = {172, 160, 134};
// Light never reaches full white, so fire light added on top still shows.
constexpr float kLightCeiling = 212.0f;

float SoftCeiling(float v) {
    const float knee = 176.0f;
    if (v <= knee) return v;
    return knee + (kLightCeiling - knee) * (1.0f - std::exp(-(v - knee) / (kLightCeiling - knee)));
}

} // namespace

void GroundLight(float x, float z, float rgb[3]) {
    const IslandModel& m = Island();
    const Vector3 n = m.Normal(x, z);
    const float lambert =
        std::max(0.0f, n.x * kSunDirection.x + n.y * kSunDirection.y + n.z * kSunDirection.z);
    const float sun = lambert * SunVisibility(m, x, z);
    // Hollows see less of the sky.
    const float h = m.Height(x, z);
    float around = 0.0f;
    for (int k = 0; k < 8; ++k) {
        const float a = float(k) * 0.785398f;
        around += m.Height(x + 12.0f * std::cos(a), z + 12.0f * std::sin(a));
    }
    const float hollow = std::clamp((around / 8.0f - h) / 6.0f, 0.0f, 0.35f);
    for (int i = 0; i < 3; ++i) rgb[i] = SoftCeiling(kAmbient[i] * (1.0f - hollow) + kSun[i] * sun);
}

void FlatGroundLight(float rgb[3]) {
    for (int i = 0; i < 3; ++i) rgb[i] = SoftCeiling(kAmbient[i] + kSun[i] * kSunDirection.y);
}

float SeabedHeight(int row, int column) {
    const float x = SeaCoordinate(column), z = SeaCoordinate(row);
    const float ground = Island().Height(x, z);
    if (row >= kSeaIslandFirst && row <= kSeaIslandLast && column >= kSeaIslandFirst &&
        column <= kSeaIslandLast)
        return ground;
    // Beyond the island the floor keeps falling toward the open sea.
    const float out = std::max(std::fabs(x), std::fabs(z)) - 200.0f;
    return std::max(0.3f, ground * std::exp(-out / 70.0f));
}
