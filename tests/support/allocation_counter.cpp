// The binary's global operator new is replaced by one that counts and
// otherwise behaves as the library's.
#include "support/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> allocations{0};
} // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    std::abort();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

AllocationCount::AllocationCount() : start(allocations.load()) {}

long AllocationCount::Count() const {
    return allocations.load() - start;
}
