// The texture table and its loaders.
#include "media/texture.h"

#include "media/extensions.h"
#include "media/image.h"
#include "media/texture_targets.h"
#include "platform/error_box.h"
#include "platform/gl.h"

#include <cctype>
#include <cstring>
#include <string>

// The header spells these values as plain numbers to do without the GL headers; this stops the
// build if they ever differ from GL's.
static_assert(Texture().wrapS == GL_REPEAT && Texture().magFilter == GL_LINEAR_MIPMAP_LINEAR &&
                  Texture().envMode == GL_MODULATE && Texture().target == GL_TEXTURE_2D,
              "the header's start values are GL's");

namespace {

Texture table[kTextureCount];
// Handed out once the table is full, so that every handle stays a valid
// pointer. It has no GL name and refuses uploads, so it never binds.
Texture spare;
// Index of the next free record. It ends at kTextureCount + 1, which marks that the full-table
// message has been shown.
int allocated = 0;

// One filter outside the plain pair is enough: GL_LINEAR with GL_LINEAR_MIPMAP_LINEAR builds
// mipmaps, and so does a value GL does not know, such as -1.
bool NeedsMipmaps(int magFilter, int minFilter) {
    auto plain = [](int filter) { return filter == GL_NEAREST || filter == GL_LINEAR; };
    return !(plain(magFilter) && plain(minFilter));
}

// The channel count is also passed to GL as the internal format, where 1, 3 and 4 are the counts
// our images may have; 2 is refused.
bool Uploadable(const CImage& image) {
    int channels = image.GetChannels();
    return image.GetData() && image.GetWidth() > 0 && image.GetWidth() == image.GetHeight() &&
           (channels == 1 || channels == 3 || channels == 4);
}

// Our samples have no row padding; GL's default of 4-byte rows would read
// past the end of small or odd-sized RGB and grey images.
void UploadLevels(GLenum face, const CImage& image, bool mipmaps) {
    // Saves the caller's unpack settings, which the pop at the end brings back.
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    int side = image.GetWidth();
    // A mipmap minification filter needs the full chain of levels; with level 0 alone GL would
    // treat the texture as incomplete. Hence the choice follows the filters.
    if (mipmaps)
        gluBuild2DMipmaps(face, image.GetChannels(), side, side, GLenum(image.GetFormat()),
                          GL_UNSIGNED_BYTE, image.GetData());
    else
        glTexImage2D(face, 0, image.GetChannels(), side, side, 0, GLenum(image.GetFormat()),
                     GL_UNSIGNED_BYTE, image.GetData());
    glPopClientAttrib();
}

// Reads one image with the type's loader, from the stream when there is one.
bool LoadImage(CImage& image, const char* name, int type, FILE* stream, long long streamSize = -1) {
    switch (type) {
    case kImageRaw:
        return stream ? image.loadRAWEmbedded(stream, streamSize) : image.LoadRAW(name);
    case kImageBmp:
        return stream ? image.loadBMPEmbedded(stream) : image.LoadBMP(name);
    case kImageJpeg:
        if (stream) {
            ErrorBox("embedded JPG loading not yet supported");
            return false;
        }
        return image.LoadJPG(name);
    default:
        return false;
    }
}

} // namespace

void GenerateTextureNames() {
    // GL wants the names side by side, while ours sit inside the records, so they pass through a
    // local array.
    GLuint names[kTextureCount];
    glGenTextures(kTextureCount, names);
    for (int i = 0; i < kTextureCount; ++i) table[i].name = names[i];
}

void DeleteTextureNames() {
    GLuint names[kTextureCount];
    for (int i = 0; i < kTextureCount; ++i) names[i] = table[i].name;
    glDeleteTextures(kTextureCount, names);
    // Resetting the records also clears inUse, so a handle kept from before binds nothing until
    // its record is filled again.
    for (Texture& record : table) record = Texture();
    spare = Texture();
    allocated = 0;
}

