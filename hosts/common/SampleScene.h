#pragma once
// What the hosts show until the game's menus exist: a glowing craft over a gradient sky that
// follows the finger, four drones circling it, exhaust particles and the title.
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace eng {
class ParticleSystem;
class Sprite;
class Texture;
}  // namespace eng

class SampleLayer : public eng::Layer {
public:
    static SampleLayer* create();
    bool init() override;

    void touchesBegan(const std::vector<eng::Touch*>& touches) override;
    void touchesMoved(const std::vector<eng::Touch*>& touches) override;

private:
    void moveCraftTo(const eng::Vec2& point);

    eng::Sprite* craft_ = nullptr;
    eng::ParticleSystem* exhaust_ = nullptr;
};

class SampleScene : public eng::Scene {
public:
    static SampleScene* create();
    bool init() override;
};
