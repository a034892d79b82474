#pragma once
// The overlay at the end of a mission: "MISSION COMPLETE" with quit and next, or, after the
// last mission of a campaign, "CONGRATULATIONS!" offering the next difficulty.
#include <string>

#include "engine/scene/ColorLayer.h"

namespace eng {
class Label;
class Menu;
}  // namespace eng

class MissionCompleteLayer : public eng::ColorLayer {
public:
    // z-order at which the battle layer adds the end-of-mission overlays.
    static constexpr int kZOrder = 20;
    // Played after a campaign's last mission; that battle reads it at its start.
    static constexpr const char* kCampaignMusic = "Sounds/complete.mp3";

    static MissionCompleteLayer* allMissionCompleted(bool allCompleted);
    bool initAllMissionCompleted(bool allCompleted);
    // The difficulty offered after `difficulty` is completed ("" after the endless mode).
    static std::string nextDifficulty(const std::string& difficulty);

    void onQuit(eng::Ref* sender);
    void onNext(eng::Ref* sender);
    void onDone(eng::Ref* sender);
    void onNextMode(eng::Ref* sender);
    void confirmLayerButtonPress(eng::Ref* sender);

    eng::Label* getTitleLabel() const { return titleLabel_; }
    eng::Menu* getMenu() const { return menu_; }

protected:
    // The dim ground, the panel and the heading shared with the game-over overlay.
    bool initOverlay(const char* title);

    eng::Label* titleLabel_ = nullptr;
    eng::Menu* menu_ = nullptr;
};
