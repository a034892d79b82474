/*
 * Fills a node's rectangle with a colour by sending one quad to the renderer. Each create() goes
 * through an init that ends in the overload taking a size, which splits the RGBA value into color_
 * and opacity_. On each draw, cornerColors() supplies four colours, and draw() pairs them with the
 * corners moved to world space. A subclass changes the shading by overriding cornerColors() alone.
 */
#include "engine/scene/ColorLayer.h"

#include "engine/core/SceneManager.h"
#include "engine/render/Renderer.h"

namespace eng {

ColorLayer* ColorLayer::create() {
    ColorLayer* l = new ColorLayer();
    if (!l->init()) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

ColorLayer* ColorLayer::create(const Color4B& color) {
    ColorLayer* l = new ColorLayer();
    if (!l->initWithColor(color)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

ColorLayer* ColorLayer::create(const Color4B& color, float width, float height) {
    ColorLayer* l = new ColorLayer();
    if (!l->initWithColor(color, width, height)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

ColorLayer::ColorLayer() = default;

// Alpha 0 makes a plain create() invisible under the default blend until the opacity is raised.
bool ColorLayer::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool ColorLayer::initWithColor(const Color4B& color) {
    Size win = SceneManager::instance().getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool ColorLayer::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    color_ = Color3B(color.r, color.g, color.b);
    opacity_ = color.a;
    setContentSize(Size(width, height));
    return true;
}

// The alpha written here already includes opacity_, and draw() uses it unchanged, so an override
// has to apply the opacity itself.
void ColorLayer::cornerColors(Color4B out[4]) const {
    for (int i = 0; i < 4; ++i) out[i] = Color4B(color_.r, color_.g, color_.b, opacity_);
}

void ColorLayer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (contentSize_.width <= 0 || contentSize_.height <= 0) return;
    Color4B colors[4];
    cornerColors(colors);
    const float w = contentSize_.width, h = contentSize_.height;
    // These corners, the vertex pointers below and the output of cornerColors() share the order
    // bl, br, tl, tr. Changing one alone would put colours on the wrong corners.
    const Vec2 corners[4] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
    Quad q;
    Vertex* v[4] = {&q.bl, &q.br, &q.tl, &q.tr};
    for (int i = 0; i < 4; ++i) {
        Vec2 p = nodeToWorld.apply(corners[i]);
        v[i]->x = p.x;
        v[i]->y = p.y;
        v[i]->color = colors[i];
    }
    renderer.drawQuads(nullptr, nullptr, blend_, &q, 1);
}

}  // namespace eng
