// Terrain drawing and the placement of marks in its two textures. Both
// textures span the island's 400 x 400 square: world (x, z) is texture
// (x / 400 + 0.5, 0.5 - z / 400), t counted from the first stored row.
#include "world/land.h"

#include "media/extensions.h"
#include "media/image.h"
#include "media/texture.h"
#include "media/texture_targets.h"
#include "platform/error_box.h"
#include "platform/gl.h"

#include <cmath>

namespace {

constexpr float kGroundTexels = 256.0f;
constexpr float kLightTexels = 512.0f;

// The result is in texels, and v falls as z grows: on the 256-texel ground map, x = 100, z = 100
// gives u = 192, v = 64.
void TexelOf(float x, float z, float texels, float& u, float& v) {
    u = (x / 400.0f + 0.5f) * texels;
    v = (0.5f - z / 400.0f) * texels;
}

// CanStampQuicksand and StampQuicksand both decide through this, so they agree about any point.
// The limits of 33 and 238 texels keep marks away from the texture's border; in world x they lie
// at about -148 and 172.
bool QuicksandTexel(float x, float z, float& u, float& v) {
    TexelOf(x, z, kGroundTexels, u, v);
    // Negated so that NaN is refused too.
    return !(u > 238.0f || v > 238.0f || u < 33.0f || v < 33.0f) && u == u && v == v;
}

} // namespace

CLand::CLand() {
    heightmap.SetScale(6.25f, 0.23529412f);
}

void CLand::LoadGroundTexture(const char* path) {
    groundMap.Load(path);
    heightmap.SetTexture(groundMap.texture);
}

void CLand::LoadLightMap(const char* path) {
    lightMap.Load(path);
}

void CLand::LoadSeabedTexture(const char* path) {
    CImage image;
    if (!image.LoadBMP(path)) return;
    seabedTexture = CreateTexture(image, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR);
}

void CLand::LoadLightStamps(const char* path) {
    lightMap.LoadBrightnessStamps(path);
}

// Each step runs only if the one before it succeeded, and the stamps are made last, so a failed
// load never reaches groundMap. The alpha has to be merged in before the channels are reordered.
void CLand::LoadQuicksandStamps(const char* colourPath, const char* alphaPath) {
    CImage colour, alpha;
    if (!colour.LoadBMP(colourPath) || !alpha.LoadBMP(alphaPath)) return;
    if (alpha.GetWidth() != colour.GetWidth() || alpha.GetHeight() != colour.GetHeight()) {
        ErrorBox("%s and %s must have the same size", colourPath, alphaPath);
        return;
    }
    if (!colour.MergeAlpha(alpha) || !colour.RgbaToArgb()) return;
    groundMap.MakeAlphaStamps(colour);
}

void CLand::Render() {
    // Marks added or restored since the last drawing are uploaded here, before the terrain samples
    // the two textures.
    lightMap.UploadChanges();
    groundMap.UploadChanges();
    if (heightmap.arrays) heightmap.arrays->multitexture = true;
    ScopedAttribs attribs(GL_ENABLE_BIT);
    glDisable(GL_LIGHTING); // lit only by its light map
    // Without the multitexture entry point unit 1 is left alone, and the terrain is drawn without
    // its light map.
    const bool twoUnits = ext::glActiveTextureARB != nullptr;
    if (twoUnits) {
        SelectTextureUnit(1);
        if (lightMap.texture) lightMap.texture->Bind();
        SwitchTextureTarget(GL_TEXTURE_2D);
    }
    SelectTextureUnit(0);
    SwitchTextureTarget(GL_TEXTURE_2D);
    heightmap.Draw();
    // Unit 1 is switched off so that the light map does not colour the sea bed too, and unit 0 is
    // selected again so that the bind below lands there.
    if (twoUnits) {
        SelectTextureUnit(1);
        SwitchTextureTarget(0);
        SelectTextureUnit(0);
    }

    if (seabedTexture) seabedTexture->Bind();
    DrawSeabedQuad();
}

void CLand::DrawSeabedQuad() {
    glBegin(GL_QUADS);
    glTexCoord2i(0, 1);
    glVertex3f(-250.0f, -1.0f, 250.0f);
    glTexCoord2i(1, 1);
    glVertex3f(250.0f, -1.0f, 250.0f);
    glTexCoord2i(1, 0);
    glVertex3f(250.0f, -1.0f, -250.0f);
    glTexCoord2i(0, 0);
    glVertex3f(-250.0f, -1.0f, -250.0f);
    glEnd();
}

void CLand::ClearStamps() {
    lightMap.RestoreAll();
    groundMap.RestoreAll();
}

bool CLand::CanStampQuicksand(float x, float y, float z) {
    (void)y;
    float u, v;
    return QuicksandTexel(x, z, u, v);
}

int CLand::StampQuicksand(float x, float y, float z, int stampIndex) {
    (void)y;
    float u, v;
    if (!QuicksandTexel(x, z, u, v)) return -1;
    return groundMap.AddStamp(int(std::floor(u)), int(std::floor(v)), stampIndex, true);
}

int CLand::StampLight(float x, float y, float z, float intensity) {
    (void)y;
    float u, v;
    TexelOf(x, z, kLightTexels, u, v);
    if (u > 478.0f || v > 478.0f || u < 33.0f || v < 33.0f || u != u || v != v) return -1;
    // Level 0 is the brightest stamp. Clamped as a float so that no
    // intensity turns into an undefined integer; 5 is past the last stamp
    // and refused.
    float level = 4.0f - intensity * 4.0f;
    // Intensity 1 gives level 0, 0.5 gives level 2 and 0 gives level 4. The negated test also
    // sends a NaN intensity to level 0.
    if (!(level >= 0.0f)) level = 0.0f;
    if (level > 5.0f) level = 5.0f;
    return lightMap.AddStamp(int(std::floor(u)), int(std::floor(v)), int(level), false);
}
