// File output for the generator and the contact sheet of everything it drew.
#include "tools/asset_files.h"

#include "platform/files.h"
#include "platform/png_file.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

// Holds its own copy of the picture, so the caller may change or drop the original before the
// sheet is written.
struct SheetEntry {
    std::string label;
    Picture picture;
};

// Created on first use and kept until the program ends. Entries are only appended, so tile numbers
// follow the order of adding.
std::vector<SheetEntry>& Sheet() {
    static std::vector<SheetEntry> entries;
    return entries;
}

} // namespace

// Low byte first; bits above the lowest 16 are dropped.
void PutLe16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

// Low half first, so 0x12345678 goes out as 78 56 34 12.
void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
    PutLe16(out, v & 0xffff);
    PutLe16(out, v >> 16);
}

// Swaps rows in place from both ends towards the middle; with an odd height the middle row stays
// where it is.
void Picture::FlipRows() {
    const size_t row = size_t(width) * channels;
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(pixels.begin() + y * row, pixels.begin() + (y + 1) * row,
                         pixels.begin() + (height - 1 - y) * row);
}

std::string DataPath(const std::string& dataDir, const std::string& gameName) {
    std::string name = NativePath(gameName.c_str());
    // "textures//x" names the same file as "textures/x".
    std::string clean;
    // Only '/' is looked for, so this has to follow NativePath. The name must be relative, since
    // the path operator / discards dataDir when its right side is absolute.
    for (char c : name) {
        if (c == '/' && !clean.empty() && clean.back() == '/') continue;
        clean.push_back(c);
    }
    std::filesystem::path path = std::filesystem::path(dataDir) / clean;
    std::error_code error;
    // With an error code the call reports failure instead of throwing, and folders that already
    // exist are no error.
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        std::fprintf(stderr, "cannot make the folder of %s: %s\n", path.c_str(),
                     error.message().c_str());
        return std::string();
    }
    return path.string();
}

bool WriteBytes(const std::string& dataDir, const std::string& gameName,
                const std::vector<uint8_t>& bytes) {
    std::string path = DataPath(dataDir, gameName);
    // DataPath has already printed the reason.
    if (path.empty()) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. It also flushes, so
    // a full disk may show up only here.
    ok = std::fclose(file) == 0 && ok;
    if (!ok) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return ok;
}

std::vector<uint8_t> EncodeBmp(const Picture& picture) {
    const int c = picture.channels;
    // The size must match exactly, because the loops below read every pixel without further
    // checks.
    if (picture.width <= 0 || picture.height <= 0 || (c != 1 && c != 3 && c != 4) ||
        picture.pixels.size() != size_t(picture.width) * picture.height * c) {
        return {};
    }
    // Rounds up to a multiple of 4: 5 pixels of 3 channels are 15 bytes and take 16.
    const uint32_t rowBytes = (uint32_t(picture.width) * c + 3) & ~3u;
    const uint32_t paletteBytes = c == 1 ? 1024 : 0;
    // File header, info header and palette: pixels start at byte 54, or at 1078 with the 256
    // palette entries of 4 bytes.
    const uint32_t dataOffset = 14 + 40 + paletteBytes;
    const uint32_t dataBytes = rowBytes * picture.height;

    std::vector<uint8_t> out;
    out.reserve(dataOffset + dataBytes);
    out.push_back('B');
    out.push_back('M');
    PutLe32(out, dataOffset + dataBytes);
    PutLe32(out, 0);
    PutLe32(out, dataOffset);
    PutLe32(out, 40);
    PutLe32(out, uint32_t(picture.width));
    PutLe32(out, uint32_t(picture.height)); // positive: bottom-up
    PutLe16(out, 1);
    PutLe16(out, uint16_t(c * 8));
    PutLe32(out, 0); // uncompressed
    PutLe32(out, dataBytes);
    PutLe32(out, 2835);
    PutLe32(out, 2835);
    PutLe32(out, c == 1 ? 256 : 0);
    PutLe32(out, 0);
    // Entry i is grey level i, so a pixel's byte serves as both palette index and brightness.
    if (c == 1) {
        for (int i = 0; i < 256; ++i) {
            for (int k = 0; k < 3; ++k) out.push_back(uint8_t(i));
            out.push_back(0);
        }
    }
    for (int y = 0; y < picture.height; ++y) {
        const uint8_t* row = picture.At(0, y);
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = row + x * c;
            if (c == 1) {
                out.push_back(p[0]);
            } else {
                // BMP stores blue first, while Picture stores red first.
                out.push_back(p[2]);
                out.push_back(p[1]);
                out.push_back(p[0]);
                if (c == 4) out.push_back(p[3]);
            }
        }
        for (uint32_t pad = uint32_t(picture.width) * c; pad < rowBytes; ++pad) out.push_back(0);
    }
    return out;
}

