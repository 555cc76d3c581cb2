// BMP files by name, as every picture of the game is read, and the texture
// made from one.
#include "fuzz/fuzz_support.h"
#include "media/image.h"
#include "media/texture.h"
#include "platform/gl.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartFuzzContext();
    const std::string path = InputFile(data, size, "picture.bmp");
    CImage image;
    FillGuardImage(image);
    const bool loaded = image.LoadBMP(path.c_str());
    CheckPictureLoad(loaded, image);
    // The same file through the texture loader, expanded as the intro's are.
    Texture* texture = LoadTexture(path.c_str(), GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR,
                                   kImageBmp, loaded && image.GetChannels() == 1);
    FuzzCheck(texture != nullptr, "the texture loader always gives a handle");
    FuzzCheck(!texture->inUse || (loaded && image.GetWidth() == image.GetHeight()),
              "only a square picture becomes a texture");
    EndFuzzContext();
    return 0;
}
