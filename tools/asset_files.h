// Writing the generator's files: names as the game spells them ("textures\x.bmp"
// or "textures//x.bmp") become paths under the data folder, with the folders
// made on the way. Every picture written is also kept for the contact sheet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A picture in memory, rows in the order the file stores them: row 0 is the
// first stored row, which is the bottom of the picture as a viewer shows it
// and texture coordinate t = 0 in the game. 1, 3 or 4 channels, RGB(A) order.
struct Picture {
    int width = 0;
    int height = 0;
    int channels = 0;
    std::vector<uint8_t> pixels;

    Picture() = default;
    Picture(int w, int h, int c) : width(w), height(h), channels(c), pixels(size_t(w) * h * c) {}
    uint8_t* At(int x, int y) { return &pixels[(size_t(y) * width + x) * channels]; }
    const uint8_t* At(int x, int y) const { return &pixels[(size_t(y) * width + x) * channels]; }
    // For drawing that thinks from the top down.
    void FlipRows();
};

// The file's path under dataDir, its folders created. Empty on failure.
std::string DataPath(const std::string& dataDir, const std::string& gameName);
// A BMP the game's image reader takes: 1 channel as 8-bit with a grey
// palette, 3 as 24-bit BGR, 4 as 32-bit BGRA; bottom-up rows padded to 4
// bytes. Empty for a picture that is not whole.
std::vector<uint8_t> EncodeBmp(const Picture& picture);
// Encodes the picture and writes it as the game names it.
bool WriteBmp(const std::string& dataDir, const std::string& gameName, const Picture& picture);
bool WriteBytes(const std::string& dataDir, const std::string& gameName,
                const std::vector<uint8_t>& bytes);
// Little-endian fields, as the BMP and WAV headers store them.
void PutLe16(std::vector<uint8_t>& out, uint32_t v);
void PutLe32(std::vector<uint8_t>& out, uint32_t v);

// Pictures shown on the contact sheet besides the files themselves.
void AddToContactSheet(const std::string& label, const Picture& picture);
bool WriteContactSheet(const std::string& pngPath);
