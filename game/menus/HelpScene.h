#pragma once
// The help page: control, pickups and add-ons explained on one long page that the player drags
// up and down; it glides on after the finger lifts, losing 1 % of its speed every 0.02 s.
#include "app/EdgeAnchors.h"
#include "engine/scene/Layer.h"

namespace eng {
class ColorLayer;
class Scene;
}  // namespace eng

class HelpScene : public eng::Layer {
public:
    // Seconds between two steps of the glide.
    static constexpr float kTickInterval = 0.02f;

    static eng::Scene* scene();
    static HelpScene* create();
    bool init() override;

    // The whirling particle disc behind the page.
    void initPartical();
    // One step of the glide (or, while a finger is down, of measuring the drag's speed).
    void moveTick(float dt);
    void onBack(eng::Ref* sender);

    void touchesBegan(const std::vector<eng::Touch*>& touches) override;
    void touchesMoved(const std::vector<eng::Touch*>& touches) override;
    void touchesEnded(const std::vector<eng::Touch*>& touches) override;
    void touchesCancelled(const std::vector<eng::Touch*>& touches) override;

    // Highest offset of the page: scrollLimit - window height.
    float maxOffset() const;
    // Moves the page by `points` (> 0 on towards its end), within its ends, stopping any glide:
    // the mouse wheel and the arrow keys scroll it.
    void scrollBy(float points);

    eng::ColorLayer* contentLayer = nullptr;
    bool isTouching = false;
    float lastContentY = 0;
    float velocity = 0;
    int scrollLimit = 1700;

    // BACK follows the bottom edge when the window changes shape.
    void layoutForVisibleArea() override {
        anchors_.apply();
        eng::Layer::layoutForVisibleArea();
    }

private:
    EdgeAnchors anchors_;
    // y kept between 0 and maxOffset().
    float limitOffset(float y) const;
    void buildPage();
};
