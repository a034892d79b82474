#pragma once
// The display over the battle: score, lives, bombs, the craft's health bar, and the pause and
// bomb buttons.
#include "app/EdgeAnchors.h"
#include "engine/base/Ref.h"
#include "engine/scene/GlyphLabel.h"
#include "engine/scene/Layer.h"

namespace eng {
class GradientLayer;
class Menu;
class MenuItemImage;
}  // namespace eng

class GameHUD : public eng::Layer {
public:
    // Tag and z-order of the pause overlay while it is up.
    static constexpr int kPauseOverlayTag = 999;
    static constexpr int kPauseOverlayZ = 20;

    static GameHUD* create();
    GameHUD();
    ~GameHUD() override;
    // Builds the display and shows the game state's live lives, bombs and score.
    bool init() override;

    // Buttons, labels and the bar follow the visible corners when the window changes shape.
    void layoutForVisibleArea() override;

    void updateLife(int n);
    // Also enables the bomb button only while bombs are left.
    void updateBomb(int n);
    void updateScore(int n);
    // Health as a fraction of full (clamped to 0..1): bar width and colour, green, amber, red.
    void setHealthPercent(float f);
    // Mission over: both buttons off, labels and bar untouched.
    void disableButtons(bool disable);
    // Pauses at the next frame, silently (the game came back from the background).
    void schedulePause();
    // Pauses the battle and opens the pause overlay; a second request only pauses again.
    void pauseButtonTapped(eng::Ref* sender);
    // The pause overlay's resume: music and touch back on.
    void pauseLayerResume(eng::Ref* sender);
    // Spends one bomb if any is left.
    void bombButtonTapped(eng::Ref* sender);

    // Turns the buttons' touch handling on or off (the end of a battle turns it off for good).
    void setButtonsEnabled(bool enabled);
    // Health as the bar shows it, 0 to 1 (0 before the display is built).
    float shownHealth() const;

    // The display's parts, null until it is built.
    eng::MenuItemImage* pauseItem() const { return pauseItem_; }
    eng::MenuItemImage* bombItem() const { return bombItem_; }
    // Drawn from the display's atlas: a change of count renders and allocates nothing.
    eng::GlyphLabel* lifeLabel() const { return lifeLabel_; }
    eng::GlyphLabel* scoreLabel() const { return scoreLabel_; }
    eng::GlyphLabel* bombLabel() const { return bombLabel_; }
    eng::GradientLayer* healthBar() const { return healthBar_; }
    eng::Menu* menu() const { return hudMenu_; }

private:
    void buildLayout();
    // One texture for the buttons and the counters' glyphs, so they draw in one call.
    void buildAtlas();
    EdgeAnchors anchors_;
    eng::GlyphFont countFont_;  // score and lives
    eng::GlyphFont bombFont_;   // the bomb count
    eng::RefPtr<eng::Texture> atlas_;
    eng::Rect pauseRect_, bombRect_, bombOffRect_;
    bool pictures_ = false;

    eng::MenuItemImage* pauseItem_ = nullptr;
    eng::MenuItemImage* bombItem_ = nullptr;
    eng::GlyphLabel* lifeLabel_ = nullptr;
    eng::GlyphLabel* scoreLabel_ = nullptr;
    eng::GlyphLabel* bombLabel_ = nullptr;
    eng::GradientLayer* healthBar_ = nullptr;
    eng::Menu* hudMenu_ = nullptr;
    int healthBarWidth_ = 0;   // 200 once built
    int healthBarHeight_ = 0;  // 16 once built
};
