// JPEG pictures by name, through the IJG decoder and its long jumps.
#include "fuzz/fuzz_support.h"
#include "media/image.h"
#include "media/texture.h"
#include "platform/gl.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartFuzzContext();
    const std::string path = InputFile(data, size, "picture.jpg");
    CImage image;
    FillGuardImage(image);
    const bool loaded = image.LoadJPG(path.c_str());
    CheckPictureLoad(loaded, image);
    if (loaded) {
        FuzzCheck(image.GetChannels() != 4, "a JPEG has one or three channels");
    }
    // LoadTexture decodes the file again by name. The width limit alone bounds the textures made,
    // since a square picture is no taller: 64 x 64 must end in use, while 64 x 32 must come back
    // with inUse false.
    if (loaded && image.GetWidth() <= 256) {
        Texture* texture = LoadTexture(path.c_str(), GL_LINEAR, GL_LINEAR, kImageJpeg, false);
        FuzzCheck(texture->inUse == (image.GetWidth() == image.GetHeight()),
                  "a square JPEG becomes a texture");
    }
    EndFuzzContext();
    return 0;
}
