#pragma once
// Counts calls of the global operator new while a scope is open, to prove a frame loop
// allocates nothing once warmed up. Linking this file replaces the global operator new.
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

// Allocations counted so far by every scope.
size_t allocationsCounted();

}  // namespace zvtest
