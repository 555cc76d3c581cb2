// The replay's little-endian bytes, written and read field by field, and
// the checksum its header and chunks carry. For the replay's writer and
// reader alone.
#pragma once

#include "math/vector.h"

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

// Reads within [at, end); a read past the end gives zeros and marks it short.
class In {
public:
    In(const uint8_t* data_, size_t at_, size_t end_) : data(data_), at(at_), end(end_) {}
    bool Short() const { return isShort; }
    size_t At() const { return at; }
    bool AtEnd() const { return at == end; }
    uint8_t U8() {
        if (at >= end) {
            isShort = true;
            return 0;
        }
        return data[at++];
    }
    uint16_t U16() {
        const uint16_t lo = U8();
        return uint16_t(lo | (uint16_t(U8()) << 8));
    }
    uint32_t U32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= uint32_t(U8()) << (8 * i);
        return v;
    }
    uint64_t U64() {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= uint64_t(U8()) << (8 * i);
        return v;
    }
    float F32() {
        const uint32_t bits = U32();
        float v;
        std::memcpy(&v, &bits, 4);
        return v;
    }
    double F64() {
        const uint64_t bits = U64();
        double v;
        std::memcpy(&v, &bits, 8);
        return v;
    }
    Vector3 Vec() {
        Vector3 v;
        v.x = F32();
        v.y = F32();
        v.z = F32();
        return v;
    }
    // False, copying nothing, when fewer than n bytes are left.
    bool Bytes(uint8_t* p, size_t n) {
        if (end - at < n) {
            isShort = true;
            at = end;
            return false;
        }
        std::memcpy(p, data + at, n);
        at += n;
        return true;
    }

private:
    const uint8_t* data;
    size_t at, end;
    bool isShort = false;
};

} // namespace replay_bytes
