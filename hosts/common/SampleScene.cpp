/*
 * Shows a small scene with a craft that follows the finger, four drones circling it, an exhaust
 * and two labels. SampleScene holds one SampleLayer, whose init builds everything from two
 * textures drawn in code. Touches reach the craft through moveCraftTo, which keeps the exhaust at
 * a fixed offset.
 */
#include "hosts/common/SampleScene.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Touch.h"
#include "engine/render/Texture.h"
#include "engine/scene/GradientLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"

using namespace eng;

namespace {

// Pictures drawn in code so the sample needs no image asset. Premultiplied RGBA, top row first.
Texture* makeCraftTexture() {
    const int w = 64, h = 72;
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // An arrowhead pointing up: its half-width grows from the nose down, a notch at the tail.
            float fy = static_cast<float>(y) / h;
            // Halfway down, at y = 36, half is 16, so the row is 32 pixels wide.
            float half = fy * 0.5f * w;
            float dx = std::fabs(x + 0.5f - w * 0.5f);
            // The notch starts at 0.8 of the height and widens downwards. In the last row it
            // reaches about 18 pixels from the middle while half is about 32, which leaves two
            // fins.
            bool inside = dx < half && !(fy > 0.8f && dx < (fy - 0.8f) * 1.5f * w);
            // The bright rim is 3 pixels wide along the slanted sides and covers the last two
            // rows.
            bool edge = inside && (dx > half - 3 || y > h - 3);
            if (!inside) continue;
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = edge ? 120 : 40;
            p[1] = edge ? 255 : 90;
            p[2] = edge ? 255 : 140;
            p[3] = 255;
        }
    }
    return Texture::createWithData(px.data(), w, h, true);
}

Texture* makeGlowTexture() {
    const int s = 32;
    std::vector<uint8_t> px(static_cast<size_t>(s) * s * 4, 0);
    for (int y = 0; y < s; ++y) {
        for (int x = 0; x < s; ++x) {
            float dx = (x + 0.5f) / s * 2 - 1, dy = (y + 0.5f) / s * 2 - 1;
            float a = 1 - std::sqrt(dx * dx + dy * dy);
            // Beyond the circle a is negative, and its square would light the corners again.
            if (a <= 0) continue;
            // Squaring makes the glow fade faster towards the rim: half way out a is 0.5 and v is
            // 63. The same value in all four channels is premultiplied white, which setColor can
            // tint for the drones.
            uint8_t v = static_cast<uint8_t>(a * a * 255);
            uint8_t* p = &px[(static_cast<size_t>(y) * s + x) * 4];
            p[0] = p[1] = p[2] = p[3] = v;
        }
    }
    return Texture::createWithData(px.data(), s, s, true);
}

}  // namespace

SampleLayer* SampleLayer::create() { return createAutoreleased<SampleLayer>(); }

