/*
 * Loads a timed touch file into a list of touches. readTouchScript reads a bounded amount of the
 * file into memory and hands the text to parseTouchScript, which checks it line by line and stops
 * at the first bad one. Neither clears `out`: touches are appended as they are parsed, so those
 * before a bad line stay there after a failure.
 */
#include "hosts/common/TouchScript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

bool parseTouchScript(const std::string& text, const std::string& name, std::vector<ScriptedTouch>& out,
                      std::string& error) {
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line);
        std::string first;
        if (!(words >> first) || first[0] == '#') continue;
        ScriptedTouch t{};
        std::string phase;
        char* end = nullptr;
        // `end` must reach the end of the word, so "1.5s" is refused. strtod also accepts "nan"
        // and "inf", hence the range and finite tests below.
        t.time = std::strtod(first.c_str(), &end);
        // Catches a fifth word: "1.0 began 10 20 30" is refused.
        std::string rest;
        // Points must be finite: they become pixels and then a joint target.
        if (*end || !(t.time >= 0) || !std::isfinite(t.time) || !(words >> phase >> t.x >> t.y) || (words >> rest) ||
            !std::isfinite(t.x) || !std::isfinite(t.y)) {
            error = name + ":" + std::to_string(number) + ": expected SECONDS PHASE X Y";
            return false;
        }
        if (phase == "began") t.phase = 0;
        else if (phase == "moved") t.phase = 1;
        else if (phase == "ended") t.phase = 2;
        else {
            error = name + ":" + std::to_string(number) + ": phase must be began, moved or ended";
            return false;
        }
        out.push_back(t);
    }
    return true;
}

bool readTouchScript(const std::string& path, std::vector<ScriptedTouch>& out, std::string& error) {
    // Non-blocking open and a regular-file check: a FIFO or a device never stalls the start.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    // The order matters: `st` is filled only once the open and fstat have succeeded.
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxTouchFileBytes) {
        if (fd >= 0) ::close(fd);
        error = "cannot read " + path + " (not a regular file of at most 16 MB)";
        return false;
    }
    std::string text;
    char chunk[8192];
    ssize_t n;
    // Tests the size again, as the file may grow after fstat.
    while (text.size() <= static_cast<size_t>(kMaxTouchFileBytes) && (n = ::read(fd, chunk, sizeof chunk)) != 0) {
        if (n < 0) {
            ::close(fd);
            error = "cannot read " + path;
            return false;
        }
        text.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    return parseTouchScript(text, path, out, error);
}
