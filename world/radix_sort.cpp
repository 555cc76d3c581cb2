// Four byte-wise counting passes that alternate between the caller's arrays
// and the scratch buffers, so the result lands back in the caller's arrays.
#include "world/radix_sort.h"

#include <cstring>

RadixSort::RadixSort(int capacity_) : capacity(capacity_ > 0 ? capacity_ : 0) {
    keyBuffer = new float[capacity > 0 ? capacity : 1];
    indexBuffer = new uint32_t[capacity > 0 ? capacity : 1];
}

RadixSort::~RadixSort() {
    delete[] keyBuffer;
    delete[] indexBuffer;
}

void RadixSort::Sort(float* keys, int count, uint32_t* payload) {
    const int n = count < capacity ? count : capacity;
    if (n <= 1 || !keys || !payload) return;
    float* fromKeys = keys;
    uint32_t* fromIndex = payload;
    float* toKeys = keyBuffer;
    uint32_t* toIndex = indexBuffer;
    // Lowest byte first: each pass keeps the order of equal bytes, so the earlier passes still
    // decide ties in the later ones.
    for (int byte = 0; byte < 4; ++byte) {
        const int shift = byte * 8;
        std::memset(counts, 0, sizeof counts);
        for (int i = 0; i < n; ++i) {
            uint32_t bits;
            // Copies the bits without converting the value: 1.0f reads as 0x3F800000 and 2.0f as
            // 0x40000000, so larger positive floats give larger integers.
            std::memcpy(&bits, &fromKeys[i], sizeof bits);
            ++counts[(bits >> shift) & 0xFF];
        }
        offsets[0] = 0;
        // Where each byte value's run starts: counts 2, 0, 3 give offsets 0, 2, 2, and the next
        // run starts at 5.
        for (int v = 1; v < 256; ++v) offsets[v] = offsets[v - 1] + counts[v - 1];
        for (int i = 0; i < n; ++i) {
            uint32_t bits;
            std::memcpy(&bits, &fromKeys[i], sizeof bits);
            const uint32_t at = offsets[(bits >> shift) & 0xFF]++;
            toKeys[at] = fromKeys[i];
            toIndex[at] = fromIndex[i];
        }
        float* k = fromKeys;
        fromKeys = toKeys;
        toKeys = k;
        uint32_t* p = fromIndex;
        fromIndex = toIndex;
        toIndex = p;
    }
}
