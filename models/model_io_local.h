// Little-endian reads and writes of the model file's integers and floats, and
// the size checks that keep a malformed file from driving an allocation.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace model_io {

inline bool ReadBytes(FILE* file, void* out, size_t size) {
    return size == 0 || std::fread(out, 1, size, file) == size;
}

inline bool ReadInt32(FILE* file, int32_t& out) {
    unsigned char b[4];
    if (!ReadBytes(file, b, 4)) return false;
    out =
        int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return true;
}

inline bool ReadUint32(FILE* file, uint32_t& out) {
    int32_t value;
    if (!ReadInt32(file, value)) return false;
    out = uint32_t(value);
    return true;
}

// Far beyond any model the game draws (the island is 1200 units across the
// sea), and small enough that differences and cross products of positions
// stay well inside float.
constexpr float kMaxCoordinate = 1.0e6f;

// Non-finite values are refused: nothing in a model means infinity or NaN,
// and they would spread through every normal computed from them. A block a
// read, not a value: the wizard's poses are half a million floats, and a
// locked stream call for each was half of its load.
inline bool ReadFloatBlock(FILE* file, float* out, size_t count, float limit) {
    unsigned char bytes[4096];
    while (count > 0) {
        const size_t n = count < sizeof bytes / 4 ? count : sizeof bytes / 4;
        if (!ReadBytes(file, bytes, n * 4)) return false;
        for (size_t i = 0; i < n; ++i) {
            const unsigned char* b = bytes + i * 4;
            const uint32_t bits =
                uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
            std::memcpy(&out[i], &bits, 4);
            if (!std::isfinite(out[i]) || std::fabs(out[i]) > limit) return false;
        }
        out += n;
        count -= n;
    }
    return true;
}

inline bool ReadFloats(FILE* file, float* out, size_t count) {
    return ReadFloatBlock(file, out, count, HUGE_VALF);
}

inline bool ReadPositions(FILE* file, float* out, size_t count) {
    return ReadFloatBlock(file, out, count, kMaxCoordinate);
}

inline bool WriteBytes(FILE* file, const void* data, size_t size) {
    return size == 0 || std::fwrite(data, 1, size, file) == size;
}

inline bool WriteInt32(FILE* file, int32_t value) {
    uint32_t v = uint32_t(value);
    unsigned char b[4] = {(unsigned char)(v), (unsigned char)(v >> 8), (unsigned char)(v >> 16),
                          (unsigned char)(v >> 24)};
    return WriteBytes(file, b, 4);
}

inline bool WriteFloat(FILE* file, float value) {
    int32_t bits;
    std::memcpy(&bits, &value, 4);
    return WriteInt32(file, bits);
}

inline bool WriteFloats(FILE* file, const float* values, size_t count) {
    for (size_t i = 0; i < count; ++i)
        if (!WriteFloat(file, values[i])) return false;
    return true;
}

// Bytes between the stream's position and its end; -1 when it cannot tell.
inline int64_t RemainingBytes(FILE* file) {
    long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return -1;
    long end = std::ftell(file);
    if (std::fseek(file, here, SEEK_SET) != 0 || end < here) return -1;
    return int64_t(end) - here;
}

// A count read from the file is believable when it is not negative and that
// many records of at least recordBytes each fit in what is left of it.
inline bool CountFits(FILE* file, int32_t count, int64_t recordBytes) {
    if (count < 0) return false;
    if (recordBytes <= 0) return true;
    int64_t left = RemainingBytes(file);
    return left >= 0 && int64_t(count) <= left / recordBytes;
}

// What one model file may make the loader build and compute, in bytes of
// the file. Frames are what a file can ask for without paying in length: a
// frame of a mesh with no vertices takes no room at all, and the normals of
// every frame are computed from every triangle. So each frame is charged the
// bytes of at least one vertex plus one per triangle, against a budget for
// the whole file; memory and time then grow with the file's length only.
class ReadBudget {
public:
    // Twice the file: a real animation (vertex bytes plus about two
    // triangles per vertex) spends a little over its own length. The floor
    // lets a tiny file have a few thousand frames, which still cost little.
    static constexpr int64_t kPerFileByte = 2;
    static constexpr int64_t kFloor = 65536;

    explicit ReadBudget(int64_t fileBytes)
        : left(kFloor + (fileBytes > 0 ? fileBytes * kPerFileByte : 0)) {}
    // For a file read from its current position on.
    static ReadBudget ForRestOf(FILE* file) { return ReadBudget(RemainingBytes(file)); }

    bool Spend(int64_t bytes) {
        if (bytes < 0 || bytes > left) return false;
        left -= bytes;
        return true;
    }

private:
    int64_t left;
};

} // namespace model_io
