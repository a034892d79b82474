/*
 * Passes each question on to the application, the scene manager or the battle roster when asked
 * and stores nothing, so a change of scale or craft shows at the next call.
 */
#include "effects/EffectsContext.h"

#include "app/DataModel.h"
#include "app/GameApp.h"
#include "battle/BattleRoster.h"
#include "engine/core/SceneManager.h"
#include "engine/scene/Node.h"

#include "player/Fighter.h"

namespace effects {

eng::Size windowSize() { return eng::SceneManager::instance().getWinSize(); }

float screenScaleRatio() {
    if (GameApp* app = GameApp::sharedGameApp()) return app->getScreenScaleRatio();
    // Before launch (tools, tests): the scene manager's own scale is the same figure.
    eng::SceneManager& scenes = eng::SceneManager::instance();
    // The larger axis wins: scales of 2 and 1.5 give 2.
    return scenes.getScaleX() > scenes.getScaleY() ? scenes.getScaleX() : scenes.getScaleY();
}

float contentScaleFactor() { return eng::SceneManager::instance().getContentScaleFactor(); }

eng::Node* currentFighter() { return BattleRoster::current().fighter(); }

}  // namespace effects
