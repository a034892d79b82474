#include "effects/RippleLayer.h"

#include <algorithm>

#include "effects/EffectsContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/scene/RenderTarget.h"
#include "engine/scene/Sprite.h"

RippleLayer* RippleLayer::rippleLayerWithFile(const char* file) {
    auto* layer = new RippleLayer();
    if (!layer->initWithFile(file)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

RippleLayer::RippleLayer() = default;

RippleLayer::~RippleLayer() = default;

bool RippleLayer::initWithFile(const char* file) {
    if (!initWithColor(eng::Color4B(0, 0, 0, 255))) return false;
    if (!createDyncmicTexture(file)) return false;
    eng::ShaderCache& shaders = eng::ShaderCache::instance();
    textureProgram_.reset(shaders.getProgram(eng::shader::kPositionTexture));
    colorProgram_.reset(shaders.getProgram(eng::shader::kPositionColor));
    tesselate();
    scheduleUpdate();
    return true;
}

bool RippleLayer::createDyncmicTexture(const char* file) {
    const eng::Size win = effects::windowSize();
    const unsigned w = getPowerOfTwoSize(win.width > 0 ? static_cast<unsigned>(win.width) : 0u);
    const unsigned h = getPowerOfTwoSize(win.height > 0 ? static_cast<unsigned>(win.height) : 0u);
    grid_.quadCountX = static_cast<int>(static_cast<float>(w) * 0.03125f);
    grid_.quadCountY = static_cast<int>(static_cast<float>(h) * 0.03125f);

    // The picture repeats over the whole area, so it is drawn with a rectangle larger than
    // itself and repeat wrap; flipped, because the grid counts t down from the top.
    eng::RefPtr<eng::Sprite> picture =
        file ? eng::Sprite::create(file, eng::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)))
             : nullptr;
    if (picture) {
        picture->setAnchorPoint(eng::Vec2(0, 0));
        picture->setPosition(eng::Vec2(0, 0));
        picture->setOpacity(100);
        picture->setBlendFunc(eng::BlendFunc{eng::blend::kDstColor, eng::blend::kZero});
        if (eng::Texture* image = picture->getTexture())
            image->setTexParameters(eng::gl::kLinear, eng::gl::kLinear, eng::gl::kRepeat, eng::gl::kRepeat);
        picture->setFlipY(true);
    }

    eng::RefPtr<eng::RenderTarget> target =
        eng::RenderTarget::create(static_cast<int>(w), static_cast<int>(h));
    if (!target) return false;
    // A missing picture leaves an empty floor (only the tint shows) rather than a white one;
    // the layer still exists, so the floors stacked on it keep their places.
    if (picture) {
        target->beginWithClear(1, 1, 1, 1);
        target->drawNode(picture.get());
    } else {
        target->beginWithClear(0, 0, 0, 0);
    }
    target->end();

    texture_.reset(target->getTexture());
    if (!texture_) return false;
    setContentSize(texture_->getContentSize());
    grid_.setTextureGeometry(texture_->getContentSize(), texture_->getMaxS(), texture_->getMaxT());
    return true;
}

void RippleLayer::tesselate() {
    grid_.setContentScaleFactor(effects::contentScaleFactor());
    grid_.tesselate();
    drawVertices_.assign(static_cast<size_t>(grid_.buffSize), eng::Vertex());
    // Positions never change after tesselation; only coordinates and colours are refreshed.
    for (size_t i = 0; i < drawVertices_.size(); ++i) {
        drawVertices_[i].x = grid_.vertice[i].x;
        drawVertices_[i].y = grid_.vertice[i].y;
    }
}

void RippleLayer::addRipple(const eng::Vec2& position, RIPPLE_TYPE type, float strength) {
    grid_.addRipple(position, type, strength);
}

void RippleLayer::update(float dt) { grid_.simulate(dt, isVisible()); }

void RippleLayer::copyPoints(const eng::Vec2* points, std::vector<eng::Vec2>& into) {
    if (!points) return;
    const size_t n = std::min<size_t>(into.size(), static_cast<size_t>(std::max(grid_.buffSize, 0)));
    std::copy(points, points + n, into.begin());
    if (&into != &grid_.vertice) return;
    for (size_t i = 0; i < n && i < drawVertices_.size(); ++i) {
        drawVertices_[i].x = into[i].x;
        drawVertices_[i].y = into[i].y;
    }
    grid_.refreshStripBounds();
}

void RippleLayer::fillDrawVertices() {
    const eng::Vec2* coord = grid_.drawCoordinates();
    const uint8_t* colour = grid_.vertexColor.data();
    eng::Vertex* out = drawVertices_.data();
    const size_t n = drawVertices_.size();
    for (size_t i = 0; i < n; ++i) {
        out[i].u = coord[i].x;
        out[i].v = coord[i].y;
        out[i].color = eng::Color4B(colour[4 * i], colour[4 * i + 1], colour[4 * i + 2], colour[4 * i + 3]);
    }
}

void RippleLayer::drawStrips(eng::Renderer& renderer, eng::Texture* texture, eng::ShaderProgram* program,
                             const eng::BlendFunc& blend) {
    const size_t perStrip = static_cast<size_t>(grid_.verticesPrStrip);
    for (int r = 0; r < grid_.quadCountY; ++r)
        renderer.drawGeometry(eng::Primitive::TriangleStrip, texture, program, blend,
                              drawVertices_.data() + static_cast<size_t>(r) * perStrip, perStrip);
}

void RippleLayer::draw(eng::Renderer& renderer, const eng::AffineTransform& nodeToWorld) {
    if (!isVisible()) return;
    ColorLayer::draw(renderer, nodeToWorld);
    if (drawVertices_.empty() || !texture_) return;
    fillDrawVertices();
    renderer.pushMatrix();
    renderer.modelView().multiply(nodeToWorld);
    // The picture is added over the tint; the highlight then multiplies it by 1 + colour.
    drawStrips(renderer, texture_.get(), textureProgram_.get(), eng::blend::additive());
    drawStrips(renderer, nullptr, colorProgram_.get(),
               eng::BlendFunc{eng::blend::kDstColor, eng::blend::kOne});
    renderer.popMatrix();
}
