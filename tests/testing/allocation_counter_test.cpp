// The allocation counter behind the tests that a frame allocates nothing:
// it must see the game's own allocations, also those the C++ library makes
// for them out of line, or those tests pass for nothing.
#include "support/allocation_counter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

TEST(AllocationCounter, SeesTheGamesAllocationsDirectAndThroughTheLibrary) {
    {
        const AllocationCount count;
        std::unique_ptr<int> one(new int(1));
        EXPECT_EQ(count.Count(), 1);
    }
    {
        const AllocationCount count;
        std::vector<int> numbers;
        numbers.resize(100);
        EXPECT_EQ(count.Count(), 1);
    }
    {
        // A string's growth is compiled into the C++ library, not here.
        std::string text;
        const AllocationCount count;
        text.assign(200, 'x');
        EXPECT_GE(count.Count(), 1);
    }
    {
        const AllocationCount count;
        int onTheStack[64] = {};
        EXPECT_EQ(onTheStack[0], 0);
        EXPECT_EQ(count.Count(), 0);
    }
}
