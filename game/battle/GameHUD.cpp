/*
 * Builds the battle's overlay and keeps it in step with the game state. init() packs button
 * pictures and glyphs into one texture, places the parts through anchors_ and fills them from
 * DataModel; later the update methods change single parts. A pause request stops the scene
 * manager, the music and the touches below, then adds the pause overlay, whose resume callback
 * gives music and touch back.
 */
#include "battle/GameHUD.h"

#include <cstdio>

#include "app/DataModel.h"
#include "app/GameApp.h"
#include "battle/BattleScreens.h"
#include "battle/GameScene.h"
#include "battle/PauseLayer.h"
#include "engine/actions/ActionInstant.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AudioPlayer.h"
#include "engine/scene/GradientLayer.h"
#include "engine/render/PictureAtlas.h"
#include "engine/render/Texture.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "menus/PlayerNote.h"

namespace {

const eng::Color3B kTint(200, 200, 200);
const eng::Vec2 kOrigin(0, 0);

// What the counters show: "SCORE : n", "n x" and "x n".
const char* const kCountCharacters = "SCORE :0123456789x-";
// The longest count: "SCORE : -2147483648".
constexpr size_t kMaxCountChars = 20;

// The capacity is fixed here: the longest count takes 19 characters, 8 for "SCORE : " and 11 for
// the number. Text given to the label should use only kCountCharacters, the set the fonts are
// rasterized with. The result can be null, so callers test it.
eng::GlyphLabel* makeLabel(const eng::GlyphFont& font, const char* text, float boxWidth, eng::TextHAlignment align) {
    eng::GlyphLabel* label = eng::GlyphLabel::create(font, eng::Size(boxWidth, 40), align, kMaxCountChars);
    if (label) {
        label->setAnchorPoint(kOrigin);
        label->setColor(kTint);
        label->setString(text);
    }
    return label;
}

eng::Sprite* atlasSprite(eng::Texture* atlas, const eng::Rect& rect) {
    return atlas ? eng::Sprite::createWithTexture(atlas, rect) : nullptr;
}

// The format must take exactly one int. snprintf cuts the text at the buffer's size, and the
// longest count needs 20 of the 48 bytes with its terminator.
void setNumber(eng::GlyphLabel* label, const char* format, int n) {
    if (!label) return;
    char text[48];
    std::snprintf(text, sizeof text, format, n);
    label->setString(text);
}

}  // namespace

// The new display is autoreleased, so the caller has to add or retain it to keep it.
GameHUD* GameHUD::create() {
    auto* hud = new GameHUD();
    if (hud->init()) {
        hud->autorelease();
        return hud;
    }
    delete hud;
    return nullptr;
}

GameHUD::GameHUD() = default;
GameHUD::~GameHUD() = default;

bool GameHUD::init() {
    if (!eng::Layer::init()) return false;
    // Set before buildLayout(), which sizes the bar and its frame from them. The width also stands
    // for full health in setHealthPercent() and shownHealth().
    healthBarWidth_ = 200;
    healthBarHeight_ = 16;
    buildLayout();
    DataModel* model = DataModel::sharedDataModel();
    // The updates follow the layout because they skip parts that do not exist yet.
    setHealthPercent(1);
    updateLife(model->getFighterLife());
    updateBomb(model->getFighterBomb());
    updateScore(model->getTotalScore());
    PlayerNote::showIfSaveFailed(this);
    // Built behind the loading screen: what the battle shows later is made ready now.
    prepareBattleScreens();
    return true;
}

void GameHUD::buildAtlas() {
    eng::PictureAtlas packer;
    const int pause = packer.addImageFile("Images/buttons/pause.png");
    const int bomb = packer.addImageFile("Images/buttons/bomb.png");
    const int bombOff = packer.addImageFile("Images/buttons/bombDisable.png");
    // All or nothing: a negative index means a picture did not load, and then buildLayout() makes
    // both buttons from separate files.
    pictures_ = pause >= 0 && bomb >= 0 && bombOff >= 0;
    countFont_.rasterize(gameFonts[2], 26, kCountCharacters);
    bombFont_.rasterize(gameFonts[2], 30, kCountCharacters);
    // Glyphs have to be added before build() makes the texture, and placed after it, when their
    // positions in it are known.
    countFont_.addTo(packer);
    bombFont_.addTo(packer);
    atlas_ = packer.build();
    countFont_.place(packer, atlas_.get());
    bombFont_.place(packer, atlas_.get());
    // buildLayout() uses these rectangles only while pictures_ is true.
    pauseRect_ = packer.rectOf(pause);
    bombRect_ = packer.rectOf(bomb);
    bombOffRect_ = packer.rectOf(bombOff);
}

