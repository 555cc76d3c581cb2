// Counts the test binary's C++ heap allocations since a point, for checks
// that a frame's work allocates nothing.
#pragma once

class AllocationCount {
public:
    AllocationCount();
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;

    // Allocations since the scope opened.
    long Count() const;

private:
    long start;
};
