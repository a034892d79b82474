/*
 * Builds a window-sized node whose size is read once, in init, from SceneManager's current window
 * size.
 */
#include "engine/scene/Scene.h"

#include "engine/core/SceneManager.h"

namespace eng {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

Scene::Scene() {
    ignoreAnchor_ = true;
    anchorPoint_ = Vec2(0.5f, 0.5f);
}

bool Scene::init() {
    setContentSize(SceneManager::instance().getWinSize());
    return true;
}

}  // namespace eng
