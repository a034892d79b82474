#include "effects/RippleLayer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "effects/EffectsContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TextureCache.h"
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

    // The battle's tiles show the same picture: one drawn floor serves them all.
    const std::string sharedKey =
        file ? "floor:" + std::string(file) + ":" + std::to_string(w) + "x" + std::to_string(h) : std::string();
    if (eng::Texture* shared = file ? eng::TextureCache::instance().textureForKey(sharedKey) : nullptr) {
        useFloorTexture(shared);
        return true;
    }

    // The picture repeats over the whole area, so it is drawn with a rectangle larger than
    // itself and repeat wrap; flipped, because the grid counts t down from the top.
    eng::RefPtr<eng::Sprite> picture =
        file ? eng::Sprite::create(file, eng::Rect(0, 0, static_cast<float>(w), static_cast<float>(h))) : nullptr;
    if (picture) {
        picture->setAnchorPoint(eng::Vec2(0, 0));
        picture->setPosition(eng::Vec2(0, 0));
        picture->setOpacity(100);
        picture->setBlendFunc(eng::BlendFunc{eng::blend::kDstColor, eng::blend::kZero});
        if (eng::Texture* image = picture->getTexture())
            image->setTexParameters(eng::gl::kLinear, eng::gl::kLinear, eng::gl::kRepeat, eng::gl::kRepeat);
        picture->setFlipY(true);
    }

    eng::RefPtr<eng::RenderTarget> target = eng::RenderTarget::create(static_cast<int>(w), static_cast<int>(h));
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

    eng::Texture* drawn = target->getTexture();
    if (!drawn) return false;
    if (picture) eng::TextureCache::instance().addTexture(sharedKey, drawn);
    useFloorTexture(drawn);
    return true;
}

void RippleLayer::useFloorTexture(eng::Texture* texture) {
    texture_.reset(texture);
    setContentSize(texture_->getContentSize());
    grid_.setTextureGeometry(texture_->getContentSize(), texture_->getMaxS(), texture_->getMaxT());
}

