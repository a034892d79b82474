#pragma once
// Counts calls of the global operator new on the test's thread while a scope is open, to prove
// a frame loop allocates nothing once warmed up. The counter is the headless host's.
#include <cstddef>

namespace zvtest {

class AllocationScope {
public:
    AllocationScope();
    ~AllocationScope();
    AllocationScope(const AllocationScope&) = delete;
    AllocationScope& operator=(const AllocationScope&) = delete;
    // Allocations since the scope opened.
    size_t count() const;

private:
    size_t start_;
    bool wasCounting_;
};

}  // namespace zvtest
