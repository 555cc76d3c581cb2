// Little-endian fields read from bytes that came from outside (a datagram,
// a replay file): every read stays within its bounds.
#pragma once

#include "math/vector.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Reads within [at, end); a read past the end gives zeros and marks it short.
class ByteReader {
public:
    ByteReader(const uint8_t* data_, size_t at_, size_t end_) : data(data_), at(at_), end(end_) {}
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
    int32_t I32() { return int32_t(U32()); }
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