void GameHUD::buildLayout() {
    const eng::Size win = eng::SceneManager::instance().getWinSize();
    const float w = win.width, h = win.height;
    buildAtlas();
    eng::Texture* atlas = atlas_.get();

    auto onPause = [this](eng::Ref* sender) { pauseButtonTapped(sender); };
    auto onBomb = [this](eng::Ref* sender) { bombButtonTapped(sender); };
    if (pictures_ && atlas) {
        // Each state gets a sprite of its own, even though both pause sprites show the same
        // rectangle. Pause has no disabled picture, while the bomb button shows one picture for
        // both pressed and disabled.
        pauseItem_ = eng::MenuItemImage::createWithSprites(atlasSprite(atlas, pauseRect_),
                                                           atlasSprite(atlas, pauseRect_), nullptr, onPause);
        bombItem_ = eng::MenuItemImage::createWithSprites(
            atlasSprite(atlas, bombRect_), atlasSprite(atlas, bombOffRect_), atlasSprite(atlas, bombOffRect_), onBomb);
    } else {
        // A picture missing from the assets: each button as its own file does it.
        pauseItem_ = eng::MenuItemImage::create("Images/buttons/pause.png", "Images/buttons/pause.png", onPause);
        bombItem_ = eng::MenuItemImage::create("Images/buttons/bomb.png", "Images/buttons/bombDisable.png",
                                               "Images/buttons/bombDisable.png", onBomb);
    }
    pauseItem_->setAnchorPoint(kOrigin);
    // The anchor is the lower left corner, so subtracting the height puts the button's top at the
    // window's edge: a 64 point picture would sit at h - 64.
    anchors_.place(pauseItem_, RelativeTopLeft, eng::Vec2(0, h - pauseItem_->getContentSize().height));

    bombItem_->setAnchorPoint(kOrigin);
    anchors_.place(bombItem_, RelativeBottomLeft, eng::Vec2(0, 100));

    hudMenu_ = eng::Menu::create({pauseItem_, bombItem_});
    hudMenu_->setAnchorPoint(kOrigin);
    hudMenu_->setPosition(kOrigin);
    addChild(hudMenu_);

    // The starting texts here and below are replaced when init() runs the updates.
    bombLabel_ = makeLabel(bombFont_, "x 1", 300, eng::TextHAlignment::Left);
    if (bombLabel_) {
        anchors_.place(bombLabel_, RelativeBottomLeft, eng::Vec2(30, 77));
        addChild(bombLabel_);
    }
    scoreLabel_ = makeLabel(countFont_, "SCORE : 0", 300, eng::TextHAlignment::Left);
    if (scoreLabel_) {
        anchors_.place(scoreLabel_, RelativeTopLeft, eng::Vec2(16, h - 50));
        addChild(scoreLabel_);
    }
    // Right aligned in a box from w - 300 to w - 240, so a longer number grows to the left, away
    // from the health bar at w - 220.
    lifeLabel_ = makeLabel(countFont_, "1 x", 60, eng::TextHAlignment::Right);
    if (lifeLabel_) {
        anchors_.place(lifeLabel_, RelativeTopRight, eng::Vec2(w - 300, h - 50));
        addChild(lifeLabel_);
    }

    // The icon is drawn scaled: sampled from an atlas it would differ from its own picture by
    // a shade at a few pixels, so it keeps its texture (one call of its own).
    if (eng::Sprite* icon = eng::Sprite::create("Images/fighter.png")) {
        icon->setScale(0.45f);
        icon->setAnchorPoint(kOrigin);
        icon->setColor(kTint);
        anchors_.place(icon, RelativeTopRight, eng::Vec2(w - 330, h - 44));
        addChild(icon);
    }

    const eng::Size bar(static_cast<float>(healthBarWidth_), static_cast<float>(healthBarHeight_));
    // The grey frame has the size of a full bar and shows wherever health is missing. Only the
    // frame is anchored; the coloured bar is its child at the origin and moves with it. It ends 20
    // points from the right edge, since w - 220 plus 200 is w - 20.
    eng::GradientLayer* frame =
        eng::GradientLayer::create(eng::Color4B(100, 100, 100, 255), eng::Color4B(180, 180, 180, 255), eng::Vec2(0, 1));
    frame->setAnchorPoint(kOrigin);
    frame->setContentSize(bar);
    anchors_.place(frame, RelativeTopRight, eng::Vec2(w - 220, h - bar.height - 18));
    healthBar_ =
        eng::GradientLayer::create(eng::Color4B(0, 100, 0, 255), eng::Color4B(0, 255, 0, 255), eng::Vec2(0, 1));
    healthBar_->setAnchorPoint(kOrigin);
    healthBar_->setContentSize(bar);
    healthBar_->setPosition(kOrigin);
    frame->addChild(healthBar_);
    addChild(frame);
}

