#pragma once
// Root of what is on screen: a node the size of the window, anchored at its centre with the
// anchor ignored, so children are placed in window design points.
#include "engine/scene/Node.h"

namespace eng {

class Scene : public Node {
public:
    static Scene* create();
    Scene();
    bool init() override;
};

}  // namespace eng