bool WriteBmp(const std::string& dataDir, const std::string& gameName, const Picture& picture) {
    std::vector<uint8_t> file = EncodeBmp(picture);
    // A picture that passes the checks yields at least its headers, so empty can only mean
    // refused.
    if (file.empty()) {
        std::fprintf(stderr, "bad picture for %s\n", gameName.c_str());
        return false;
    }
    // Only pictures that reached the disk go on to the sheet.
    if (!WriteBytes(dataDir, gameName, file)) return false;
    AddToContactSheet(gameName, picture);
    return true;
}

// Nothing is checked here. A caller other than WriteBmp must pass a whole picture with sides of at
// least 1, because the sheet divides by the longer side and reads the pixels.
void AddToContactSheet(const std::string& label, const Picture& picture) {
    Sheet().push_back({label, picture});
}

bool WriteContactSheet(const std::string& pngPath) {
    // Every picture shown at up to 256 pixels in its longer side on a grid of
    // 272-pixel tiles; alpha-only pictures as grey, 4-channel ones over a checker
    // so their transparency shows.
    const int tile = 272, inner = 256, columns = 6;
    const std::vector<SheetEntry>& entries = Sheet();
    // Rounds up, so 7 entries take 2 rows; with no entries one blank row remains, so the image is
    // never empty.
    const int rows = std::max<int>(1, (int(entries.size()) + columns - 1) / columns);
    const int width = tile * columns, height = tile * rows;
    std::vector<uint8_t> rgba(size_t(width) * height * 4, 40);
    // The fill above also set alpha to 40; this makes the sheet opaque.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    for (size_t n = 0; n < entries.size(); ++n) {
        const Picture& p = entries[n].picture;
        const int longer = std::max(p.width, p.height);
        // Small pictures are blown up by whole factors so their pixels stay sharp.
        float scale = longer > inner ? float(inner) / longer : float(inner / longer);
        // A longer side of 100 is doubled to 200, and one of 512 is halved to 256. The minimum of
        // 1 keeps a very thin picture from vanishing when shrunk.
        const int w = std::max(1, int(p.width * scale)), h = std::max(1, int(p.height * scale));
        const int x0 = int(n % columns) * tile + (tile - w) / 2;
        const int y0 = int(n / columns) * tile + (tile - h) / 2; // from the top
        // y counts up from the picture's bottom row while y0 counts down from the sheet's top. On
        // a 272-pixel sheet with h = 256 and y0 = 8, y = 0 lands on row 8 from the bottom and y =
        // 255 on row 263.
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // The limits catch x / scale or y / scale rounding up past the last pixel.
                const uint8_t* s = p.At(std::min(p.width - 1, int(x / scale)),
                                        std::min(p.height - 1, int(y / scale)));
                uint8_t r, g, b;
                if (p.channels == 1) {
                    r = g = b = s[0];
                } else {
                    r = s[0], g = s[1], b = s[2];
                    if (p.channels == 4) {
                        // Squares are 8 sheet pixels wide at any scale. Alpha 255 below gives the
                        // picture alone and 0 the checker alone.
                        const int check = ((x / 8 + y / 8) & 1) ? 90 : 150;
                        r = uint8_t((r * s[3] + check * (255 - s[3])) / 255);
                        g = uint8_t((g * s[3] + check * (255 - s[3])) / 255);
                        b = uint8_t((b * s[3] + check * (255 - s[3])) / 255);
                    }
                }
                // Both the picture and the PNG writer count rows from the bottom.
                uint8_t* d = &rgba[(size_t(height - 1 - (y0 + h - 1 - y)) * width + x0 + x) * 4];
                d[0] = r, d[1] = g, d[2] = b;
            }
        }
    }
    if (!WritePng(pngPath.c_str(), width, height, rgba.data())) {
        std::fprintf(stderr, "cannot write %s\n", pngPath.c_str());
        return false;
    }
    // The tiles carry no text, so this list is the key to them. Rows and columns count from 0 at
    // the top left.
    for (size_t n = 0; n < entries.size(); ++n)
        std::printf("tile %zu (row %zu, column %zu): %s\n", n, n / columns, n % columns,
                    entries[n].label.c_str());
    return true;
}