Texture* AllocateTexture() {
    // With 256 records, calls 1 to 256 get their own. Call 257 shows the message and moves the
    // count to 257, so later calls get the spare silently.
    if (allocated < kTextureCount) return &table[allocated++];
    if (allocated == kTextureCount) {
        ++allocated; // one box per run, not one per extra texture
        ErrorBox("Too many textures: only %d can be loaded", kTextureCount);
    }
    return &spare;
}

void Texture::Bind() {
    // Returns before touching GL, so the texture and target of the previous Bind stay in force.
    if (!inUse) return;
    SwitchTextureTarget(target);
    glBindTexture(GLenum(target), name);
}

// Changes the record only. GL hears of it at the next Bind, so it has to come before that call.
void Texture::SetTarget(int newTarget) {
    target = newTarget;
}

namespace {
bool IsMinFilter(int filter) {
    return filter == GL_NEAREST || filter == GL_LINEAR || filter == GL_NEAREST_MIPMAP_NEAREST ||
           filter == GL_LINEAR_MIPMAP_NEAREST || filter == GL_NEAREST_MIPMAP_LINEAR ||
           filter == GL_LINEAR_MIPMAP_LINEAR;
}
} // namespace

void Texture::SetParameters(int newWrapS, int newWrapT, int newMagFilter, int newMinFilter,
                            int newEnvMode) {
    // The spare is shared by every caller past the table's end, and its
    // settings would land on whatever texture happens to be bound.
    if (this == &spare) return;
    // GL applies these settings to whatever is bound to the target, so the record must be bound
    // first, as both uploads do.
    GLenum on = GLenum(target);
    if (newWrapS != 0) {
        wrapS = newWrapS;
        glTexParameteri(on, GL_TEXTURE_WRAP_S, wrapS);
    }
    if (newWrapT != 0) {
        wrapT = newWrapT;
        glTexParameteri(on, GL_TEXTURE_WRAP_T, wrapT);
    }
    // Most loaders pass a mipmap filter for magnification, and the sky's
    // fall-back passes -1 for both; OpenGL would refuse those and keep what it
    // had, so they are recorded but not sent, leaving no error behind.
    if (newMagFilter != 0) {
        magFilter = newMagFilter;
        if (magFilter == GL_NEAREST || magFilter == GL_LINEAR)
            glTexParameteri(on, GL_TEXTURE_MAG_FILTER, magFilter);
    }
    if (newMinFilter != 0) {
        minFilter = newMinFilter;
        if (IsMinFilter(minFilter)) glTexParameteri(on, GL_TEXTURE_MIN_FILTER, minFilter);
    }
    if (newEnvMode != 0) {
        envMode = newEnvMode;
        // Bind does not send this again: binding another texture later leaves the mode as it was
        // last set.
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, envMode);
    }
}

bool Texture::Upload2D(const CImage& image, int newMagFilter, int newMinFilter) {
    // Checked before anything changes, so a refused image leaves the record and its earlier
    // picture as they were.
    if (this == &spare || !Uploadable(image)) return false;
    bool mipmaps = NeedsMipmaps(newMagFilter, newMinFilter);
    // Must precede Bind, which ignores a record that is not in use.
    inUse = 1;
    Bind();
    SetParameters(GL_REPEAT, GL_REPEAT, newMagFilter, newMinFilter, GL_MODULATE);
    UploadLevels(GL_TEXTURE_2D, image, mipmaps);
    return true;
}

bool Texture::UploadCubeMap(const CImage images[6], int newMagFilter, int newMinFilter) {
    if (this == &spare) return false;
    // Every face is sized by the first; a smaller face would be read past
    // its end.
    for (int i = 0; i < 6; ++i) {
        if (!Uploadable(images[i]) || images[i].GetWidth() != images[0].GetWidth() ||
            images[i].GetChannels() != images[0].GetChannels())
            return false;
    }
    bool mipmaps = NeedsMipmaps(newMagFilter, newMinFilter);
    // Must precede Bind, so that the cube map target is enabled and the name is bound to it.
    SetTarget(GL_TEXTURE_CUBE_MAP);
    inUse = 1;
    Bind();
    SetParameters(GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, newMagFilter, newMinFilter, GL_DECAL);
    // GL numbers the six face targets consecutively from +X, so images[3] goes to -Y.
    for (int i = 0; i < 6; ++i)
        UploadLevels(GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i), images[i], mipmaps);
    return true;
}

