// The binary's global operator new is replaced by one that counts and
// otherwise behaves as the library's. Only the game's own allocations count:
// the game is linked statically into the test binary, while the GL driver
// (whose shader compiler allocates whenever it meets new state) is a shared
// library. An allocation made inside the C++ library counts for whoever
// called into it, so a string grown by the game's code still counts.
#include "support/allocation_counter.h"

#include <link.h>
#include <unwind.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

extern "C" {
extern char __executable_start;
extern char etext;
}

namespace {

std::atomic<long> allocations{0};

struct Range {
    uintptr_t begin = 0, end = 0;
    bool Holds(uintptr_t at) const { return at >= begin && at < end; }
};

const Range ours = {uintptr_t(&__executable_start), uintptr_t(&etext)};

// The C++ library's code, found once before any test runs.
Range cxxLibrary;

int FindCxxLibrary(dl_phdr_info* info, size_t, void*) {
    if (!info->dlpi_name || !std::strstr(info->dlpi_name, "libstdc++")) return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
        const uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
        cxxLibrary = {begin, begin + segment.p_memsz};
        return 1;
    }
    return 0;
}

[[maybe_unused]] const bool found = [] {
    dl_iterate_phdr(FindCxxLibrary, nullptr);
    return cxxLibrary.end != 0;
}();

struct Walk {
    uintptr_t caller;     // where operator new was called from
    bool reached = false; // the walk is past operator new's own frames
    bool verdict = false;
};

// From operator new's caller up, the first frame outside the C++ library
// decides whose allocation it is.
_Unwind_Reason_Code Decide(_Unwind_Context* context, void* data) {
    Walk& walk = *static_cast<Walk*>(data);
    const uintptr_t at = _Unwind_GetIP(context);
    if (!walk.reached) {
        walk.reached = at == walk.caller;
        return _URC_NO_REASON;
    }
    if (cxxLibrary.Holds(at)) return _URC_NO_REASON;
    walk.verdict = ours.Holds(at);
    return _URC_END_OF_STACK;
}

bool OurCaller(const void* caller) {
    const uintptr_t at = uintptr_t(caller);
    if (ours.Holds(at)) return true;
    if (!cxxLibrary.Holds(at)) return false;
    Walk walk = {at};
    _Unwind_Backtrace(Decide, &walk);
    return walk.verdict;
}

} // namespace

void* operator new(std::size_t size) {
    if (OurCaller(__builtin_return_address(0))) allocations.fetch_add(1, std::memory_order_relaxed);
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
