// Handing back the resident code pages of a mapped library.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "hosts/common/DriverMemory.h"

namespace {

// Resident kilobytes of the code mappings of the library named `name`.
long residentCodeKb(const std::string& name) {
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inCode = false;
    long kb = 0;
    while (std::getline(smaps, line)) {
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (first.find('-') != std::string::npos && first.back() != ':') {
            inCode = line.find(" r-xp ") != std::string::npos && line.find(name) != std::string::npos;
        } else if (inCode && first == "Rss:") {
            long v = 0;
            fields >> v;
            kb += v;
        }
    }
    return kb;
}

}  // namespace

#if defined(__linux__) && !defined(__ANDROID__)
TEST(DriverMemory, ReleasedCodeLeavesTheResidentSetAndStillRuns) {
    // The C++ library's code is mapped and in use by this very test.
    const long before = residentCodeKb("libstdc++");
    ASSERT_GT(before, 64);
    EXPECT_GE(DriverMemory::releaseLibraryCode("libstdc++"), 1);
    const long after = residentCodeKb("libstdc++");  // reading it calls back some of that code
    EXPECT_LT(after, before);
    std::ostringstream still;
    still << "runs " << 42;
    EXPECT_EQ(still.str(), "runs 42");
    EXPECT_GT(residentCodeKb("libstdc++"), 0);
}
#endif

TEST(DriverMemory, NamesNotMappedReleaseNothing) {
    EXPECT_EQ(DriverMemory::releaseLibraryCode("libNoSuchLibraryHere"), 0);
    EXPECT_EQ(DriverMemory::releaseLibraryCode(""), 0);
    EXPECT_EQ(DriverMemory::releaseLibraryCode(nullptr), 0);
    DriverMemory memory;  // without the compiler mapped the hosts' calls are harmless
    memory.frameDone(0);
    memory.frameDone(0);
    memory.frameDone(3);
}
