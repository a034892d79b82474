#include "effects/EffectsContext.h"

#include "app/DataModel.h"
#include "app/GameApp.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/Node.h"

// The craft's class arrives with the player code; until then no battle has a craft.
#if __has_include("player/Fighter.h")
#include "player/Fighter.h"
#define ZV_EFFECTS_HAVE_FIGHTER 1
#endif

namespace effects {

eng::Size windowSize() { return eng::SceneManager::instance().getWinSize(); }

float screenScaleRatio() {
    if (GameApp* app = GameApp::sharedGameApp()) return app->getScreenScaleRatio();
    // Before launch (tools, tests): the scene manager's own scale is the same figure.
    eng::SceneManager& scenes = eng::SceneManager::instance();
    return scenes.getScaleX() > scenes.getScaleY() ? scenes.getScaleX() : scenes.getScaleY();
}

float contentScaleFactor() { return eng::SceneManager::instance().getContentScaleFactor(); }

eng::Node* currentFighter() {
#ifdef ZV_EFFECTS_HAVE_FIGHTER
    return DataModel::sharedDataModel()->getFighter();
#else
    return nullptr;
#endif
}

}  // namespace effects
