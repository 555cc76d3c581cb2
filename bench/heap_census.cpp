// glibc's allocator under the public names, counted. The caller's return
// address tells our code from a shared library's: the game is linked
// statically into this executable, so its calls come from its text segment.
#include "bench/heap_census.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

extern "C" {
// glibc's own entry points. The replacements below call these, as calling the public names would
// lead back into themselves.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);
// Symbols the linker places around the program's text; only their addresses mean anything.
extern char __executable_start;
extern char etext;
}

namespace {

// Constant-initialised, so both are ready for allocations made by static constructors.
std::atomic<long> allCount{0};
std::atomic<long> ourCount{0};

inline void Count(const void* caller) {
    // Relaxed is enough for plain totals that order no other memory.
    allCount.fetch_add(1, std::memory_order_relaxed);
    const char* at = static_cast<const char*>(caller);
    if (at >= &__executable_start && at < &etext) ourCount.fetch_add(1, std::memory_order_relaxed);
}

// The caller is passed in, because the return address seen here would be in operator new itself.
// Size 0 asks for one byte, as new must not return null; failure aborts instead of throwing.
void* NewOrAbort(size_t size, const void* caller) {
    Count(caller);
    if (void* p = __libc_malloc(size ? size : 1)) return p;
    std::abort();
}

} // namespace

HeapCount HeapCountNow() {
    HeapCount count;
    count.all = allCount.load();
    count.ours = ourCount.load();
    return count;
}

extern "C" {

void* malloc(size_t size) {
    Count(__builtin_return_address(0));
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
    Count(__builtin_return_address(0));
    return __libc_calloc(count, size);
}

void* realloc(void* p, size_t size) {
    // Counted on each call, even if the block stays in place.
    Count(__builtin_return_address(0));
    return __libc_realloc(p, size);
}

void* memalign(size_t alignment, size_t size) {
    Count(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
    Count(__builtin_return_address(0));
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
    Count(__builtin_return_address(0));
    // 24 is a multiple of 8 but 24 & 23 is 16, so it is refused as no power of two.
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}

} // extern "C"

// Goes to __libc_malloc rather than malloc, so one new counts once.
void* operator new(size_t size) {
    return NewOrAbort(size, __builtin_return_address(0));
}

void* operator new[](size_t size) {
    return NewOrAbort(size, __builtin_return_address(0));
}

void operator delete(void* p) noexcept {
    __libc_free(p);
}

void operator delete[](void* p) noexcept {
    __libc_free(p);
}

void operator delete(void* p, size_t) noexcept {
    __libc_free(p);
}

void operator delete[](void* p, size_t) noexcept {
    __libc_free(p);
}
