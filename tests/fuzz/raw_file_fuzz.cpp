// Headerless RAW pictures by name: the whole file is the picture.
#include "fuzz/fuzz_support.h"
#include "media/image.h"
#include "media/texture.h"
#include "platform/gl.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartFuzzContext();
    const std::string path = InputFile(data, size, "picture.raw");
    CImage image, before;
    FillGuardImage(image);
    FillGuardImage(before);
    const bool loaded = image.LoadRAW(path.c_str());
    const int messages = TakeMessageCount();
    if (loaded) {
        FuzzCheck(messages == 0, "an accepted RAW picture shows no message");
        CheckLoadedImage(image, "an accepted RAW picture is a whole image");
        CheckRawShape(image, (long long)size);
    } else {
        FuzzCheck(messages == 1, "a refused RAW picture shows one message");
        FuzzCheck(SameImage(image, before), "a refused RAW picture leaves the image as it was");
    }
    Texture* texture =
        LoadTexture(path.c_str(), GL_NEAREST, GL_NEAREST, kImageDetect, loaded && size % 3 != 0);
    FuzzCheck(texture->inUse == loaded, "a RAW picture becomes a texture when it loads");
    EndFuzzContext();
    return 0;
}
