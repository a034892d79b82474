#pragma once
// --touch-log: writes the design point of every touch that begins. It sees each touch first
// and never claims it.
#include <cstdio>
#include <string>

#include "engine/core/TouchDispatcher.h"

class TouchLogger : public eng::TargetedTouchDelegate {
public:
    // Appends to `path`; isOpen() says whether it could.
    explicit TouchLogger(const std::string& path);
    ~TouchLogger() override;
    TouchLogger(const TouchLogger&) = delete;
    TouchLogger& operator=(const TouchLogger&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    bool touchBegan(eng::Touch* touch) override;

private:
    FILE* file_;
};
