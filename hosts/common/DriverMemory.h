#pragma once
// Resident memory of the software GL driver that no frame uses. Its shader compiler is a large
// library whose loading alone touches most of its code; frames run the programs it built, not
// the compiler, so once a screen's draw states are built its code pages are handed back. They
// are file pages: a later compile reads what it needs in again.
#include <cstddef>

class DriverMemory {
public:
    // Call after each frame with the renderer's count of draw states met so far; the pages are
    // handed back whenever that count has changed (the first frame, a battle's load).
    void frameDone(size_t statesSeen);

    // Hands the compiler's pages back now: before a battle that loads ahead of the first frame,
    // whose compiles would otherwise find the pages its loading touched still resident.
    static void releaseCompilerCode();

    // Drops this process's resident pages of the code of every mapped library whose file name
    // contains `name`. Code only: those pages were never written, so nothing is lost. Returns the
    // number of mappings dropped. Allocates nothing.
    static int releaseLibraryCode(const char* name);

private:
    size_t lastStates_ = static_cast<size_t>(-1);
};
