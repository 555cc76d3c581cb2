// The replay's little-endian bytes, written and read field by field, and
// the checksum its header and chunks carry. For the replay's writer and
// reader alone.
#pragma once

#include "math/vector.h"
#include "net/byte_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace replay_bytes {

constexpr uint8_t kFileMagic[8] = {'V', 'E', 'S', 'K', 'R', 'P', 'L', 'Y'};
constexpr uint32_t kChunkMagic = 0x52465256u; // "VRFR"
constexpr uint32_t kEndMagic = 0x4e455256u;   // "VREN"
constexpr size_t kChunkHeadSize = 16;         // magic, length, frames, checksum
constexpr size_t kEndSize = 8;                // magic, frames
// A chunk longer than this is damage, whatever its length field says.
constexpr uint32_t kLongestChunk = 64u * 1024u * 1024u;

enum FrameFlag : uint8_t {
    kUpdated = 1,
    kHelp = 2,
    kKeys = 4,
    kButtons = 8,
    kCamera = 16,
    kPick = 32,
    kNet = 64,
    kPad = 128,
};

uint32_t Crc32(const uint8_t* bytes, size_t size);

class Out {
public:
    explicit Out(std::vector<uint8_t>& bytes_) : bytes(bytes_) {}
    void U8(uint8_t v) { bytes.push_back(v); }
    void U16(uint16_t v) {
        U8(uint8_t(v));
        U8(uint8_t(v >> 8));
    }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) U8(uint8_t(v >> (8 * i)));
    }
    void U64(uint64_t v) {
        for (int i = 0; i < 8; ++i) U8(uint8_t(v >> (8 * i)));
    }
    void F32(float v) {
        uint32_t bits;
        std::memcpy(&bits, &v, 4);
        U32(bits);
    }
    void F64(double v) {
        uint64_t bits;
        std::memcpy(&bits, &v, 8);
        U64(bits);
    }
    void Vec(const Vector3& v) {
        F32(v.x);
        F32(v.y);
        F32(v.z);
    }
    void Bytes(const uint8_t* p, size_t n) { bytes.insert(bytes.end(), p, p + n); }
    // Puts a 32-bit value in place of the four bytes at `at`.
    void PatchU32(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = uint8_t(v >> (8 * i));
    }

private:
    std::vector<uint8_t>& bytes;
};

using In = ByteReader;

} // namespace replay_bytes
