// A BMP stored inside another file, as a model's textures are: read from the
// stream's position, with other bytes before and after it.
#include "fuzz/fuzz_support.h"
#include "media/image.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {
const uint8_t kBefore[] = {'B', '3', 'D', 7, 0, 0, 0};
const uint8_t kAfter[] = {0xFF, 0xFE, 0, 1};

uint32_t Le32(const uint8_t* b) {
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartFuzzContext();
    std::vector<uint8_t> file(kBefore, kBefore + sizeof kBefore);
    file.insert(file.end(), data, data + size);
    file.insert(file.end(), kAfter, kAfter + sizeof kAfter);
    FILE* stream = InputStream(file.data(), file.size());
    std::fseek(stream, long(sizeof kBefore), SEEK_SET);
    CImage image;
    FillGuardImage(image);
    const bool loaded = image.loadBMPEmbedded(stream);
    const long end = std::ftell(stream);
    std::fclose(stream);
    CheckPictureLoad(loaded, image);
    if (loaded) {
        // Its rows end where its header says, whatever follows them.
        const long offset = long(Le32(data + 10));
        const long rowBytes = (long(Le32(data + 18)) * image.GetChannels() + 3) / 4 * 4;
        FuzzCheck(end == long(sizeof kBefore) + offset + rowBytes * image.GetHeight(),
                  "an embedded BMP stops after its last row");
    }
    EndFuzzContext();
    return 0;
}
