/*
 * Keeps a trail of recent positions and turns it into a triangle strip. A call to update ages the
 * stored points and lays down new ones at the node's position; draw rebuilds the strip from them
 * and submits it. The arrays points_ and states_ run in parallel, oldest point first, with only
 * the first pointCount_ entries in use. initWithFade has to succeed before the rest is used,
 * because it sizes the buffers and sets the fade time that update divides by.
 */
#include "engine/scene/MotionStreak.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace eng {

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color,
                                   const std::string& file) {
    return create(fade, minSeg, stroke, color, TextureCache::instance().addImage(file));
}

MotionStreak* MotionStreak::create(float fade, float minSeg, float stroke, const Color3B& color, Texture* texture) {
    auto* streak = new MotionStreak();
    if (streak->initWithFade(fade, minSeg, stroke, color, texture)) {
        streak->autorelease();
        return streak;
    }
    delete streak;
    return nullptr;
}

MotionStreak::MotionStreak() = default;
MotionStreak::~MotionStreak() = default;

bool MotionStreak::initWithFade(float fade, float minSeg, float stroke, const Color3B& color, Texture* texture) {
    // The negated comparisons also refuse NaN. An infinite fade time would have no valid point
    // count below.
    if (!(fade > 0) || !(stroke > 0) || !std::isfinite(fade)) return false;
    fadeTime_ = fade;
    // A negative or NaN segment becomes 0, which lays a point at every update.
    minSeg_ = std::max(0.0f, minSeg);
    stroke_ = stroke;
    // Room for one point per frame up to 120 frames per second; past that the oldest goes.
    maxPoints_ = static_cast<unsigned>(std::ceil(fade * 120.0f)) + 2;
    // The buffers get their full size here, so later writes go by index and never grow them. A
    // fade of 0.5 gives 60 + 2 = 62 points and 124 vertices, two per point.
    points_.assign(maxPoints_, Vec2());
    states_.assign(maxPoints_, 0.0f);
    vertices_.assign(size_t{maxPoints_} * 2, Vertex());
    setColor(color);
    setAnchorPoint(Vec2());
    setIgnoreAnchorPointForPosition(true);
    setTexture(texture);
    return true;
}

void MotionStreak::setTexture(Texture* texture) {
    texture_ = texture;
    // This replaces any blend set earlier, so a custom setBlendFunc has to come after setTexture.
    blendFunc_ = (texture && texture->hasPremultipliedAlpha()) ? blend::premultiplied() : blend::straightAlpha();
}

void MotionStreak::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void MotionStreak::reset() {
    pointCount_ = 0;
    vertexCount_ = 0;
}

// Compacts both arrays in place, keeping the order; kept never passes i, so no unread entry is
// overwritten.
void MotionStreak::removeFadedPoints(float fadeStep) {
    unsigned kept = 0;
    for (unsigned i = 0; i < pointCount_; ++i) {
        float s = states_[i] - fadeStep;
        if (s <= 0) continue;
        points_[kept] = points_[i];
        states_[kept] = s;
        ++kept;
    }
    pointCount_ = kept;
}

void MotionStreak::update(float dt) {
    if (!(dt > 0)) dt = 0;  // also a NaN frame time
    // Ageing comes before the append, so a new point starts at full strength. With a fade of 0.5
    // and a frame of 0.1 each point loses 0.2.
    removeFadedPoints(dt / fadeTime_);

    const Vec2& here = position_;
    // Distance is measured from the last stored point, so slow movement adds up until it reaches
    // the minimum.
    bool append = pointCount_ == 0 || (here - points_[pointCount_ - 1]).lengthSquared() >= minSeg_ * minSeg_;
    if (append) {
        // Both arrays shift together to stay parallel; without the shift the write below would run
        // past the end.
        if (pointCount_ == maxPoints_) {
            std::copy(points_.begin() + 1, points_.begin() + pointCount_, points_.begin());
            std::copy(states_.begin() + 1, states_.begin() + pointCount_, states_.begin());
            --pointCount_;
        }
        points_[pointCount_] = here;
        states_[pointCount_] = 1.0f;
        ++pointCount_;
    }
}

void MotionStreak::buildVertices(const AffineTransform& parentToWorld) {
    vertexCount_ = 0;
    // One point has no direction, and the v computation below divides by pointCount_ - 1.
    if (pointCount_ < 2) return;
    bool premultiply = blendFunc_.src == blend::kOne;  // the blend does not apply alpha itself
    float half = stroke_ * 0.5f;
    for (unsigned i = 0; i < pointCount_; ++i) {
        // Tangent from the neighbours, so joints bend smoothly.
        const Vec2& prev = points_[i == 0 ? 0 : i - 1];
        const Vec2& next = points_[i + 1 < pointCount_ ? i + 1 : i];
        Vec2 tangent = (next - prev).normalized();
        // A quarter turn of the tangent: (1, 0) gives (0, 1), so a stroke of 10 puts the edges at
        // +5 and -5 in y.
        Vec2 normal(-tangent.y, tangent.x);
        Vec2 left = parentToWorld.apply(points_[i] + normal * half);
        Vec2 right = parentToWorld.apply(points_[i] - normal * half);

        float alpha = states_[i] * (opacity_ / 255.0f);
        float k = premultiply ? alpha : 1.0f;
        Color4B c(static_cast<uint8_t>(color_.r * k + 0.5f), static_cast<uint8_t>(color_.g * k + 0.5f),
                  static_cast<uint8_t>(color_.b * k + 0.5f), static_cast<uint8_t>(alpha * 255.0f + 0.5f));
        // v runs from the head (0) to the tail (1) of the ribbon.
        float v = 1.0f - static_cast<float>(i) / static_cast<float>(pointCount_ - 1);
        vertices_[vertexCount_++] = {left.x, left.y, c, 0.0f, v};
        vertices_[vertexCount_++] = {right.x, right.y, c, 1.0f, v};
    }
}

void MotionStreak::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!visible_) return;
    // The base class walk is bypassed, so children of a streak are not drawn.
    draw(renderer, parentToWorld);
}

void MotionStreak::draw(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!texture_) return;  // a missing image shows nothing, like an empty sprite
    buildVertices(parentToWorld);
    if (vertexCount_ < 4) return;
    renderer.drawGeometry(Primitive::TriangleStrip, texture_.get(), nullptr, blendFunc_, vertices_.data(),
                          vertexCount_);
}

}  // namespace eng
