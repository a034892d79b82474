#pragma once
// Memory blocks handed back by objects that die every few seconds in a battle (enemies, their
// actions and hit shapes, a sequence's step lists) wait here by size for the next object of
// that size, so a wave made like the last one allocates nothing. Construction and destruction
// are untouched: only where the bytes come from changes. Main thread only.
#include <cstddef>
#include <new>

namespace eng {

namespace recycled_blocks {
// A block of at least `size` bytes: a waiting one of the same size class, else a new one.
void* take(size_t size);
// Returns a block from take(size) (the same size) to wait for the next taker.
void giveBack(void* block, size_t size) noexcept;
// Makes `count` blocks of `size` bytes wait before they are needed (the battle's load).
void reserve(size_t size, size_t count);
// Blocks waiting of `size`'s class (tests).
size_t waiting(size_t size);
}  // namespace recycled_blocks

// Derive a class from this to draw it and everything derived from it from the recycled
// blocks. Deleting through a base pointer needs a virtual destructor, as every Ref has.
struct RecycledStorage {
    static void* operator new(size_t size) { return recycled_blocks::take(size); }
    static void operator delete(void* block, size_t size) noexcept { recycled_blocks::giveBack(block, size); }
};

// A standard allocator over the recycled blocks, for containers rebuilt with each object (a
// sequence's step lists).
template <typename T>
struct RecycledAllocator {
    using value_type = T;
    RecycledAllocator() = default;
    template <typename U>
    RecycledAllocator(const RecycledAllocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor)
    // T may be a pointer (a deque's map of blocks): its size is what is meant.
    static constexpr size_t kBytes = sizeof(T);  // NOLINT(bugprone-sizeof-expression)
    T* allocate(size_t n) { return static_cast<T*>(recycled_blocks::take(n * kBytes)); }
    void deallocate(T* p, size_t n) noexcept { recycled_blocks::giveBack(p, n * kBytes); }
    template <typename U>
    bool operator==(const RecycledAllocator<U>&) const noexcept {
        return true;
    }
    template <typename U>
    bool operator!=(const RecycledAllocator<U>&) const noexcept {
        return false;
    }
};

}  // namespace eng
