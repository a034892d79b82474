#pragma once
// Scene change through black: the outgoing scene darkens over the first half of the duration,
// the incoming one brightens from black over the second. Touches are blocked while it runs.
// Use it in place of the incoming scene: replaceScene(FadeTransition::create(0.5f, next)).
#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

namespace eng {

class FadeTransition : public Scene {
public:
    // Null when `scene` is null or is the running scene.
    static FadeTransition* create(float duration, Scene* scene, const Color3B& color = Color3B(0, 0, 0));
    FadeTransition();
    ~FadeTransition() override;
    bool initWithDuration(float duration, Scene* scene, const Color3B& color);

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    void update(float dt) override;

    Scene* getInScene() const { return inScene_.get(); }
    Scene* getOutScene() const { return outScene_.get(); }
    float getDuration() const { return duration_; }
    // 0 to 1 through the fade.
    float getProgress() const;
    // Opacity of the black cover now (0 clear, 255 black).
    uint8_t getCoverOpacity() const;

private:
    void finish();

    RefPtr<Scene> inScene_;
    RefPtr<Scene> outScene_;
    Color3B color_;
    float duration_ = 0;
    double elapsed_ = 0;
    bool finished_ = false;
    bool cleanupOutScene_ = false;
};

}  // namespace eng