void GameHUD::layoutForVisibleArea() {
    anchors_.apply();
    eng::Layer::layoutForVisibleArea();
}

void GameHUD::updateLife(int n) { setNumber(lifeLabel_, "%d x", n); }

void GameHUD::updateBomb(int n) {
    setNumber(bombLabel_, "x %d", n);
    if (bombItem_) bombItem_->setEnabled(n > 0);
}

void GameHUD::updateScore(int n) { setNumber(scoreLabel_, "SCORE : %d", n); }

void GameHUD::setHealthPercent(float f) {
    if (!(f >= 0)) f = 0;  // negatives (and NaN) show an empty bar
    if (f > 1) f = 1;
    if (!healthBar_) return;
    // Exact limits fall in the higher band: 0.6f is slightly above 0.6 as a double and shows
    // green, and 0.3f likewise shows amber.
    const double level = f;
    if (level >= 0.6) {
        healthBar_->setStartColor(eng::Color3B(0, 100, 0));
        healthBar_->setEndColor(eng::Color3B(0, 255, 0));
    } else if (level >= 0.3) {
        healthBar_->setStartColor(eng::Color3B(138, 90, 0));
        healthBar_->setEndColor(eng::Color3B(230, 180, 0));
    } else {
        healthBar_->setStartColor(eng::Color3B(100, 0, 0));
        healthBar_->setEndColor(eng::Color3B(255, 0, 0));
    }
    // The left end stays put and the right end moves: 0.45 gives a bar 90 points wide.
    healthBar_->setContentSize(eng::Size(healthBarWidth_ * f, static_cast<float>(healthBarHeight_)));
}

void GameHUD::disableButtons(bool disable) {
    if (bombItem_) bombItem_->setEnabled(!disable);
    if (pauseItem_) pauseItem_->setEnabled(!disable);
}

// The null sender is what keeps the click sound out, as pauseButtonTapped() plays it only for the
// pause button.
void GameHUD::schedulePause() {
    runAction(eng::CallFunc::create([this]() { pauseButtonTapped(nullptr); }));
}

void GameHUD::pauseButtonTapped(eng::Ref* sender) {
    // Game over and mission complete stay alone on top: no pause menu over them.
    if (GameScene* layer = DataModel::sharedDataModel()->getGameLayer())
        if (layer->battleEnd() != GameScene::BattleEnd::None) return;
    // Comes before the overlay test, so a repeated request still stops a scene manager that was
    // resumed meanwhile. The tag lookup then prevents a second overlay.
    eng::SceneManager::instance().pause();
    if (getChildByTag(kPauseOverlayTag)) return;
    if (sender && sender == pauseItem_) eng::AudioPlayer::instance().playEffect("Sounds/buttonClick.wav");
    eng::AudioPlayer::instance().pauseBackgroundMusic();
    // The battle layer and the buttons both stop taking touches while the overlay is up;
    // pauseLayerResume() has to turn on again whatever is turned off here.
    if (GameScene* layer = DataModel::sharedDataModel()->getGameLayer()) layer->setTouchEnabled(false);
    if (hudMenu_) hudMenu_->setTouchEnabled(false);
    if (PauseLayer* overlay = PauseLayer::createWithDelegate(this, &GameHUD::pauseLayerResume))
        addChild(overlay, kPauseOverlayZ, kPauseOverlayTag);
}

// Undoes the music and touch changes of pauseButtonTapped(). It does not resume the scene manager
// itself.
void GameHUD::pauseLayerResume(eng::Ref*) {
    eng::AudioPlayer::instance().resumeBackgroundMusic();
    if (GameScene* layer = DataModel::sharedDataModel()->getGameLayer()) layer->setTouchEnabled(true);
    if (hudMenu_) hudMenu_->setTouchEnabled(true);
}

void GameHUD::bombButtonTapped(eng::Ref*) {
    DataModel* model = DataModel::sharedDataModel();
    // Tested here as well as through the button's enabled state, so a direct call cannot take the
    // count below zero.
    if (model->getFighterBomb() <= 0) return;
    model->setFighterBomb(model->getFighterBomb() - 1);
    if (GameScene* layer = model->getGameLayer()) layer->bombTrigger();
}

// Switches the menu as a whole, while updateBomb() and disableButtons() switch the single items.
void GameHUD::setButtonsEnabled(bool enabled) {
    if (hudMenu_) hudMenu_->setEnabled(enabled);
}

// Read back from the drawn width, so 90 of 200 points gives 0.45. The width test avoids dividing
// by zero before init() has set it.
float GameHUD::shownHealth() const {
    if (!healthBar_ || healthBarWidth_ <= 0) return 0;
    return healthBar_->getContentSize().width / static_cast<float>(healthBarWidth_);
}
