#include "engine/base/RecycledBlocks.h"

#include <array>

#if defined(__SANITIZE_ADDRESS__)
#define ZV_RECYCLED_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZV_RECYCLED_POISON 1
#endif
#endif

#ifdef ZV_RECYCLED_POISON
#include <sanitizer/asan_interface.h>
#endif

namespace eng::recycled_blocks {

namespace {
// Sizes are rounded up to a multiple of kGrain; blocks above kLargest are not kept (nothing
// that comes and goes in a battle is that big).
constexpr size_t kGrain = 16;
constexpr size_t kLargest = 2048;
constexpr size_t kClasses = kLargest / kGrain + 1;

// A waiting block holds the link to the next one in its first bytes.
struct Waiting {
    Waiting* next;
};

struct SizeClass {
    Waiting* head = nullptr;
    size_t count = 0;
};

std::array<SizeClass, kClasses>& classes() {
    static std::array<SizeClass, kClasses> all;
    return all;
}

size_t classOf(size_t size) { return (size + kGrain - 1) / kGrain; }

// Freed blocks are poisoned under the address sanitizer, so a use after the owner died is
// still caught although the bytes are kept.
void poison(void* block, size_t bytes) {
#ifdef ZV_RECYCLED_POISON
    ASAN_POISON_MEMORY_REGION(block, bytes);
#else
    (void)block;
    (void)bytes;
#endif
}

void unpoison(void* block, size_t bytes) {
#ifdef ZV_RECYCLED_POISON
    ASAN_UNPOISON_MEMORY_REGION(block, bytes);
#else
    (void)block;
    (void)bytes;
#endif
}

void push(SizeClass& c, void* block, size_t bytes) {
    auto* w = static_cast<Waiting*>(block);
    w->next = c.head;
    c.head = w;
    ++c.count;
    poison(block, bytes);
}
}  // namespace

void* take(size_t size) {
    if (size == 0) size = 1;
    const size_t k = classOf(size);
    if (k >= kClasses) return ::operator new(size);
    SizeClass& c = classes()[k];
    const size_t bytes = k * kGrain;
    if (!c.head) return ::operator new(bytes);
    Waiting* w = c.head;
    unpoison(w, bytes);
    c.head = w->next;
    --c.count;
    return w;
}

void giveBack(void* block, size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    const size_t k = classOf(size);
    if (k >= kClasses) {
        ::operator delete(block);
        return;
    }
    push(classes()[k], block, k * kGrain);
}

void reserve(size_t size, size_t count) {
    if (size == 0) size = 1;
    const size_t k = classOf(size);
    if (k >= kClasses) return;
    SizeClass& c = classes()[k];
    const size_t bytes = k * kGrain;
    while (c.count < count) push(c, ::operator new(bytes), bytes);
}

size_t waiting(size_t size) {
    const size_t k = classOf(size == 0 ? 1 : size);
    return k < kClasses ? classes()[k].count : 0;
}

}  // namespace eng::recycled_blocks
