#include "engine/base/RecycledBlocks.h"

#include <array>
#include <vector>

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

#ifdef ZV_RECYCLED_POISON
// Under the address sanitizer a waiting block is poisoned whole, so the links live outside the
// blocks: the leak checker then still sees every waiting block as held.
struct SizeClass {
    std::vector<void*> blocks;
    size_t count = 0;
};

void push(SizeClass& c, void* block, size_t bytes) {
    try {
        c.blocks.push_back(block);
    } catch (const std::bad_alloc&) {
        ::operator delete(block);
        return;
    }
    ++c.count;
    ASAN_POISON_MEMORY_REGION(block, bytes);
}

void* pop(SizeClass& c, size_t bytes) {
    if (c.blocks.empty()) return nullptr;
    void* block = c.blocks.back();
    c.blocks.pop_back();
    --c.count;
    ASAN_UNPOISON_MEMORY_REGION(block, bytes);
    return block;
}

// Room for the links made up front, so handing a block back allocates no more than it does
// without the sanitizer.
std::array<SizeClass, kClasses>* makeClasses() {
    auto* all = new std::array<SizeClass, kClasses>();
    for (SizeClass& c : *all) c.blocks.reserve(256);
    return all;
}
#else
// A waiting block holds the link to the next one in its first bytes.
struct Waiting {
    Waiting* next;
};

struct SizeClass {
    Waiting* head = nullptr;
    size_t count = 0;
};

void push(SizeClass& c, void* block, size_t /*bytes*/) {
    auto* w = static_cast<Waiting*>(block);
    w->next = c.head;
    c.head = w;
    ++c.count;
}

void* pop(SizeClass& c, size_t /*bytes*/) {
    Waiting* w = c.head;
    if (!w) return nullptr;
    c.head = w->next;
    --c.count;
    return w;
}

std::array<SizeClass, kClasses>* makeClasses() { return new std::array<SizeClass, kClasses>(); }
#endif

// Never destroyed: blocks wait until the process ends, and the leak checker runs after static
// destructors.
std::array<SizeClass, kClasses>& classes() {
    static auto* all = makeClasses();
    return *all;
}

size_t classOf(size_t size) { return (size + kGrain - 1) / kGrain; }
}  // namespace

void* take(size_t size) {
    if (size == 0) size = 1;
    const size_t k = classOf(size);
    if (k >= kClasses) return ::operator new(size);
    SizeClass& c = classes()[k];
    const size_t bytes = k * kGrain;
    if (void* block = pop(c, bytes)) return block;
    return ::operator new(bytes);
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
    while (c.count < count) {
        const size_t before = c.count;
        push(c, ::operator new(bytes), bytes);
        if (c.count == before) return;  // no room to note it
    }
}

size_t waiting(size_t size) {
    const size_t k = classOf(size == 0 ? 1 : size);
    return k < kClasses ? classes()[k].count : 0;
}

}  // namespace eng::recycled_blocks
