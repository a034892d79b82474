/*
 * Opening a scope notes the running total and switches counting on; closing it restores the
 * previous state, so scopes can nest.
 */
#include "AllocationCounter.h"

#include "hosts/headless/FrameAllocations.h"

namespace zvtest {

AllocationScope::AllocationScope()
    : start_(frame_allocations::counted()), wasCounting_(frame_allocations::setCounting(true)) {}

AllocationScope::~AllocationScope() { frame_allocations::setCounting(wasCounting_); }

size_t AllocationScope::count() const { return frame_allocations::counted() - start_; }

}  // namespace zvtest
