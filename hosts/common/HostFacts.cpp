/*
 * Keeps a process-wide list of callbacks and runs them to build one line of key=value words.
 */
#include "hosts/common/HostFacts.h"

#include <vector>

namespace {
std::vector<HostFactsProvider>& providers() {
    static std::vector<HostFactsProvider> list;
    return list;
}
}  // namespace

void addHostFactsProvider(HostFactsProvider provider) {
    // An empty std::function is dropped here, since calling it later would throw.
    if (provider) providers().push_back(std::move(provider));
}

void appendHostFacts(std::string& line) {
    for (const auto& provider : providers()) provider(line);
}

void appendFact(std::string& line, const std::string& key, const std::string& value) {
    line += ' ';
    line += key;
    line += '=';
    // "a b" is written as "a_b".
    for (char c : value) line += (c == ' ' || c == '\t' || c == '\n') ? '_' : c;
}
