/*
 * Builds one long page of labels and pictures under contentLayer and scrolls it by changing that
 * layer's y. Drags move the layer directly, while a repeating tick measures their speed and, once
 * the finger is up, uses it to glide on. lastContentY and velocity carry that measurement between
 * ticks. Each scrolling move passes through limitOffset, so the drag, the wheel and the glide stop
 * at the same ends.
 */
#include "menus/HelpScene.h"

#include <algorithm>

#include "app/GameApp.h"
#include "effects/ParticleBlackHole.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Touch.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/ParticleBatch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "menus/MenuParts.h"

namespace {

const char* const kMoveTickKey = "moveTick";

// x is an offset from the window's centre and y a height in the content layer. Negative y lies
// below the frame's bottom edge and comes into view as the layer is moved up.
struct PageText {
    const char* text;
    int font;
    float size, boxHeight, x, y;
};

// Placed like PageText. The tint is the sprite's colour, which lets one image file serve for
// several differently coloured items.
struct PagePicture {
    const char* file;
    float x, y, scale;
    eng::Color3B tint;
};

const eng::Color3B kWhite(255, 255, 255);

// The desktop's keys and pad buttons, at the end of the page.
// clang-format off
const PageText kDesktopTexts[] = {
    {"KEYS AND BUTTONS", 0, 40, 60, 0, -660},
    {"Arrows, WASD, stick, d-pad: steer", 1, 30, 50, 0, -730},
    {"Shift: steer slowly", 1, 30, 50, 0, -780},
    {"Space, X, pad A: bomb", 1, 30, 50, 0, -830},
    {"P, Escape, pad Start: pause", 1, 30, 50, 0, -880},
    {"Escape, pad B: back", 1, 30, 50, 0, -930},
    {"Enter, pad A: press the lit button", 1, 30, 50, 0, -980},
    {"F11, Alt+Enter: fullscreen", 1, 30, 50, 0, -1030},
    {"F12: screenshot", 1, 30, 50, 0, -1080},
};
// clang-format on
// Page height with the desktop's lines.
constexpr int kDesktopScrollLimit = 2240;

// clang-format off
const PageText kTexts[] = {
    {"CONTROL", 0, 40, 60, 0, 860},
    {"Touch the fighter on screen with your finger to control it", 1, 36, 100, 0, 780},
    {"DROP ITEMS", 0, 40, 60, 0, 490},
    {"Score :  250", 1, 36, 100, 0, 400},
    {"Score :  700", 1, 36, 100, 0, 350},
    {"Score :  1000", 1, 36, 100, 0, 300},
    {"Wingman :", 1, 36, 100, 0, 220},
    {"Orbiter :", 1, 36, 100, 0, 0},
    {"Drone :", 1, 36, 100, 0, -220},
    {"Recover 50% health", 1, 36, 100, 0, -440},
    {"Extra life +1", 1, 36, 100, 0, -500},
    {"Extra bomb +1", 1, 36, 100, 0, -560},
};
// clang-format on

// clang-format off
const PagePicture kPictures[] = {
    {"Images/touch.png", 0, 680, 1, kWhite},
    {"Images/dropitem1.png", -140, 434, 1, eng::Color3B(255, 0, 0)},
    {"Images/dropitem1.png", -140, 384, 1, eng::Color3B(255, 255, 128)},
    {"Images/dropitem1.png", -140, 334, 1, eng::Color3B(128, 128, 255)},
    {"Images/wingman.png", -120, 254, 1, kWhite},
    {"Images/wingmanSample.png", 0, 154, 1, kWhite},
    {"Images/orbiter.png", -120, 34, 1, kWhite},
    {"Images/orbiterSample.png", 0, -66, 1, kWhite},
    {"Images/drone.png", -120, -186, 1, kWhite},
    {"Images/droneSample.png", 0, -286, 1, kWhite},
    {"Images/hp.png", -200, -406, 1, kWhite},
    {"Images/fighter.png", -200, -466, 0.5f, kWhite},
    {"Images/buttons/bomb.png", -200, -526, 0.5f, kWhite},
};
// clang-format on

}  // namespace

eng::Scene* HelpScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    // If the layer can't be made, the scene is still returned, without the page.
    if (HelpScene* layer = create()) scene->addChild(layer);
    return scene;
}

HelpScene* HelpScene::create() {
    auto* layer = new HelpScene();
    return eng::autoreleaseIfInit(layer, layer->init());
}

void HelpScene::initPartical() {
    // The batch is created with the particle effect's own pool size as its capacity, so the two
    // stay in step if the pool changes.
    eng::ParticleBatch* batch = eng::ParticleBatch::create("Images/fire.png", ParticleBlackHole::kPoolSize);
    addChild(batch, 0);
    if (ParticleBlackHole* hole = ParticleBlackHole::create()) batch->addChild(hole, 0);
}

