// A RAW picture stored inside another file: only the size its record gives
// tells where it ends. The first four bytes of the input are that size.
#include "fuzz/fuzz_support.h"
#include "media/image.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartFuzzContext();
    int32_t claimed = int32_t(size > 4 ? size - 4 : 0);
    if (size >= 4) std::memcpy(&claimed, data, 4);
    // A claim near the real size is what the fuzzer should mostly try.
    if (size >= 4 && data[3] == 0xA5) claimed = int32_t(size - 4) - int32_t(data[0] & 7);
    FILE* stream = InputStream(data, size);
    std::fseek(stream, size >= 4 ? 4 : 0, SEEK_SET);
    CImage image;
    FillGuardImage(image);
    const bool loaded = image.loadRAWEmbedded(stream, claimed);
    const long end = std::ftell(stream);
    std::fclose(stream);
    CheckPictureLoad(loaded, image);
    if (loaded) {
        // No size (a negative one) means the whole stream from its start.
        const long long bytes = claimed < 0 ? (long long)size : claimed;
        CheckRawShape(image, bytes);
        FuzzCheck(end == (claimed < 0 ? 0 : 4) + long(image.GetSize()),
                  "an embedded RAW picture stops after its last row");
    }
    EndFuzzContext();
    return 0;
}
