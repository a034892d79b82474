#pragma once
// A jagged bolt from the node's origin to a strike point, rebuilt every frame by midpoint
// displacement so that it flickers.
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/RecycledBlocks.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

class Lightning : public eng::Node, public eng::RecycledStorage {
public:
    static constexpr int kInitialCapacity = 240;

    static Lightning* createWithStrikePoint(const eng::Vec2& strike);
    bool initWithStrikePoint(const eng::Vec2& strike);
    ~Lightning() override;
    // Keeps `count` bolts' memory and the shared line store's room ready from the load.
    static void prepareForBattle(size_t count);

    // Appends the segments of the bolt from a to b; the seed is not used.
    void drawLightning(const eng::Vec2& a, const eng::Vec2& b, int level, int minLevel, int jitter, unsigned long seed);
    // Builds this frame's bolt.
    void update(float dt) override;
    void draw(eng::Renderer& renderer, const eng::AffineTransform& nodeToWorld) override;

    // Users write these directly after creation.
    eng::Vec2 strikePoint;
    eng::Color3B color{255, 255, 255};
    uint8_t opacity = 255;
    float pointSize = 1.0f;
    int displacement = 120;
    int minDisplacement = 4;
    int jitter = 10;

    const std::vector<eng::Vec2>& getPoints() const { return points_; }
    int getPointCount() const { return pointCount_; }
    int getPointCapacity() const { return pointCapacity_; }

private:
    void appendSegment(const eng::Vec2& a, const eng::Vec2& b);
    void split(const eng::Vec2& a, const eng::Vec2& b, int level, int minLevel, int jitter, int depth);

    std::vector<eng::Vec2> points_;
    int pointCapacity_ = 0;
    int pointCount_ = 0;
    unsigned long seed_ = 0;
};
