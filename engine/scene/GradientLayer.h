#pragma once
// A layer shaded from a start colour to an end colour along a direction vector: with the
// vector (0, 1) the start colour is at the bottom and the end colour at the top; (0, -1)
// (the default) puts the start at the top. Each end has its own opacity, and the layer's
// opacity scales both.
#include "engine/scene/ColorLayer.h"

namespace eng {

class GradientLayer : public ColorLayer {
public:
    static GradientLayer* create(const Color4B& start, const Color4B& end);
    static GradientLayer* create(const Color4B& start, const Color4B& end, const Vec2& vector);

    bool initWithColor(const Color4B& start, const Color4B& end);
    bool initWithColor(const Color4B& start, const Color4B& end, const Vec2& vector);

    void setStartColor(const Color3B& c) { start_ = c; }
    const Color3B& getStartColor() const { return start_; }
    void setEndColor(const Color3B& c) { end_ = c; }
    const Color3B& getEndColor() const { return end_; }
    void setStartOpacity(uint8_t o) { startOpacity_ = o; }
    uint8_t getStartOpacity() const { return startOpacity_; }
    void setEndOpacity(uint8_t o) { endOpacity_ = o; }
    uint8_t getEndOpacity() const { return endOpacity_; }
    void setVector(const Vec2& v) { vector_ = v; }
    const Vec2& getVector() const { return vector_; }

protected:
    void cornerColors(Color4B out[4]) const override;

private:
    Color3B start_, end_;
    uint8_t startOpacity_ = 255, endOpacity_ = 255;
    Vec2 vector_{0, -1};
};

}  // namespace eng
