#pragma once
// The high-score tables: the ten best scores of one difficulty at a time, with buttons to step
// through easy, normal, hard and infinity.
#include "engine/scene/Layer.h"

namespace eng {
class Label;
class Scene;
}  // namespace eng

class HighScoreScene : public eng::Layer {
public:
    static constexpr int kPages = 4;
    // Tag of the score label of row i (0 to 9).
    static constexpr int kScoreTag = 2000;

    static eng::Scene* scene();
    static HighScoreScene* create();
    bool init() override;

    void initPartical();
    // Shows the table of `page`.
    void loadScore();
    void onBack(eng::Ref* sender);
    void onPrev(eng::Ref* sender);
    void onNext(eng::Ref* sender);

    eng::Label* difficultyLabel = nullptr;
    int page = 0;
};
