// The terrain's stamp pictures: the fire-light stamp and the quicksand
// colour and alpha pictures, each in turn from the input (the partner of a
// quicksand picture is made to match it). Refused pictures leave the stamps
// as they were; accepted ones stamp marks that the next clearing removes to
// the last byte of both textures.
#include "fuzz/fuzz_support.h"
#include "media/image.h"
#include "support/bmp_fixture.h"
#include "world/land.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

CLand* land = nullptr;

std::string Picture(int side, const char* name) {
    return InputFile(EncodeBmp(side, side, 3,
                               [](int x, int y, int c) { return uint8_t(x * 7 + y * 3 + c * 50); }),
                     name);
}

bool SameAsBase(const DynTexture& map) {
    return std::memcmp(map.workImage.GetData(), map.baseImage.GetData(),
                       size_t(map.baseImage.GetSize())) == 0;
}

// Marks over the island at points and strengths taken from the input.
void StampAndClear(const uint8_t* data, size_t size) {
    for (size_t i = 0; i < 40; ++i) {
        const uint8_t a = size ? data[i % size] : 0, b = size ? data[(i * 7 + 3) % size] : 0;
        const float x = (float(a) - 128.0f) * 1.7f, z = (float(b) - 128.0f) * 1.7f;
        land->StampLight(x, 0.0f, z, float(i % 6) * 0.25f - 0.1f);
        land->StampQuicksand(z, 0.0f, x, int(i % 12) - 1);
    }
    FuzzCheck(land->lightMap.pendingCount <= DynTexture::kMaxPending &&
                  land->groundMap.pendingCount <= DynTexture::kMaxPending,
              "at most 32 marks wait in each texture");
    land->ClearStamps();
    FuzzCheck(SameAsBase(land->lightMap) && SameAsBase(land->groundMap),
              "clearing the marks gives back both pictures");
}

void CheckStamps(const DynTexture& map, size_t expected, int channels, const char* what) {
    FuzzCheck(map.stamps.size() == expected, what);
    for (const CImage& stamp : map.stamps) {
        FuzzCheck(stamp.GetChannels() == channels && stamp.GetWidth() % 4 == 0, what);
        CheckLoadedImage(stamp, what);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzContext();
    land = new CLand;
    land->LoadGroundTexture(Picture(256, "ground.bmp").c_str());
    land->LoadLightMap(Picture(512, "light.bmp").c_str());
    FuzzCheck(TakeMessageCount() == 0, "the made-up terrain pictures load");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The context stays from the start: the two textures live as long as
    // the terrain, as in a duel.
    TakeMessageCount();
    const std::string path = InputFile(data, size, "stamp.bmp");
    CImage picture;
    const bool decodes = picture.LoadBMP(path.c_str());
    TakeMessageCount();
    const int w = decodes ? picture.GetWidth() : 64, h = decodes ? picture.GetHeight() : 64;
    const auto grey = [](int x, int y, int) { return uint8_t(255 - x - y); };
    const auto colour = [](int x, int y, int c) { return uint8_t(x * 5 + y + c * 80); };
    const bool small = (long long)w * h <= 1 << 20;

    land->lightMap.stamps.clear();
    const bool light = land->lightMap.LoadBrightnessStamps(path.c_str());
    FuzzCheck(TakeMessageCount() == (light ? 0 : 1), "a light stamp shows one message if refused");
    CheckStamps(land->lightMap, light ? 5 : 0, 3, "light stamps are five 24-bit pictures");
    for (const CImage& stamp : land->lightMap.stamps)
        for (int i = 0; i < stamp.GetSize(); ++i)
            FuzzCheck((stamp.GetData()[i] & 1) == 0, "light stamps have bit 0 clear");
    StampAndClear(data, size);

    for (int round = 0; round < 2 && small; ++round) {
        land->groundMap.stamps.clear();
        const std::string partner = InputFile(
            EncodeBmp(w, h, round == 0 ? 1 : 3, round == 0 ? grey : colour), "partner.bmp");
        const std::string& colourPath = round == 0 ? path : partner;
        const std::string& alphaPath = round == 0 ? partner : path;
        land->LoadQuicksandStamps(colourPath.c_str(), alphaPath.c_str());
        const bool made = !land->groundMap.stamps.empty();
        FuzzCheck(TakeMessageCount() == (made ? 0 : 1),
                  "quicksand pictures show one message if refused");
        CheckStamps(land->groundMap, made ? 10 : 0, 4,
                    "quicksand stamps are ten A, R, G, B pictures");
        StampAndClear(data, size);
    }
    EndFuzzContext();
    return 0;
}