bool SampleLayer::init() {
    if (!Layer::init()) return false;
    const Size win = SceneManager::instance().getWinSize();

    addChild(GradientLayer::create(Color4B(10, 14, 40, 255), Color4B(0, 0, 0, 255)), -1);

    // One texture serves both the exhaust and the drones.
    Texture* glow = makeGlowTexture();
    exhaust_ = ParticleSystem::createWithTotalParticles(300);
    if (exhaust_) {
        exhaust_->setTexture(glow);
        exhaust_->setDuration(kParticleDurationInfinity);
        exhaust_->setEmitterMode(ParticleSystem::EmitterMode::Gravity);
        exhaust_->setPositionType(ParticleSystem::PositionType::Free);
        exhaust_->setGravity(Vec2(0, -120));
        exhaust_->setAngle(270);
        exhaust_->setAngleVar(12);
        exhaust_->setSpeed(260);
        exhaust_->setSpeedVar(40);
        exhaust_->setLife(0.8f);
        exhaust_->setLifeVar(0.2f);
        exhaust_->setStartSize(28);
        exhaust_->setStartSizeVar(6);
        exhaust_->setEndSize(4);
        exhaust_->setStartColor(Color4F(0.3f, 0.8f, 1.0f, 1.0f));
        exhaust_->setEndColor(Color4F(0.8f, 0.2f, 1.0f, 0.0f));
        // 375 particles a second living 0.8 s on average keep about 300 alive, which is the
        // system's total.
        exhaust_->setEmissionRate(300 / 0.8f);
        exhaust_->setBlendAdditive(true);
        addChild(exhaust_, 1);
    }

    craft_ = Sprite::createWithTexture(makeCraftTexture());
    if (craft_) addChild(craft_, 2);

    // Four drones circling the craft.
    for (int i = 0; i < 4; ++i) {
        Sprite* drone = Sprite::createWithTexture(glow);
        if (!drone || !craft_) break;
        drone->setScale(0.9f);
        drone->setColor(i % 2 ? Color3B(255, 120, 220) : Color3B(120, 255, 160));
        // The drone sits 70 units from an arm node at the craft's middle, so turning the arm
        // carries it round in a circle, one turn in 2 seconds. The arms start 90 degrees apart,
        // and as children of the craft they move along with it.
        Node* arm = Node::create();
        arm->setPosition(craft_->getContentSize().width * 0.5f, craft_->getContentSize().height * 0.5f);
        arm->setRotation(90.0f * i);
        drone->setPosition(70, 0);
        arm->addChild(drone);
        craft_->addChild(arm, -1);
        arm->runAction(RepeatForever::create(RotateBy::create(2.0f, 360)));
        drone->runAction(
            RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, 0.6f), ScaleTo::create(0.5f, 0.9f))));
    }

    Label* title = Label::create("ZORVANTH", "HoeflerText-Black.ttf", 72);
    if (title) {
        title->setPosition(win.width * 0.5f, win.height * 0.82f);
        title->setColor(Color3B(160, 230, 255));
        addChild(title, 3);
        title->runAction(RepeatForever::create(Sequence::create(EaseSineInOut::create(ScaleTo::create(1.2f, 1.08f)),
                                                                EaseSineInOut::create(ScaleTo::create(1.2f, 1.0f)))));
    }
    Label* hint = Label::create("drag to fly", "ArialRoundedMT-Bold.ttf", 30);
    if (hint) {
        hint->setPosition(win.width * 0.5f, win.height * 0.1f);
        hint->setColor(Color3B(200, 200, 200));
        addChild(hint, 3);
    }

    // Comes after the craft and the exhaust are created, as this call gives both their first
    // position. With a 640 by 960 window size the craft starts at (320, 384) and the exhaust at
    // (320, 354).
    moveCraftTo(Vec2(win.width * 0.5f, win.height * 0.4f));
    setTouchEnabled(true);
    return true;
}

// Either node may be missing if its creation failed in init. Move the craft only through here, or
// the exhaust stays behind.
void SampleLayer::moveCraftTo(const Vec2& point) {
    if (craft_) craft_->setPosition(point);
    if (exhaust_) exhaust_->setPosition(point + Vec2(0, -30));
}

// Only the first touch counts, and the craft jumps straight to it. The point is converted to the
// layer's own space, in which the craft is placed.
void SampleLayer::touchesBegan(const std::vector<Touch*>& touches) {
    if (!touches.empty()) moveCraftTo(convertTouchToNodeSpace(touches.front()));
}

void SampleLayer::touchesMoved(const std::vector<Touch*>& touches) {
    if (!touches.empty()) moveCraftTo(convertTouchToNodeSpace(touches.front()));
}

SampleScene* SampleScene::create() { return createAutoreleased<SampleScene>(); }

// Without its layer the scene reports failure instead of coming up empty.
bool SampleScene::init() {
    if (!Scene::init()) return false;
    SampleLayer* layer = SampleLayer::create();
    if (!layer) return false;
    addChild(layer);
    return true;
}
