// Linear-time sort of float keys with integer payloads, for drawing blended
// particles back to front.
#pragma once

#include <cstdint>

class RadixSort {
public:
    explicit RadixSort(int capacity);
    RadixSort(const RadixSort&) = delete;
    RadixSort& operator=(const RadixSort&) = delete;
    virtual ~RadixSort();

    // Sorts the first min(count, capacity) keys and their payloads in place,
    // stably, by the keys' bit patterns read as unsigned integers: ascending
    // for non-negative keys, negative ones after them by growing magnitude.
    void Sort(float* keys, int count, uint32_t* payload);

    uint32_t counts[256];
    uint32_t offsets[256];
    float* keyBuffer;
    uint32_t* indexBuffer;
    int capacity;
};
