#pragma once
// The facts the headless host prints at exit ("frames=600 scene=... draw_calls=..."). The
// game registers a provider that appends its own key=value pairs (score, lives, ...).
#include <functional>
#include <string>

// Appends " key=value" pairs to `line`.
using HostFactsProvider = std::function<void(std::string& line)>;

void addHostFactsProvider(HostFactsProvider provider);
// Runs every provider, in the order they were added.
void appendHostFacts(std::string& line);
// Appends " key=value"; spaces in the value become '_' so the line stays one word per fact.
void appendFact(std::string& line, const std::string& key, const std::string& value);
