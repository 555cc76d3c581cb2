// The depth sort: stable, by float key, up to its capacity.
#include "world/radix_sort.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// Negative keys come last and by growing magnitude, as when the bits of a float are compared as an
// unsigned integer: the sign bit is the highest, so -0.5 sorts before -1. Equal keys must keep
// their order, as the payloads 0, 2 and 4 of the fives show.
TEST(RadixSort, OrdersKeysStablyWithTheirPayloads) {
    struct Case {
        const char* what;
        std::vector<float> keys;
        std::vector<float> sortedKeys;
        std::vector<uint32_t> sortedPayload; // payload i starts with key i
    } cases[] = {
        {"three keys", {3.0f, 1.0f, 2.0f}, {1.0f, 2.0f, 3.0f}, {1, 2, 0}},
        {"equal keys keep their order",
         {5.0f, 1.0f, 5.0f, 1.0f, 5.0f},
         {1, 1, 5, 5, 5},
         {1, 3, 0, 2, 4}},
        {"negative after positive, by magnitude",
         {-1.0f, 1000.0f, -0.5f, 0.0f},
         {0.0f, 1000.0f, -0.5f, -1.0f},
         {3, 1, 2, 0}},
        {"bytes above the lowest",
         {65536.0f, 0.001f, 300.0f, 2.5f},
         {0.001f, 2.5f, 300.0f, 65536.0f},
         {1, 3, 2, 0}},
    };
    RadixSort sorter(16);
    // One sorter serves all the cases, so nothing kept from one sort may affect the next. Keys and
    // payload are both sorted in place.
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint32_t> payload(c.keys.size());
        for (size_t i = 0; i < payload.size(); ++i) payload[i] = uint32_t(i);
        sorter.Sort(c.keys.data(), int(c.keys.size()), payload.data());
        EXPECT_EQ(c.keys, c.sortedKeys);
        EXPECT_EQ(payload, c.sortedPayload);
    }
}

// The last two keys are the smallest, yet they stay where they are with their payloads, since the
// sort covers just the first three.
TEST(RadixSort, SortsOnlyUpToItsCapacity) {
    RadixSort sorter(3);
    float keys[5] = {9.0f, 7.0f, 8.0f, 1.0f, 0.0f};
    uint32_t payload[5] = {0, 1, 2, 3, 4};
    sorter.Sort(keys, 5, payload);
    const float expectedKeys[5] = {7.0f, 8.0f, 9.0f, 1.0f, 0.0f};
    const uint32_t expectedPayload[5] = {1, 2, 0, 3, 4};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(keys[i], expectedKeys[i]) << i;
        EXPECT_EQ(payload[i], expectedPayload[i]) << i;
    }
}