Texture* LoadTexture(const char* name, int magFilter, int minFilter, int type, bool expand,
                     FILE* stream, long long streamSize) {
    // Taken before loading, so a failed load still uses up a record and the caller gets a handle
    // that binds nothing.
    Texture* texture = AllocateTexture();
    // The type comes from the name even when the image is read from a stream; a null name with
    // kImageDetect therefore loads nothing.
    if (type == kImageDetect) type = DetectImageType(name);
    if (type == kImageDetect) return texture;
    CImage image;
    if (!LoadImage(image, name, type, stream, streamSize)) return texture;
    if (expand) image.ExpandChannels(4);
    texture->Upload2D(image, magFilter, minFilter);
    return texture;
}

Texture* CreateTexture(const CImage& image, int magFilter, int minFilter) {
    Texture* texture = AllocateTexture();
    texture->Upload2D(image, magFilter, minFilter);
    return texture;
}

Texture* LoadCubeMap(const char* pattern, int magFilter, int minFilter, int type, bool expand,
                     FILE* stream) {
    Texture* texture = AllocateTexture();
    // A copy, because the star is overwritten for each face; a null pattern becomes empty text
    // that the messages can print.
    std::string face = pattern ? pattern : "";
    if (!HasExtension("GL_EXT_texture_cube_map")) {
        ErrorBox("extension not supported: without GL_EXT_texture_cube_map the cube map %s "
                 "cannot load",
                 face.c_str());
        return texture;
    }
    if (type == kImageDetect) type = DetectImageType(pattern);
    if (type == kImageDetect) {
        ErrorBox("can't find filetype of the cube map %s (.raw, .bmp or .jpg)", face.c_str());
        return texture;
    }
    int stars = 0;
    size_t star = std::string::npos;
    for (size_t i = 0; i < face.size(); ++i) {
        if (face[i] == '*') {
            ++stars;
            star = i;
        }
    }
    // With exactly one star, its index is the place to write the digit: "sky*.bmp" becomes
    // "sky0.bmp" to "sky5.bmp".
    if (stars != 1) {
        ErrorBox("wrong number of stars %d in the cube map %s: one '*' stands for the faces 0 "
                 "to 5",
                 stars, face.c_str());
        return texture;
    }
    CImage images[6];
    bool loaded = true;
    for (int i = 0; i < 6; ++i) {
        face[star] = char('0' + i);
        // LoadImage stands before the && so that the remaining faces are still tried after one
        // fails. With a stream, the faces are read from it one after another and the name is not
        // used.
        loaded = LoadImage(images[i], face.c_str(), type, stream) && loaded;
    }
    if (!loaded) return texture;
    if (expand)
        for (CImage& image : images) image.ExpandChannels(4);
    texture->UploadCubeMap(images, magFilter, minFilter);
    return texture;
}

int DetectImageType(const char* name) {
    if (!name) return kImageDetect;
    size_t length = std::strlen(name);
    // "sky.BMP" has length 7, so the dot is looked for at index 3 and the ending starts at index
    // 4.
    if (length < 4 || name[length - 4] != '.') return kImageDetect;
    // The fourth character stays 0 and ends the text for strcmp.
    char ending[4] = {};
    for (int i = 0; i < 3; ++i)
        ending[i] = char(std::toupper(static_cast<unsigned char>(name[length - 3 + i])));
    const char* endings[] = {"RAW", "BMP", "JPG"};
    // The index is returned as the type code, so the order of the endings must match kImageRaw,
    // kImageBmp and kImageJpeg: 0, 1, 2.
    for (int type = 0; type < 3; ++type)
        if (std::strcmp(ending, endings[type]) == 0) return type;
    return kImageDetect;
}
