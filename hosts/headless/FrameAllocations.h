#pragma once
// Counts the main thread's calls of operator new while counting is on, so a headless run can
// prove that frames in steady state allocate nothing. Linking this file replaces the global
// operator new of the program.
#include <cstddef>

namespace frame_allocations {

// Starts or stops counting on the calling thread.
void setCounting(bool on);
// Allocations counted so far on the calling thread.
size_t counted();

}  // namespace frame_allocations
