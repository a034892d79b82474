/*
 * Shades a layer between two colours by giving each corner of the quad its own mix. The init
 * methods store both ends and the direction, and the base class's draw() calls the cornerColors()
 * override here. Since the mix is worked out anew on each draw, a changed colour, opacity or
 * vector shows at the next one.
 */
#include "engine/scene/GradientLayer.h"

#include <cmath>

namespace eng {

GradientLayer* GradientLayer::create(const Color4B& start, const Color4B& end) {
    return create(start, end, Vec2(0, -1));
}

GradientLayer* GradientLayer::create(const Color4B& start, const Color4B& end, const Vec2& vector) {
    GradientLayer* l = new GradientLayer();
    if (!l->initWithColor(start, end, vector)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool GradientLayer::initWithColor(const Color4B& start, const Color4B& end) {
    return initWithColor(start, end, Vec2(0, -1));
}

bool GradientLayer::initWithColor(const Color4B& start, const Color4B& end, const Vec2& vector) {
    // Passes alpha 255 so that opacity_ starts neutral. The start's own alpha lives in
    // startOpacity_; passing it here too would apply it twice.
    if (!ColorLayer::initWithColor(Color4B(start.r, start.g, start.b, 255))) return false;
    start_ = Color3B(start.r, start.g, start.b);
    end_ = Color3B(end.r, end.g, end.b);
    startOpacity_ = start.a;
    endOpacity_ = end.a;
    vector_ = vector;
    return true;
}

void GradientLayer::cornerColors(Color4B out[4]) const {
    // Corners bl, br, tl, tr as (-1|1, -1|1) around the centre; t = 0 at the start colour.
    static const float cx[4] = {-1, 1, -1, 1};
    static const float cy[4] = {-1, -1, 1, 1};
    float len = vector_.length();
    Vec2 u = len > 0 ? Vec2(vector_.x / len, vector_.y / len) : Vec2(0, 0);
    // A diagonal vector still reaches both colours at the far corners.
    float reach = std::fabs(u.x) + std::fabs(u.y);
    // Keeps the divisor above zero for a zero vector, which gives t = 0 and so the plain start
    // colour at all corners.
    if (reach <= 0) reach = 1;
    for (int i = 0; i < 4; ++i) {
        // For the vector (1, 1), bl gets 0, tr gets 1 and the other two get 0.5. For (0, -1), both
        // top corners get 0 and both bottom ones 1.
        float t = len > 0 ? 0.5f + 0.5f * (cx[i] * u.x + cy[i] * u.y) / reach : 0.0f;
        if (t < 0) t = 0;
        if (t > 1) t = 1;
        auto mix = [t](float a, float b) { return uint8_t(std::lround(a + (b - a) * t)); };
        // From 255 to 0 at t = 0.5 with layer opacity 128, this is 127.5 * 128 / 255 = 64.
        float alpha = (startOpacity_ + (float(endOpacity_) - startOpacity_) * t) * opacity_ / 255.0f;
        out[i] =
            Color4B(mix(start_.r, end_.r), mix(start_.g, end_.g), mix(start_.b, end_.b), uint8_t(std::lround(alpha)));
    }
}

}  // namespace eng
