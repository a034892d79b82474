/*
 * Rebuilds a bolt on each update by splitting the line to the strike point in half again and
 * again, shifting each midpoint at random. The pieces go into points_ as pairs of ends, and draw
 * hands the pairs to the shared line drawing. The buffer is borrowed from the point stores by init
 * and given back by the destructor. Until the first update there are no points and nothing is
 * drawn.
 */
#include "effects/Lightning.h"

#include <algorithm>
#include <cstdlib>

#include "effects/PointStores.h"
#include "engine/scene/DrawPrimitives.h"

namespace {
// Guards against runaway values written by users: 2^16 segments is far beyond any bolt we draw.
constexpr int kMaxDepth = 16;
}  // namespace

Lightning* Lightning::createWithStrikePoint(const eng::Vec2& strike) {
    auto* bolt = new Lightning();
    return eng::autoreleaseIfInit(bolt, bolt->initWithStrikePoint(strike));
}

bool Lightning::initWithStrikePoint(const eng::Vec2& strike) {
    strikePoint = strike;
    color = eng::Color3B(255, 255, 255);
    opacity = 255;
    pointSize = 1.0f;
    displacement = 120;
    minDisplacement = 4;
    jitter = 10;
    pointCapacity_ = kInitialCapacity;
    // A second init keeps a buffer that is already big enough; a smaller one goes back before its
    // replacement is taken.
    if (points_.capacity() < static_cast<size_t>(pointCapacity_)) {
        point_stores::giveBack(points_);
        points_ = point_stores::take(static_cast<size_t>(pointCapacity_));
    }
    points_.assign(static_cast<size_t>(pointCapacity_), eng::Vec2());
    // The bolt is drawn through the shared line store: room for all its points from the start.
    eng::DrawPrimitives::reserve(static_cast<size_t>(pointCapacity_));
    pointCount_ = 0;
    scheduleUpdate();
    return true;
}

Lightning::~Lightning() { point_stores::giveBack(points_); }

void Lightning::prepareForBattle(size_t count) {
    eng::recycled_blocks::reserve(sizeof(Lightning), count);
    point_stores::reserve(kInitialCapacity, count);
    // One line store serves all bolts, so its room does not grow with the count.
    eng::DrawPrimitives::reserve(kInitialCapacity);
}

void Lightning::update(float) {
    pointCount_ = 0;
    drawLightning(eng::Vec2(0, 0), strikePoint, displacement, minDisplacement, jitter, seed_);
}

void Lightning::drawLightning(const eng::Vec2& a, const eng::Vec2& b, int level, int minLevel, int jitterSpan,
                              unsigned long) {
    split(a, b, level, minLevel, jitterSpan, 0);
}

void Lightning::appendSegment(const eng::Vec2& a, const eng::Vec2& b) {
    // Both ends must fit. At 240 of 240 points the default displacement adds another 240; the
    // floor of 2 still makes room when displacement is 0 or negative.
    if (pointCount_ + 1 >= pointCapacity_) {
        pointCapacity_ += std::max(2 * displacement, 2);
        points_.resize(static_cast<size_t>(pointCapacity_));
        eng::DrawPrimitives::reserve(static_cast<size_t>(pointCapacity_));
    }
    points_[static_cast<size_t>(pointCount_++)] = a;
    points_[static_cast<size_t>(pointCount_++)] = b;
}

void Lightning::split(const eng::Vec2& a, const eng::Vec2& b, int level, int minLevel, int jitterSpan, int depth) {
    eng::Vec2 mid = (a + b) * 0.5f;
    // A level that can no longer halve below the minimum (0 or less) ends the recursion too.
    if (level < minLevel || level <= 0 || depth >= kMaxDepth) {
        appendSegment(a, b);
        return;
    }
    const long r1 = lrand48() % 101;
    const long r2 = lrand48() % 101;
    // The random 0 to 100 becomes -0.5 to 0.5 of the span, so a jitter of 10 moves the midpoint by
    // up to 5 each way. The span is the same at every depth; level only decides when to stop.
    mid.x += (static_cast<float>(r1) * 0.01f - 0.5f) * static_cast<float>(jitterSpan);
    mid.y += (static_cast<float>(r2) * 0.01f - 0.5f) * static_cast<float>(jitterSpan);
    // Both halves share mid, so the bolt has no gaps, and the near half goes first so that points
    // run from a to b.
    split(a, mid, level >> 1, minLevel, jitterSpan, depth + 1);
    split(mid, b, level >> 1, minLevel, jitterSpan, depth + 1);
}

void Lightning::draw(eng::Renderer& renderer, const eng::AffineTransform& nodeToWorld) {
    if (pointCount_ < 2) return;
    // Translucent bolts blend by their alpha, then the usual blend comes back.
    const bool translucent = opacity != 255;
    if (translucent) eng::DrawPrimitives::setBlendFunc(eng::blend::straightAlpha());
    eng::DrawPrimitives::setColor(eng::Color4B(color.r, color.g, color.b, opacity));
    eng::DrawPrimitives::setPointSize(pointSize);
    eng::DrawPrimitives::drawLines(renderer, nodeToWorld, points_.data(), static_cast<size_t>(pointCount_));
    if (translucent) eng::DrawPrimitives::setBlendFunc(eng::blend::premultiplied());
}