bool HelpScene::init() {
    if (!eng::Layer::init()) return false;
    initPartical();
    setTouchEnabled(true);
    isTouching = false;
    lastContentY = 0;
    velocity = 0;
    // The limit has to match the lowest line of the page. On a window 960 high the desktop page
    // can rise by 2240 - 960 = 1280, which brings the line at -1080 up to 200. Elsewhere it rises
    // by 740, which brings the line at -560 up to 180.
    scrollLimit = GameApp::isDesktop() ? kDesktopScrollLimit : 1700;

    const eng::Size win = menu_parts::winSize();
    // Laid out for 640 x 960 and kept against the top edge of a taller window.
    eng::ColorLayer* frame = eng::ColorLayer::create(eng::Color4B(0, 0, 0, 0));
    // In a window 1136 high the frame sits at y = 176, so the heading at 860 appears at 1036, 100
    // points below the top, just as it does at 960.
    frame->setPosition(win.width - 640, win.height - 960);
    addChild(frame);
    contentLayer = eng::ColorLayer::create(eng::Color4B(0, 0, 0, 0));
    contentLayer->setPosition(0, 0);
    frame->addChild(contentLayer);

    // The same tick serves both states: it measures speed while a finger is down and glides the
    // page while none is.
    schedule([this](float dt) { moveTick(dt); }, kMoveTickKey, kTickInterval);

    eng::Menu* back = eng::Menu::create(
        {menu_parts::makeClickButton("Images/buttons/backButton2.png", [this](eng::Ref* s) { onBack(s); })});
    back->setPositionX(win.width * 0.5f);
    anchors_.place(back, RelativeBottomLeft, eng::Vec2(0, 40), true);
    addChild(back, 1);

    // Comes after contentLayer has been created, because buildPage adds its labels and sprites to
    // it.
    buildPage();
    return true;
}

void HelpScene::buildPage() {
    const float centre = menu_parts::winSize().width * 0.5f;
    for (const PageText& t : kTexts) {
        eng::Label* label =
            menu_parts::makeLabel(t.text, t.font, t.size, eng::Size(640, t.boxHeight), eng::TextHAlignment::Center);
        // A label that could not be made is left out and the rest of the page is still built.
        // Sprites are treated the same way below.
        if (!label) continue;
        label->setPosition(centre + t.x, t.y);
        contentLayer->addChild(label);
    }
    // The extra lines are added under the same condition that chose the longer scroll limit in
    // init. The two must agree, or the lines could not be scrolled into view.
    if (GameApp::isDesktop()) {
        for (const PageText& t : kDesktopTexts) {
            eng::Label* label =
                menu_parts::makeLabel(t.text, t.font, t.size, eng::Size(640, t.boxHeight), eng::TextHAlignment::Center);
            if (!label) continue;
            label->setPosition(centre + t.x, t.y);
            contentLayer->addChild(label);
        }
    }
    for (const PagePicture& p : kPictures) {
        eng::Sprite* sprite = eng::Sprite::create(p.file);
        if (!sprite) continue;
        sprite->setPosition(centre + p.x, p.y);
        sprite->setScale(p.scale);
        sprite->setColor(p.tint);
        contentLayer->addChild(sprite);
    }
}

float HelpScene::maxOffset() const { return static_cast<float>(scrollLimit) - menu_parts::winSize().height; }

void HelpScene::scrollBy(float points) {
    velocity = 0;
    // Storing the new position here keeps a wheel or key scroll from being taken for drag speed at
    // the next tick with a finger down.
    lastContentY = limitOffset(contentLayer->getPositionY() + points);
    contentLayer->setPosition(contentLayer->getPositionX(), lastContentY);
}

// With a limit of 740, -15 becomes 0 and 800 becomes 740.
float HelpScene::limitOffset(float y) const {
    if (y <= 0) y = 0;
    return std::min(y, maxOffset());
}

void HelpScene::touchesBegan(const std::vector<eng::Touch*>&) { isTouching = true; }
void HelpScene::touchesEnded(const std::vector<eng::Touch*>&) { isTouching = false; }
// A cancelled touch must clear the flag as a normal end does, or the tick would go on measuring
// and the page would never glide.
void HelpScene::touchesCancelled(const std::vector<eng::Touch*>&) { isTouching = false; }

void HelpScene::touchesMoved(const std::vector<eng::Touch*>& touches) {
    // Only the first touch moves the page; further fingers add nothing.
    if (touches.empty() || !touches.front()) return;
    const eng::Touch* touch = touches.front();
    eng::SceneManager& scenes = eng::SceneManager::instance();
    // Both points are converted before they are subtracted, so dy is in the same coordinates as
    // the layer's y.
    const float dy =
        scenes.convertToGL(touch->getLocationInView()).y - scenes.convertToGL(touch->getPreviousLocationInView()).y;
    contentLayer->setPosition(contentLayer->getPositionX(), limitOffset(contentLayer->getPositionY() + dy));
}

void HelpScene::moveTick(float) {
    const float y = contentLayer->getPositionY();
    if (isTouching) {
        // Half the distance covered since the last tick. If the page went from 100 to 112,
        // velocity is 6, and after release the glide moves it by 5.94, then about 5.88.
        velocity = (y - lastContentY) * 0.5f;
        lastContentY = y;
        return;
    }
    // velocity is in points per tick, not per second, so a change to kTickInterval also changes
    // how fast and how long the page glides.
    velocity *= 0.99f;
    contentLayer->setPosition(contentLayer->getPositionX(), limitOffset(y + velocity));
}

// Popping returns to the scene underneath, so this page is meant to be pushed on top of another
// one.
void HelpScene::onBack(eng::Ref*) { eng::SceneManager::instance().popScene(); }
