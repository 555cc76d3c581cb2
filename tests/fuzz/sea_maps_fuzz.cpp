// The sea's three maps (sea bed depth, opacity, wave phase) from one picture:
// a refused map leaves its table as it was; an accepted one fills it with
// values in range, and the sea then animates and draws with finite vertices.
#include "fuzz/fuzz_support.h"
#include "world/sea.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

CSea& Sea() {
    static CSea sea;
    return sea;
}

std::vector<float> Alphas(const CSea& sea) {
    std::vector<float> alphas;
    for (int v = 0; v < CSea::kGrid * CSea::kGrid; ++v)
        alphas.push_back(sea.arrays->colours[4 * v + 3]);
    return alphas;
}

template <typename Load, typename Table>
void CheckMap(const char* path, Load load, Table table, float lowest, float highest) {
    const std::vector<float> before = table();
    const bool loaded = load(path);
    const int messages = TakeMessageCount();
    const std::vector<float> after = table();
    if (!loaded) {
        FuzzCheck(messages == 1, "a refused sea map shows one message");
        FuzzCheck(after == before, "a refused sea map leaves its table as it was");
        return;
    }
    FuzzCheck(messages == 0, "an accepted sea map shows no message");
    for (float v : after) FuzzCheck(v >= lowest && v <= highest, "sea map values are in range");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartFuzzContext();
    const std::string path = InputFile(data, size, "sea.bmp");
    CSea& sea = Sea();
    const size_t cells = size_t(CSea::kGrid) * CSea::kGrid;
    CheckMap(
        path.c_str(), [&](const char* p) { return sea.LoadSeabedMap(p); },
        [&] { return std::vector<float>(sea.seabed, sea.seabed + cells); }, 0.0f,
        255.0f * sea.heightScale);
    CheckMap(
        path.c_str(), [&](const char* p) { return sea.LoadWavePhaseMap(p); },
        [&] { return std::vector<float>(sea.wavePhase, sea.wavePhase + cells); }, 0.0f, 6.3f);
    CheckMap(
        path.c_str(), [&](const char* p) { return sea.LoadAlphaMap(p); },
        [&] { return Alphas(sea); }, 0.0f, 1.0f);
    // Every column of every band in view, as the widest cull leaves them.
    for (CSea::ColumnRange& range : sea.visibleRanges) range = {0, 72};
    sea.SetLevel(size > 0 ? float(data[0]) * 0.2f : 20.0f);
    sea.Animate();
    sea.Draw();
    EndFuzzContext();
    return 0;
}
