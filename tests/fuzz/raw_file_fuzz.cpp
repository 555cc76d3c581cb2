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
    CImage image;
    FillGuardImage(image);
    const bool loaded = image.LoadRAW(path.c_str());
    CheckPictureLoad(loaded, image);
    if (loaded) {
        CheckRawShape(image, (long long)size);
    }
    // This runs for refused files too, and they must give a texture not in use. The last argument
    // varies with the input: a loaded file of 4096 bytes passes true, one of 12288 passes false.
    Texture* texture =
        LoadTexture(path.c_str(), GL_NEAREST, GL_NEAREST, kImageDetect, loaded && size % 3 != 0);
    FuzzCheck(texture->inUse == loaded, "a RAW picture becomes a texture when it loads");
    EndFuzzContext();
    return 0;
}
