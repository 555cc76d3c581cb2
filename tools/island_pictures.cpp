// The island's files: heightmap, ground texture, light map, sea-bed picture
// and the three sea maps, each sampled in the convention its reader uses.
#include "tools/asset_files.h"
#include "tools/asset_steps.h"
#include "tools/island_model.h"
#include "tools/noise.h"

#include <algorithm>
#include <cmath>

namespace {

uint8_t Byte(float v) {
    return uint8_t(std::clamp<long>(std::lround(v), 0, 255));
}

uint8_t HeightByte(float h) {
    return Byte(h / kIslandHeightScale);
}

// Stored row j of a picture spanning the island square belongs to world z at
// its texel centre (the first stored row is the far +z edge).
float TextureX(int column, int size) {
    return ((column + 0.5f) / size - 0.5f) * kIslandSize;
}
float TextureZ(int row, int size) {
    return (0.5f - (row + 0.5f) / size) * kIslandSize;
}

Picture Heightmap() {
    const IslandModel& m = Island();
    Picture p(kIslandGrid, kIslandGrid, 1);
    // The game flips the rows: the first stored row is the last grid row.
    for (int row = 0; row < kIslandGrid; ++row)
        for (int c = 0; c < kIslandGrid; ++c) p.At(c, row)[0] = m.samples[kIslandGrid - 1 - row][c];
    return p;
}

Picture IslandTexture(int size, void (*sample)(float, float, float*)) {
    Picture p(size, size, 3);
    for (int row = 0; row < size; ++row) {
        for (int c = 0; c < size; ++c) {
            float rgb[3];
            sample(TextureX(c, size), TextureZ(row, size), rgb);
            uint8_t* t = p.At(c, row);
            for (int i = 0; i < 3; ++i) t[i] = Byte(rgb[i]);
        }
    }
    return p;
}

// The flat quad under the sea spans +-250 with its first stored row at -z.
Picture SeabedPicture() {
    const int size = 256;
    float light[3];
    FlatGroundLight(light);
    Picture p(size, size, 3);
    for (int row = 0; row < size; ++row) {
        for (int c = 0; c < size; ++c) {
            const float x = ((c + 0.5f) / size) * 500.0f - 250.0f;
            const float z = ((row + 0.5f) / size) * 500.0f - 250.0f;
            float rgb[3];
            GroundColour(x, z, rgb);
            const float ripple =
                1.0f + 0.06f * std::sin(x * 0.35f + 2.0f * ValueNoise(x / 9.0f, z / 9.0f, 77));
            uint8_t* t = p.At(c, row);
            for (int i = 0; i < 3; ++i) t[i] = Byte(rgb[i] * light[i] / 255.0f * ripple);
        }
    }
    return p;
}

// Opacity of the water over a sea-bed height at the resting sea level, the
// same rule the sea applies near the island, so the loaded map and the
// animated water agree.
float WaterOpacity(float seabed) {
    const float d = (20.0f - seabed) * 0.4f;
    if (d > 1.0f) return 1.0f;
    if (d < 0.0f) return 0.6f;
    return 0.4f + 0.6f * d;
}

bool WriteSeaMaps(const std::string& dataDir) {
    Picture depth(kSeaGrid, kSeaGrid, 1), alpha(kSeaGrid, kSeaGrid, 1),
        phase(kSeaGrid, kSeaGrid, 1);
    for (int r = 0; r < kSeaGrid; ++r) {
        for (int c = 0; c < kSeaGrid; ++c) {
            // The opacity follows the stored bed, as the sea will read it.
            const uint8_t seabed = HeightByte(SeabedHeight(r, c));
            depth.At(c, r)[0] = seabed;
            alpha.At(c, r)[0] = Byte(WaterOpacity(seabed * kIslandHeightScale) * 255.0f);
            // A long swell from the south-west with a ragged front; the
            // wavelength spans several vertices so the grid shows it.
            const float x = SeaCoordinate(c), z = SeaCoordinate(r);
            float turns = (x * 0.8f + z * 0.6f) / 110.0f +
                          0.35f * FractalNoise(x / 160.0f, z / 160.0f, 3, 91);
            turns -= std::floor(turns);
            phase.At(c, r)[0] = Byte(turns * 255.0f);
        }
    }
    return WriteBmp(dataDir, "textures\\depthmap.bmp", depth) &&
           WriteBmp(dataDir, "textures\\seaAlphaMap.bmp", alpha) &&
           WriteBmp(dataDir, "textures\\waveSyncMap.bmp", phase);
}

// What a player sees from above: ground times light, water wherever the
// ground lies under the sea level, shaded by depth.
void AddTopView(const Picture& ground, const Picture& light) {
    const int size = 512;
    Picture view(size, size, 3);
    const IslandModel& m = Island();
    for (int row = 0; row < size; ++row) {
        for (int c = 0; c < size; ++c) {
            const uint8_t* g = ground.At(c * ground.width / size, row * ground.height / size);
            const uint8_t* l = light.At(c * light.width / size, row * light.height / size);
            const float h = m.Height(TextureX(c, size), TextureZ(row, size));
            uint8_t* t = view.At(c, row);
            const float water[3] = {28, 78, 120};
            const float opacity = WaterOpacity(h);
            for (int i = 0; i < 3; ++i) {
                const float land = g[i] * l[i] / 255.0f;
                t[i] = Byte(h < 20.0f ? Mix(land, water[i], opacity * 0.85f) : land);
            }
        }
    }
    AddToContactSheet("island from above (ground x light, sea below 20)", view);
}

} // namespace

bool WriteIsland(const std::string& dataDir) {
    const Picture ground = IslandTexture(256, GroundColour);
    const Picture light = IslandTexture(512, GroundLight);
    if (!WriteBmp(dataDir, "textures\\islandheightmap.bmp", Heightmap()) ||
        !WriteBmp(dataDir, "textures\\landscape\\basetex.bmp", ground) ||
        !WriteBmp(dataDir, "textures\\landscape\\lightmap.bmp", light) ||
        !WriteBmp(dataDir, "textures\\seabed.bmp", SeabedPicture()) || !WriteSeaMaps(dataDir))
        return false;
    AddTopView(ground, light);
    return true;
}
