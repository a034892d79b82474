/*
 * Replaces the program's global operator new and delete with malloc and free, and counts the
 * allocations a thread makes while its counting is on. The flag and the count are both per thread,
 * so one thread's switch does not affect another's.
 */
#include "hosts/headless/FrameAllocations.h"

#include <cstdlib>
#include <new>

#ifdef ZV_TRACE_ALLOCATIONS
#include <execinfo.h>
#include <unistd.h>
#endif

namespace {
// Plain thread-local storage: reading it never allocates, and driver threads are not counted.
thread_local bool tCounting = false;
// Never reset: callers take the difference between two readings.
thread_local size_t tCount = 0;

void* allocate(size_t size) {
    if (tCounting) {
        ++tCount;
#ifdef ZV_TRACE_ALLOCATIONS
        // Off during the trace, because backtrace may itself allocate and would come back in here.
        tCounting = false;
        void* frames[24];
        int n = backtrace(frames, 24);
        backtrace_symbols_fd(frames, n, 2);
        write(2, "----\n", 5);
        tCounting = true;
#endif
    }
    // malloc(0) may return null, which would look like a failure, so an empty request asks for one
    // byte.
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

namespace frame_allocations {
bool setCounting(bool on) {
    const bool was = tCounting;
    tCounting = on;
    return was;
}
size_t counted() { return tCount; }
}  // namespace frame_allocations

void* operator new(size_t size) { return allocate(size); }
void* operator new[](size_t size) { return allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
// These must match the malloc in allocate.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
