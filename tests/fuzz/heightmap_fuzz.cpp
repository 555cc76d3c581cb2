// The island's height picture: a refused one leaves the grid as it was; an
// accepted one gives a grid whose strips index only its vertices, which draws
// and answers every height query with a height on the picture's scale.
#include "fuzz/fuzz_support.h"
#include "media/image.h"
#include "world/heightmap.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Copies the grid row by row through its row pointers, so two results compare equal only when all
// width * height samples match.
std::vector<uint8_t> Samples(const CHeightmap& map) {
    std::vector<uint8_t> all;
    for (int r = 0; r < map.height; ++r)
        all.insert(all.end(), map.samples[r], map.samples[r] + map.width);
    return all;
}

// Query i reads bytes 4i to 4i + 3 as a raw float, so NaN and infinities can come out. When the
// input is too short, a fixed spread stands in: i = 0 gives -250 and i = 15 gives 312.5.
float QueryAt(const uint8_t* data, size_t size, size_t i) {
    if (size < 4 * (i + 1)) return float(i) * 37.5f - 250.0f;
    float v;
    std::memcpy(&v, data + 4 * i, 4);
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartFuzzContext();
    const std::string path = InputFile(data, size, "heights.bmp");
    CHeightmap map;
    map.SetScale(6.25f, 0.23529412f);
    CImage guard;
    // The 2 x 2 x 1 picture takes 4 bytes, all set to 40. Its grid must exist before the input is
    // tried, or a refusal would have nothing to be compared with.
    guard.Allocate(2, 2, 1);
    std::memset(guard.GetData(), 40, 4);
    guard.UpdateFormat();
    FuzzCheck(map.BuildFromImage(guard), "a 2 x 2 grey picture builds a grid");
    const std::vector<uint8_t> before = Samples(map);

    CImage picture;
    if (!picture.LoadBMP(path.c_str())) {
        FuzzCheck(TakeMessageCount() == 1, "a refused picture shows one message");
        EndFuzzContext();
        return 0;
    }
    const bool built = map.BuildFromImage(picture);
    // Taken only now, so a message shown by a successful LoadBMP would count here too.
    const int messages = TakeMessageCount();
    if (!built) {
        FuzzCheck(messages == 1, "a refused height map shows one message");
        FuzzCheck(map.width == 2 && map.height == 2 && Samples(map) == before,
                  "a refused height map leaves the grid as it was");
        EndFuzzContext();
        return 0;
    }
    FuzzCheck(messages == 0, "an accepted height map shows no message");
    FuzzCheck(map.width == picture.GetWidth() && map.height == picture.GetHeight() &&
                  map.IsBuilt() && map.arrays->count == map.width * map.height,
              "the grid has the picture's size");
    // Rows r and r + 1 share a strip, so there is one strip fewer than there are rows.
    for (int r = 0; r + 1 < map.height; ++r)
        for (int i = 0; i < map.strips[r].count; ++i)
            FuzzCheck(map.strips[r].indices[i] < uint32_t(map.arrays->count),
                      "strips index the grid's vertices");
    map.Draw();
    // The blend of the corners may round a last bit above the highest one.
    const float highest = 255.0f * map.heightScale * (1.0f + 1e-6f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float fixed[][2] = {{0, 0}, {nan, 0}, {0, nan}, {inf, -inf}, {1e30f, -1e30f}};
    // A NaN height fails the check below as well, because both comparisons with NaN are false.
    for (const auto& p : fixed) {
        const float h = map.GetHeight(p[0], p[1]);
        FuzzCheck(h >= 0.0f && h <= highest, "heights are on the map's scale");
    }
    // Eight x, z pairs come from the first 64 input bytes, the same bytes LoadBMP read as the
    // picture.
    for (size_t i = 0; i < 16; i += 2) {
        const float h = map.GetHeight(QueryAt(data, size, i), QueryAt(data, size, i + 1));
        FuzzCheck(h >= 0.0f && h <= highest, "heights are on the map's scale");
    }
    EndFuzzContext();
    return 0;
}
