/*
 * Keeps one process-wide set of asset names and prints to stderr only when a name enters it, so a
 * second problem under the same name stays silent until the set is cleared.
 */
#include "engine/platform/AssetReport.h"

#include <cstdio>
#include <set>

namespace eng {

namespace {

std::set<std::string>& reported() {
    static std::set<std::string> names;
    return names;
}

}  // namespace

void AssetReport::problem(const std::string& name, const std::string& what) {
    if (!reported().insert(name).second) return;
    std::fprintf(stderr, "zorvanth: asset %s: %s\n", name.c_str(), what.c_str());
}

size_t AssetReport::count() { return reported().size(); }
bool AssetReport::wasReported(const std::string& name) { return reported().count(name) != 0; }
void AssetReport::clear() { reported().clear(); }

}  // namespace eng
