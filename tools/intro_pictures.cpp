// The intro's pictures: the studio mark, the title and two credits pages,
// light on black because the intro adds them onto the scene.
#include "tools/asset_files.h"
#include "tools/asset_steps.h"
#include "tools/font_face.h"
#include "tools/noise.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Draws four square pictures top-down in memory, then flips and writes each one. Text comes from
// FontFace, which adds light onto the black a picture starts with, and the glows come from
// blurring a copy of what is drawn so far and adding it back. The order of drawing therefore
// decides what glows: anything drawn after the halo stays crisp. All fonts are opened before the
// first picture is made.
constexpr int kSize = 256;
constexpr float kPi = 3.14159265f;

// A soft halo: the picture's brightness spread by a box blur run three times.
Picture Glow(const Picture& p, int radius) {
    Picture out = p;
    std::vector<float> line(std::max(p.width, p.height));
    // Even passes blur along rows and odd ones along columns, so six passes make three full box
    // blurs.
    for (int pass = 0; pass < 6; ++pass) {
        const bool horizontal = pass % 2 == 0;
        const int n = horizontal ? p.width : p.height, lines = horizontal ? p.height : p.width;
        for (int l = 0; l < lines; ++l) {
            for (int ch = 0; ch < p.channels; ++ch) {
                // The line is copied out first because the results go back into the same pixels;
                // without the copy, later sums would mix in values already blurred.
                for (int i = 0; i < n; ++i)
                    line[i] = (horizontal ? out.At(i, l) : out.At(l, i))[ch];
                for (int i = 0; i < n; ++i) {
                    float sum = 0.0f;
                    // Beyond the border the edge pixel is repeated, so the divisor stays 2 *
                    // radius + 1 everywhere: 13 samples for radius 6.
                    for (int k = -radius; k <= radius; ++k)
                        sum += line[std::clamp(i + k, 0, n - 1)];
                    (horizontal ? out.At(i, l) : out.At(l, i))[ch] =
                        uint8_t(sum / (2 * radius + 1));
                }
            }
        }
    }
    return out;
}

// Walks both pixel arrays by the size of the first, so the two pictures need the same size and
// channels. Sums saturate: 200 + 150 * 0.6 = 290 is stored as 255.
void AddScaled(Picture& into, const Picture& from, float scale) {
    for (size_t i = 0; i < into.pixels.size(); ++i)
        into.pixels[i] = uint8_t(std::min(255.0f, into.pixels[i] + from.pixels[i] * scale));
}