void RippleLayer::tesselate() {
    grid_.setContentScaleFactor(effects::contentScaleFactor());
    grid_.tesselate();
    drawVertices_.assign(static_cast<size_t>(grid_.buffSize), eng::Vertex());
    drawnAtRest_ = false;
    // Positions never change after tesselation; only coordinates and colours are refreshed.
    for (size_t i = 0; i < drawVertices_.size(); ++i) {
        drawVertices_[i].x = grid_.vertice[i].x;
        drawVertices_[i].y = grid_.vertice[i].y;
    }
    // Triangle k of a strip is (k, k+1, k+2), the odd ones as (k+1, k, k+2): the very
    // triangles the strip would give, so the floor looks the same drawn in one call.
    stripIndices_.clear();
    const int perStrip = grid_.verticesPrStrip;
    if (grid_.buffSize > 0xFFFF || perStrip < 3) return;
    stripIndices_.reserve(static_cast<size_t>(grid_.quadCountY) * static_cast<size_t>(perStrip - 2) * 3);
    for (int r = 0; r < grid_.quadCountY; ++r) {
        const int base = r * perStrip;
        for (int k = 0; k + 2 < perStrip; ++k) {
            const int a = base + k, b = base + k + 1, c = base + k + 2;
            stripIndices_.push_back(static_cast<uint16_t>(k % 2 ? b : a));
            stripIndices_.push_back(static_cast<uint16_t>(k % 2 ? a : b));
            stripIndices_.push_back(static_cast<uint16_t>(c));
        }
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
    drawnAtRest_ = false;
    if (&into != &grid_.vertice) return;
    for (size_t i = 0; i < n && i < drawVertices_.size(); ++i) {
        drawVertices_[i].x = into[i].x;
        drawVertices_[i].y = into[i].y;
    }
    grid_.refreshStripBounds();
}

void RippleLayer::fillDrawVertices(int first, int end) {
    // At rest the floor's vertices stay as they are: nothing to rewrite.
    const bool atRest = grid_.rippleList.empty() && !grid_.highlightLit();
    if (atRest && drawnAtRest_) return;
    drawnAtRest_ = atRest;
    const eng::Vec2* coord = grid_.drawCoordinates();
    const uint8_t* colour = grid_.vertexColor.data();
    eng::Vertex* out = drawVertices_.data();
    // While it moves, the strips off the screen are not drawn and are rewritten in the frame
    // they come on; the resting floor is written whole, as it then stays.
    const size_t all = drawVertices_.size();
    const size_t perStrip = static_cast<size_t>(std::max(grid_.verticesPrStrip, 0));
    const size_t from = atRest ? 0 : std::min(all, static_cast<size_t>(std::max(first, 0)) * perStrip);
    const size_t n = atRest ? all : std::min(all, static_cast<size_t>(std::max(end, 0)) * perStrip);
    static_assert(sizeof(eng::Color4B) == 4 && sizeof(eng::Vec2) == 2 * sizeof(float), "RGBA bytes, s and t");
    // The highlight's four bytes and the coordinate's two floats, each copied whole.
    for (size_t i = from; i < n; ++i) {
        std::memcpy(&out[i].color, colour + 4 * i, sizeof out[i].color);
        std::memcpy(&out[i].u, &coord[i].x, sizeof(float));
        std::memcpy(&out[i].v, &coord[i].y, sizeof(float));
    }
}

void RippleLayer::visibleStrips(const eng::Renderer& renderer, const eng::AffineTransform& nodeToWorld, int& first,
                                int& end) const {
    first = 0;
    end = std::min(grid_.quadCountY, grid_.stripCount());
    const float width = getContentSize().width;
    const float screenTop = renderer.getDesignSize().height;
    // A strip whose four corners all lie below or all above the screen draws no pixel.
    auto outside = [&](int r) {
        const float ys[2] = {grid_.stripMinY(r), grid_.stripMaxY(r)};
        bool below = true, above = true;
        for (float y : ys) {
            for (float x : {0.0f, width}) {
                const float wy = nodeToWorld.b * x + nodeToWorld.d * y + nodeToWorld.ty;
                below = below && wy < -1.0f;
                above = above && wy > screenTop + 1.0f;
            }
        }
        return below || above;
    };
    while (first < end && outside(first)) ++first;
    while (end > first && outside(end - 1)) --end;
}

void RippleLayer::drawStrips(eng::Renderer& renderer, eng::Texture* texture, eng::ShaderProgram* program,
                             const eng::BlendFunc& blend, int first, int end) {
    const size_t perStrip = static_cast<size_t>(grid_.verticesPrStrip);
    if (first >= end) return;
    if (stripIndices_.empty()) {
        for (int r = first; r < end; ++r)
            renderer.drawGeometry(eng::Primitive::TriangleStrip, texture, program, blend,
                                  drawVertices_.data() + static_cast<size_t>(r) * perStrip, perStrip);
        return;
    }
    // Indices of strip 0 onwards serve any run of strips, counted from its first vertex.
    const size_t strips = static_cast<size_t>(end - first);
    renderer.drawGeometry(eng::Primitive::Triangles, texture, program, blend,
                          drawVertices_.data() + static_cast<size_t>(first) * perStrip, strips * perStrip,
                          stripIndices_.data(), strips * (perStrip - 2) * 3);
}

void RippleLayer::draw(eng::Renderer& renderer, const eng::AffineTransform& nodeToWorld) {
    if (!isVisible()) return;
    ColorLayer::draw(renderer, nodeToWorld);
    if (drawVertices_.empty() || !texture_) return;
    int first = 0, end = 0;
    visibleStrips(renderer, nodeToWorld, first, end);
    if (first >= end) return;
    fillDrawVertices(first, end);
    renderer.pushMatrix();
    renderer.modelView().multiply(nodeToWorld);
    // The picture is added over the tint; the highlight then multiplies it by 1 + colour, so
    // with no colour anywhere it would change nothing.
    drawStrips(renderer, texture_.get(), textureProgram_.get(), eng::blend::additive(), first, end);
    if (grid_.highlightLit())
        drawStrips(renderer, nullptr, colorProgram_.get(), eng::BlendFunc{eng::blend::kDstColor, eng::blend::kOne},
                   first, end);
    renderer.popMatrix();
}
