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
    CImage image, before;
    FillGuardImage(image);
    FillGuardImage(before);
    const bool loaded = image.LoadBMP(path.c_str());
    const int messages = TakeMessageCount();
    if (loaded) {
        FuzzCheck(messages == 0, "an accepted BMP shows no message");
        CheckLoadedImage(image, "an accepted BMP is a whole image");
    } else {
        FuzzCheck(messages == 1, "a refused BMP shows one message");
        FuzzCheck(SameImage(image, before), "a refused BMP leaves the image as it was");
    }
    // The same file through the texture loader, expanded as the intro's are.
    Texture* texture = LoadTexture(path.c_str(), GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR,
                                   kImageBmp, loaded && image.GetChannels() == 1);
    FuzzCheck(texture != nullptr, "the texture loader always gives a handle");
    FuzzCheck(!texture->inUse || (loaded && image.GetWidth() == image.GetHeight()),
              "only a square picture becomes a texture");
    EndFuzzContext();
    return 0;
}