// The studio's mark: a faceted gem in a broken ring, drawn with
// supersampling so the edges are smooth at the screen's size.
Picture Logo(FontFace& name) {
    Picture p(kSize, kSize, 3);
    const float cx = 128.0f, cy = 104.0f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            float rgb[3] = {0, 0, 0};
            for (int s = 0; s < 16; ++s) {
                // Sixteen samples on a 4 x 4 grid, measured from the mark's centre; sample 5 sits
                // 0.375 across and 0.375 down its pixel.
                const float fx = x + (s % 4 + 0.5f) / 4.0f - cx,
                            fy = y + (s / 4 + 0.5f) / 4.0f - cy;
                const float r = std::hypot(fx, fy), a = std::atan2(fy, fx);
                // Ring with three gaps.
                const float ringGap =
                    std::fabs(std::fmod(a + kPi + kPi / 6.0f, 2.0f * kPi / 3.0f) - kPi / 3.0f);
                // ringGap runs from 0 in the middle of each third of the circle to pi / 3 at its
                // ends. Cutting the last 0.18 on both sides of an end leaves gaps 0.36 radians
                // wide, about 25 pixels at radius 70. With y pointing down they fall at the top,
                // lower right and lower left.
                const bool ring = std::fabs(r - 70.0f) < 5.0f && ringGap < kPi / 3.0f - 0.18f;
                // A diamond split into four facets of different brightness.
                const float diamond = std::fabs(fx) / 34.0f + std::fabs(fy) / 52.0f;
                float shade = 0.0f;
                if (diamond < 1.0f && diamond > 0.0f) {
                    const bool left = fx < 0.0f, upper = fy < 0.0f;
                    shade = upper ? (left ? 1.0f : 0.7f) : (left ? 0.5f : 0.32f);
                    // Darkens a strip 2.4 pixels wide along both axes, which reads as the seams
                    // between facets.
                    if (std::fabs(fx) < 1.2f || std::fabs(fy) < 1.2f) shade *= 0.3f;
                }
                if (ring) shade = std::max(shade, 0.8f);
                const float gold[3] = {255, 196, 96}, teal[3] = {120, 220, 230};
                // Blends along the diagonal, gold toward the lower left and teal toward the upper
                // right.
                const float mixT = SmoothStep(-60.0f, 60.0f, fx - fy);
                for (int i = 0; i < 3; ++i) rgb[i] += shade * Mix(gold[i], teal[i], mixT) / 16.0f;
            }
            for (int i = 0; i < 3; ++i) p.At(x, y)[i] = uint8_t(std::min(255.0f, rgb[i]));
        }
    }
    // The blurred copy is complete before the picture changes, and the name is drawn afterwards so
    // it gets no halo.
    AddScaled(p, Glow(p, 6), 0.6f);
    const float white[3] = {235, 235, 225};
    // Spaced capitals under the mark.
    const std::string word = "K A R N H O L T";
    name.DrawCentred(p, 128, 222, word, white);
    return p;
}

Picture Title(FontFace& big, FontFace& small) {
    Picture p(kSize, kSize, 1);
    const float white[3] = {255, 255, 255};
    big.DrawCentred(p, 128, 150, "Vesk", white);
    Picture halo = Glow(p, 7);
    AddScaled(p, halo, 0.9f);
    // White and bold: the game draws the lettering over a dark edge of its
    // own shape, and grey or thin strokes would come out grey on the sky.
    small.DrawCentred(p, 128, 196, "a wizard duel", white);
    return p;
}

Picture Credits(FontFace& heading, FontFace& body, const char* title,
                const std::vector<const char*>& lines) {
    Picture p(kSize, kSize, 1);
    const float white[3] = {255, 255, 255};
    heading.DrawCentred(p, 128, 56, title, white);
    int y = 96;
    for (const char* line : lines) {
        if (*line) body.DrawCentred(p, 128, y, line, white);
        y += 22;
    }
    return p;
}

// Takes the picture by value because the flip changes it, while the credits pages are const in the
// caller.
bool Write(const std::string& dataDir, const char* name, Picture p) {
    p.FlipRows();
    return WriteBmp(dataDir, name, p);
}

} // namespace

bool WriteIntroPictures(const std::string& dataDir) {
    FontFace logoName, titleFace, subtitle, heading, body;
    if (!logoName.Open(kSansBoldFontPath, 17) || !titleFace.Open(kDisplayFontPath, 84) ||
        !subtitle.Open(kSansBoldFontPath, 20) || !heading.Open(kDisplayFontPath, 28) ||
        !body.Open(kSansBoldFontPath, 15))
        return false;
    // Only what the game is really made with.
    const Picture first = Credits(
        heading, body, "Made with",
        {"SDL2 and SDL2_mixer", "Mesa OpenGL and GLU", "libjpeg-turbo", "libpng", "FluidSynth"});
    const Picture second = Credits(heading, body, "The Vesk project",
                                   {"also uses", "FreeType and DejaVu fonts", "GoogleTest",
                                    "GCC, CMake and Ninja", "", "built on Debian GNU/Linux"});
    return Write(dataDir, "textures\\intro\\karnholt.bmp", Logo(logoName)) &&
           Write(dataDir, "textures\\intro\\Vesk2.bmp", Title(titleFace, subtitle)) &&
           Write(dataDir, "textures\\intro\\orvelline.bmp", first) &&
           Write(dataDir, "textures\\intro\\tashquin.bmp", second);
}
