#pragma once
// A sprite batch drawn only inside a fixed rectangle of the screen (scissor test). The laser
// beam lives in one so that it can be cut off where it hits something.
#include "engine/base/Geometry.h"
#include "engine/render/RenderDevice.h"
#include "engine/scene/SpriteBatch.h"

class ClipSpriteBatchNode : public eng::SpriteBatch {
public:
    static constexpr size_t kStartCapacity = 29;

    static ClipSpriteBatchNode* create(const char* imageFile);

    void visit(eng::Renderer& renderer, const eng::AffineTransform& parentToWorld) override;

    // Scissor box in pixels for a clip rectangle, `ratio` pixels per design point, the design
    // origin at `originInPixels` of the target.
    static eng::IntRect scissorBoxFor(const eng::Rect& clip, float ratio, const eng::Vec2& originInPixels);

    // Design points from the bottom-left of the screen; does not follow the node's transform.
    eng::Rect clipRect;
};
