// The desktop icon the generator draws: each size in the folder the icon
// theme looks in, with a see-through surround and the hat over the sky.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/png_reader.h"
#include "tools/data_file.h"

namespace {

const int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

std::string IconPath(int size) {
    const std::string folder = std::to_string(size) + "x" + std::to_string(size);
    return std::string(VESK_DATA_DIR) + "/icons/hicolor/" + folder + "/apps/vesk.png";
}

bool Red(const uint8_t* p) {
    return p[0] > 120 && p[0] > p[2] * 2 && p[3] == 255;
}

bool Blue(const uint8_t* p) {
    return p[2] > p[0] + 40 && p[3] == 255;
}

TEST(IconAssets, EverySizeIsSquareWithClearCornersAndTheHatOverTheSky) {
    for (int size : kSizes) {
        SCOPED_TRACE(IconPath(size));
        RgbaPicture icon;
        ASSERT_TRUE(ReadPng(IconPath(size), icon));
        // A theme folder of one size holding another's picture is refused by
        // some desktops and drawn blurred by others.
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        const int last = size - 1;
        for (int corner = 0; corner < 4; ++corner)
            EXPECT_EQ(icon.At(corner & 1 ? last : 0, corner & 2 ? last : 0)[3], 0) << corner;
        // The cone's middle is red, the sky to the right of its tip blue (y up).
        EXPECT_TRUE(Red(icon.At(size / 2, size * 40 / 100)));
        EXPECT_TRUE(Blue(icon.At(size * 80 / 100, size * 70 / 100)));
    }
}

TEST(IconAssets, TheWindowIconIsTheSixtyFourPixelPicture) {
    std::vector<uint8_t> bmp;
    ASSERT_TRUE(ReadBytes(std::string(VESK_DATA_DIR) + "/icons/vesk.bmp", bmp));
    // A 32-bit BMP of 64 x 64 rows stored from the bottom, blue first: what
    // the window system's loader takes with its alpha.
    ASSERT_EQ(bmp.size(), 54u + 64 * 64 * 4);
    ASSERT_EQ(bmp[28], 32);
    RgbaPicture desktop;
    ASSERT_TRUE(ReadPng(IconPath(64), desktop));
    const int order[4] = {2, 1, 0, 3};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(bmp[54 + (y * 64 + x) * 4 + c], desktop.At(x, y)[order[c]])
                    << x << "," << y;
}

} // namespace
