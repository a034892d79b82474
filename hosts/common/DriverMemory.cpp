#include "hosts/common/DriverMemory.h"

#include <cstdlib>
#include <cstring>

#if defined(__linux__) && !defined(__ANDROID__)
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#define ZV_DRIVER_PAGES 1
#endif

namespace {

// The software driver's shader compiler: 45 MB of code resident after loading.
constexpr const char* kCompilerLibrary = "libLLVM";

#ifdef ZV_DRIVER_PAGES
// Drops the pages of one line of /proc/self/maps when it is private code of `name`.
bool releaseMapping(const char* line, const char* name) {
    char* rest = nullptr;
    const unsigned long start = std::strtoul(line, &rest, 16);
    if (*rest != '-') return false;
    const unsigned long end = std::strtoul(rest + 1, &rest, 16);
    // "r-xp": executable pages are never written, so the file holds exactly what was dropped.
    if (std::strncmp(rest, " r-xp ", 6) != 0 || end <= start) return false;
    const char* base = std::strrchr(rest, '/');
    if (!base || !std::strstr(base, name)) return false;
    return madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED) == 0;
}
#endif

}  // namespace

void DriverMemory::frameDone(size_t statesSeen) {
    if (statesSeen == lastStates_) return;
    lastStates_ = statesSeen;
    releaseCompilerCode();
}

void DriverMemory::releaseCompilerCode() { releaseLibraryCode(kCompilerLibrary); }

int DriverMemory::releaseLibraryCode(const char* name) {
    int released = 0;
#ifdef ZV_DRIVER_PAGES
    if (!name || !*name) return 0;
    const int fd = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    // Read in chunks; a line cut at a chunk's end is moved to the front and completed.
    static char buffer[16384];
    size_t held = 0;
    for (;;) {
        const ssize_t got = read(fd, buffer + held, sizeof buffer - 1 - held);
        if (got <= 0) break;
        held += static_cast<size_t>(got);
        buffer[held] = '\0';
        char* line = buffer;
        for (char* nl = std::strchr(line, '\n'); nl; nl = std::strchr(line, '\n')) {
            *nl = '\0';
            if (releaseMapping(line, name)) ++released;
            line = nl + 1;
        }
        held = static_cast<size_t>(buffer + held - line);
        std::memmove(buffer, line, held);
        if (held == sizeof buffer - 1) held = 0;  // a line longer than the buffer: skipped
    }
    close(fd);
#else
    (void)name;
#endif
    return released;
}
