#include "effects/ClipSpriteBatchNode.h"

#include "effects/EffectsContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"

ClipSpriteBatchNode* ClipSpriteBatchNode::create(const char* imageFile) {
    auto* node = new ClipSpriteBatchNode();
    return eng::autoreleaseIfInit(node, imageFile && node->initWithFile(imageFile, kStartCapacity));
}

eng::IntRect ClipSpriteBatchNode::scissorBoxFor(const eng::Rect& clip, float ratio, const eng::Vec2& originInPixels) {
    eng::IntRect box;
    box.x = static_cast<int>(ratio * clip.origin.x) + static_cast<int>(originInPixels.x);
    box.y = static_cast<int>(ratio * clip.origin.y) + static_cast<int>(originInPixels.y);
    box.width = static_cast<int>(ratio * clip.size.width);
    box.height = static_cast<int>(ratio * clip.size.height);
    // A negative size would be a GL error and draw everything; nothing is what it means.
    if (box.width < 0) box.width = 0;
    if (box.height < 0) box.height = 0;
    return box;
}

void ClipSpriteBatchNode::visit(eng::Renderer& renderer, const eng::AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    // Where the screen crops the design area, the design origin sits off the screen's corner.
    const eng::IntRect& viewport = renderer.getViewport();
    const eng::Vec2 origin(static_cast<float>(viewport.x), static_cast<float>(viewport.y));
    renderer.enableScissorInPixels(scissorBoxFor(clipRect, effects::screenScaleRatio(), origin));
    SpriteBatch::visit(renderer, parentToWorld);
    renderer.disableScissor();
}
