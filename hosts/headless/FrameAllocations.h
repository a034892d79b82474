#pragma once
// Counts the calling thread's calls of operator new while counting is on, so a headless run
// or a test can prove that frames in steady state allocate nothing. Linking this file replaces
// the global operator new of the program (the headless host and the tests share it).
#include <cstddef>

namespace frame_allocations {

// Starts or stops counting on the calling thread; returns whether it was counting before.
bool setCounting(bool on);
// Allocations counted so far on the calling thread.
size_t counted();

}  // namespace frame_allocations
