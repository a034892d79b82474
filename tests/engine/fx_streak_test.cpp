// The trail that follows a moving node.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/MotionStreak.h"

using namespace eng;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Keeps the vertices of the last draw call.
class CapturingDevice : public NullRenderDevice {
public:
    void draw(const DrawCommand& c) override {
        vertices.assign(c.vertices, c.vertices + c.vertexCount);
        NullRenderDevice::draw(c);
    }
    std::vector<Vertex> vertices;
};

// The fighter's trail; `texture` may be null (a missing image).
RefPtr<MotionStreak> makeStreak(Texture* texture = nullptr) {
    RefPtr<MotionStreak> s(MotionStreak::create(0.25f, 5, 64, Color3B(255, 255, 255), texture));
    return s;
}

}  // namespace

TEST(MotionStreakTrail, LaysPointsEveryMinimumSegmentAndFadesThemOut) {
    auto s = makeStreak();
    ASSERT_NE(s, nullptr);
    s->setPosition(Vec2(100, 100));
    s->update(kFrame);
    EXPECT_EQ(s->getPointCount(), 1u);
    s->setPosition(Vec2(100, 103));  // shorter than the minimum segment
    s->update(kFrame);
    EXPECT_EQ(s->getPointCount(), 1u);
    for (int i = 1; i <= 5; ++i) {
        s->setPosition(Vec2(100, 100 + 10.0f * i));
        s->update(kFrame);
    }
    EXPECT_EQ(s->getPointCount(), 6u);
    EXPECT_EQ(s->getPoint(5), Vec2(100, 150));

    // Standing still, the trail is gone once the fade time has passed: only the head is left.
    for (int i = 0; i < 16; ++i) s->update(kFrame);
    EXPECT_EQ(s->getPointCount(), 1u);
    EXPECT_EQ(s->getPoint(0), Vec2(100, 150));
}

TEST(MotionStreakTrail, PoolDropsOldestInsteadOfGrowing) {
    auto s = makeStreak();
    unsigned cap = s->getMaxPoints();
    for (unsigned i = 0; i < cap + 10; ++i) {
        s->setPosition(Vec2(0, 10.0f * i));
        s->update(0.0001f);
    }
    EXPECT_EQ(s->getPointCount(), cap);
    EXPECT_EQ(s->getPoint(cap - 1), Vec2(0, 10.0f * (cap + 9)));
}

TEST(MotionStreakDrawing, RibbonHasStrokeWidthAndFollowsTheParent) {
    CapturingDevice device;
    Renderer renderer(&device);
    const uint8_t px[4] = {255, 255, 255, 255};
    RefPtr<Texture> tex(Texture::createWithData(px, 1, 1, true));
    auto s = makeStreak(tex.get());
    auto blank = makeStreak();  // without its picture the trail is not drawn
    blank->setPosition(Vec2(100, 100));
    blank->update(kFrame);
    blank->setPosition(Vec2(100, 200));
    blank->update(kFrame);
    s->setPosition(Vec2(100, 100));
    s->update(kFrame);
    s->setPosition(Vec2(100, 200));
    s->update(kFrame);

    renderer.beginFrame();
    // The streak's own position is not applied again; the parent's transform is.
    AffineTransform parent = AffineTransform::identity();
    parent.tx = 7;
    s->visit(renderer, parent);
    blank->visit(renderer, parent);
    renderer.endFrame();
    ASSERT_EQ(device.records().size(), 1u);
    EXPECT_EQ(device.records()[0].primitive, Primitive::TriangleStrip);
    ASSERT_EQ(device.vertices.size(), 4u);
    // A vertical ribbon: each pair straddles its point by half the stroke.
    for (int pair = 0; pair < 2; ++pair) {
        const Vertex& a = device.vertices[static_cast<size_t>(pair) * 2];
        const Vertex& b = device.vertices[pair * 2 + 1];
        EXPECT_FLOAT_EQ(std::fabs(a.x - b.x), 64.0f);
        EXPECT_FLOAT_EQ((a.x + b.x) * 0.5f, 107.0f);
        EXPECT_FLOAT_EQ(a.y, pair == 0 ? 100.0f : 200.0f);
    }
    EXPECT_LT(device.vertices[0].color.a, device.vertices[2].color.a);  // the older end is fainter
}

TEST(MotionStreakCreation, RejectsNonPositiveFadeOrStroke) {
    EXPECT_EQ(MotionStreak::create(0, 5, 64, Color3B(), nullptr), nullptr);
    EXPECT_EQ(MotionStreak::create(0.25f, 5, 0, Color3B(), nullptr), nullptr);
}
