/*
 * Appends a line for each touch that begins to a file it owns, and returns false so the touch
 * stays unclaimed.
 */
#include "hosts/desktop/TouchLogger.h"

TouchLogger::TouchLogger(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

TouchLogger::~TouchLogger() {
    if (file_) std::fclose(file_);
}

bool TouchLogger::touchBegan(eng::Touch* touch) {
    eng::Vec2 p = touch->getLocation();
    eng::Vec2 v = touch->getLocationInView();
    std::fprintf(file_, "touch id=%d design=%.2f,%.2f pixels=%.1f,%.1f\n", touch->getId(), p.x, p.y, v.x, v.y);
    // Flushed at once, so the lines survive a run that is killed.
    std::fflush(file_);
    return false;
}
