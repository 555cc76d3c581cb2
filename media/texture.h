// Textures: one fixed table of records whose GL names live as long as the GL
// context, and the loaders that fill them from image files. Binding switches
// the enabled target through media/texture_targets.h.
#pragma once

#include <cstdint>
#include <cstdio>

class CImage;

// Image file type codes of LoadTexture and LoadCubeMap.
constexpr int kImageDetect = -1; // from the file name's extension
constexpr int kImageRaw = 0;
constexpr int kImageBmp = 1;
constexpr int kImageJpeg = 2;

constexpr int kTextureCount = 256;

// A texture handle is a pointer to one of these; it stays valid for the run.
struct Texture {
    uint32_t name = 0;
    int32_t wrapS = 0x2901;     // GL_REPEAT
    int32_t wrapT = 0x2901;     // GL_REPEAT
    int32_t magFilter = 0x2703; // GL_LINEAR_MIPMAP_LINEAR
    int32_t minFilter = 0x2703; // GL_LINEAR_MIPMAP_LINEAR
    int32_t envMode = 0x2100;   // GL_MODULATE
    int32_t target = 0x0DE1;    // GL_TEXTURE_2D
    uint8_t inUse = 0;          // an image was uploaded; never bound before

    // Enables the record's target if another one was enabled, then binds.
    // Does nothing for a record that holds no image.
    void Bind();
    void SetTarget(int newTarget);
    // Applies and remembers every value that is not 0 to the bound texture
    // of the record's target; the environment mode is the texture unit's.
    void SetParameters(int newWrapS, int newWrapT, int newMagFilter, int newMinFilter,
                       int newEnvMode);
    // Square images only. Mipmaps unless both filters are GL_NEAREST or
    // GL_LINEAR.
    bool Upload2D(const CImage& image, int newMagFilter, int newMinFilter);
    // Six square images of one size and channel count, +X, -X, +Y, -Y, +Z, -Z.
    bool UploadCubeMap(const CImage images[6], int newMagFilter, int newMinFilter);
};

// Once the GL context exists, and once before it goes. Deleting the names
// empties the table: every record is as new, and the next allocation takes
// the first.
void GenerateTextureNames();
void DeleteTextureNames();

// The next free record. Records are never given back; once the table is full
// every call returns the same spare record, which never holds an image.
Texture* AllocateTexture();
// Always returns a handle, whose record stays empty when loading fails.
// The first filter is the magnification filter. With a stream the image is
// read from it (JPEG excepted) instead of from the named file; `streamSize`
// is the length of an image stored inside another file (a RAW picture has
// no header to tell it), -1 when the stream holds the image alone.
Texture* LoadTexture(const char* name, int magFilter, int minFilter, int type, bool expand,
                     FILE* stream = nullptr, long long streamSize = -1);
Texture* CreateTexture(const CImage& image, int magFilter, int minFilter);
// Six faces named by the pattern with its one '*' replaced by 0 to 5.
Texture* LoadCubeMap(const char* pattern, int magFilter, int minFilter, int type, bool expand,
                     FILE* stream = nullptr);
// kImageRaw, kImageBmp or kImageJpeg from a ".raw", ".bmp" or ".jpg" ending in
// any case; kImageDetect otherwise.
int DetectImageType(const char* name);
