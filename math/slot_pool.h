// A fixed number of equal slots for objects of one family, handed out and
// taken back in constant time, so that objects made and ended during a frame
// never reach the heap. A class gives its own operator new and delete to
// one; the storage is static, touched only where a slot is used.
#pragma once

#include <cstddef>
#include <cstdint>

template <size_t SlotSize, int SlotCount> class SlotPool {
public:
    static constexpr size_t kSlotSize = SlotSize;
    static constexpr int kSlotCount = SlotCount;

    // Null when every slot is taken or `size` does not fit one.
    void* Take(size_t size) {
        if (size > SlotSize) return nullptr;
        if (used < SlotCount && freeCount == 0) return slots[used++].bytes;
        if (freeCount == 0) return nullptr;
        return slots[freeList[--freeCount]].bytes;
    }
    // Only what Take handed out; null is ignored.
    void Give(void* p) {
        if (!p) return;
        const Slot* slot = static_cast<const Slot*>(p);
        freeList[freeCount++] = int32_t(slot - slots);
    }
    // Slots taken and not given back.
    int InUse() const { return used - freeCount; }

private:
    struct alignas(std::max_align_t) Slot {
        unsigned char bytes[SlotSize];
    };
    Slot slots[SlotCount];
    // Slots below `used` have been handed out once; those given back since
    // wait here, to be handed out again first.
    int32_t freeList[SlotCount];
    int32_t freeCount = 0;
    int32_t used = 0;
};
