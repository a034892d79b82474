/*
 * Stacks three copies of a tile picture and moves them down every frame, putting a tile that has
 * left the bottom back on top, so the floor never runs out. After initBackgroundScroll() the
 * scheduled step moves the tiles and touches become ripples on them. The transition callbacks
 * switch touches on and off, slide the buttons in and reset the flag that beginLeaving() sets.
 */
#include "menus/ScrollBackground.h"

#include "effects/ParticleStars.h"
#include "effects/ParticleStars2.h"
#include "effects/RippleLayer.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Touch.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/ParticleBatch.h"
#include "menus/MenuParts.h"

namespace {

const char* const kScrollKey = "scrollBackground";
// Floor speed in points per frame at 60 frames a second.
constexpr float kScrollPerFrame = 1.0f;

}  // namespace

ScrollBackground::ScrollBackground() = default;
ScrollBackground::~ScrollBackground() = default;

void ScrollBackground::initBackgroundScroll() {
    const eng::Color3B tint = getColor();
    float tileHeight = 0;
    for (int i = 0; i < kTileCount; ++i) {
        RippleLayer* tile = RippleLayer::rippleLayerWithFile("Images/gridTileHexa.png");
        rippleTiles[i] = tile;
        if (!tile) continue;
        tile->setBlendFunc(eng::blend::additive());
        tile->setColor(tint);
        tile->setAnchorPoint(eng::Vec2(0, 0));
        tileHeight = tile->getContentSize().height;
        tile->setPosition(0, tileHeight * i);
        // The higher tiles start hidden; scrollBackground() shows each as it comes near.
        tile->setVisible(i == 0);
        addChild(tile, -2);
    }
    schedule([this](float dt) { scrollBackground(dt); }, kScrollKey);

    eng::ParticleBatch* stars = eng::ParticleBatch::create("Images/fire.png", 100);
    addChild(stars, 0);
    if (ParticleStars* s = ParticleStars::create(0.7f)) stars->addChild(s, 0);
    if (ParticleStars2* s = ParticleStars2::create(0.7f)) stars->addChild(s, 0);
}

void ScrollBackground::scrollBackground(float dt) {
    for (int i = 0; i < kTileCount; ++i) {
        RippleLayer* tile = rippleTiles[i];
        // Tile i rests on tile i - 1, and tile 0 on the last one: (0 + 3 - 1) % 3 = 2.
        RippleLayer* before = rippleTiles[(i + kTileCount - 1) % kTileCount];
        if (!tile || !before) continue;
        const float h = tile->getContentSize().height;
        // Wrapping comes before the move, so both positions belong to the same frame and the
        // spacing stays h. With h = 100 and tiles at -100, 0 and 100, tile 0 goes to 200.
        if (tile->getPositionY() <= -h) {
            // Off the bottom: it goes on top of the highest tile, hidden until it is near.
            tile->setPosition(before->getPositionX(), before->getPositionY() + h);
            tile->setVisible(false);
            tile->removeAllChildren(true);
        }
    }
    // Scaled by time, so a frame of 1/30 second moves the floor 2 points.
    const float s = dt * 60 * kScrollPerFrame;
    for (RippleLayer* tile : rippleTiles)
        if (tile) tile->setPositionY(tile->getPositionY() - s);
    for (RippleLayer* tile : rippleTiles)
        if (tile && tile->getPositionY() <= s + tile->getContentSize().height) tile->setVisible(true);
}

void ScrollBackground::gridEffectAtPosition(const eng::Vec2& p) {
    for (RippleLayer* tile : rippleTiles) {
        if (!tile) continue;
        const float y = tile->getPositionY(), h = tile->getContentSize().height;
        // With h = 100 and tiles at -30 and 70, a touch at 50 falls to the first (50 <= 70) and
        // one at 90 to the second.
        const bool holds = (y >= 0 && y < h && p.y >= y) || (y >= -h && y < 0 && p.y <= h + y);
        if (!holds) continue;
        tile->addRipple(tile->convertToNodeSpace(convertToWorldSpace(p)), RIPPLE_TYPE_DEFAULT, 1.5f);
        return;
    }
}

void ScrollBackground::onEnterTransitionDidFinish() {
    eng::ColorLayer::onEnterTransitionDidFinish();
    setTouchEnabled(true);
    leaving_ = false;
    for (eng::MenuItem* item : menuItems)
        if (item) menu_parts::runSlide(item, 0);
}

void ScrollBackground::onExitTransitionDidStart() {
    eng::ColorLayer::onExitTransitionDidStart();
    setTouchEnabled(false);
}

void ScrollBackground::touchesBegan(const std::vector<eng::Touch*>& touches) {
    for (eng::Touch* touch : touches) {
        if (touch) gridEffectAtPosition(convertTouchToNodeSpace(touch));
    }
}

bool ScrollBackground::beginLeaving() {
    if (leaving_) return false;
    leaving_ = true;
    return true;
}
