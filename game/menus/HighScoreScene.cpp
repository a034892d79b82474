/*
 * Builds the high-score screen and fills it from the key-value store. init lays out what does not
 * depend on the page (title, buttons, rank numbers) and ends with loadScore, which sets the
 * difficulty heading and rebuilds the ten score labels. The arrow handlers change `page`, wrapping
 * at both ends, and call loadScore again, so `page` decides which table is shown. The screen has
 * to be pushed on top of another one, since onBack pops it.
 */
#include "menus/HighScoreScene.h"

#include <cstdio>

#include "app/GameApp.h"
#include "effects/ParticleBlackHole.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/ParticleBatch.h"
#include "engine/scene/Scene.h"
#include "menus/MenuParts.h"

namespace {

struct Page {
    const char* title;
    const char* keyBase;
};

// The index is the value of `page`, so this order is also the order of the arrows. The table needs
// kPages entries: with fewer, the rest would hold null pointers for loadScore to use.
const Page kPageList[HighScoreScene::kPages] = {
    {"Easy", "easyHighScores"},
    {"Normal", "normalHighScores"},
    {"Hard", "hardHighScores"},
    {"Infinity", "infinityHighScores"},
};

const eng::Size kRowBox(200, 50);

// Rows 66 points apart, the first 280 above the window's middle.
float rowY(int i) { return 280.0f - 66.0f * i + menu_parts::winSize().height * 0.5f; }

}  // namespace

eng::Scene* HighScoreScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (HighScoreScene* layer = create()) scene->addChild(layer);
    return scene;
}

HighScoreScene* HighScoreScene::create() {
    auto* layer = new HighScoreScene();
    return eng::autoreleaseIfInit(layer, layer->init());
}

void HighScoreScene::initPartical() {
    // The batch is created with the hole's pool size, and the hole becomes a child of the batch,
    // not of the layer.
    eng::ParticleBatch* batch = eng::ParticleBatch::create("Images/fire.png", ParticleBlackHole::kPoolSize);
    addChild(batch, 0);
    if (ParticleBlackHole* hole = ParticleBlackHole::create()) batch->addChild(hole, 0);
}

bool HighScoreScene::init() {
    if (!eng::Layer::init()) return false;
    initPartical();
    const eng::Size win = menu_parts::winSize();
    using menu_parts::pointRelative;

    if (eng::Label* title = menu_parts::makeLabel("HIGH SCORES", 0, 48)) {
        title->setPosition(win.width * 0.5f, pointRelative(RelativeTopLeft, eng::Vec2(0, win.height - 40)).y);
        addChild(title);
    }
    // The text is only a start value: loadScore, at the end of init, sets the title of page 0.
    difficultyLabel = menu_parts::makeLabel("Easy", 0, 48);
    if (difficultyLabel) {
        difficultyLabel->setPosition(win.width * 0.5f,
                                     pointRelative(RelativeTopLeft, eng::Vec2(0, win.height - 100)).y);
        addChild(difficultyLabel);
    }

    using menu_parts::makeClickButton;
    eng::Menu* menu = eng::Menu::create({
        makeClickButton("Images/buttons/prevButton.png", [this](eng::Ref* s) { onPrev(s); }),
        makeClickButton("Images/buttons/backButton2.png", [this](eng::Ref* s) { onBack(s); }),
        makeClickButton("Images/buttons/nextButton.png", [this](eng::Ref* s) { onNext(s); }),
    });
    menu->alignItemsHorizontally();
    menu->setPosition(win.width * 0.5f, pointRelative(RelativeBottomLeft, eng::Vec2(0, 40)).y);
    addChild(menu, 1);

    const eng::Vec2 p = pointRelative(RelativeBottomLeft, eng::Vec2(200, 40));
    // Rank numbers are the same on every page, so they are made once here. In a window 960 high,
    // rowY puts the first row at 760 and the tenth at 166.
    for (int i = 0; i < 10; ++i) {
        char text[8];
        std::snprintf(text, sizeof text, "%d", i + 1);
        if (eng::Label* rank = menu_parts::makeLabel(text, 2, 36, kRowBox, eng::TextHAlignment::Left)) {
            rank->setPosition(p.x, rowY(i));
            addChild(rank);
        }
    }
    page = 0;
    loadScore();
    return true;
}

void HighScoreScene::loadScore() {
    // `page` is public; a value outside the table falls back to the first page before it is used
    // as an index.
    if (page < 0 || page >= kPages) page = 0;
    const Page& shown = kPageList[page];
    if (difficultyLabel) difficultyLabel->setString(shown.title);
    const eng::Vec2 q = menu_parts::pointRelative(RelativeBottomRight, eng::Vec2(200, 40));
    const float w = menu_parts::winSize().width;
    const eng::KeyValueStore& store = eng::KeyValueStore::instance();
    for (int i = 0; i < 10; ++i) {
        // Takes away the previous page's score; otherwise the new label would be added on top of
        // the old one. The first call finds nothing to remove.
        removeChildByTag(kScoreTag + i, true);
        char key[64], text[16];
        // Stored keys count from 1: row 0 of page 0 reads "easyHighScores1". A key with no value
        // shows as 0.
        std::snprintf(key, sizeof key, "%s%d", shown.keyBase, i + 1);
        std::snprintf(text, sizeof text, "%d", store.getIntegerForKey(key, 0));
        if (eng::Label* score = menu_parts::makeLabel(text, 2, 36, kRowBox, eng::TextHAlignment::Right)) {
            // With a plain point from pointRelative, q.x is 200 and the scores stand at w - 200,
            // mirroring the ranks at 200.
            score->setPosition(w - q.x, rowY(i));
            addChild(score, 0, kScoreTag + i);
        }
    }
}

void HighScoreScene::onBack(eng::Ref*) { eng::SceneManager::instance().popScene(); }

void HighScoreScene::onPrev(eng::Ref*) {
    // The wrap is tested by hand because -1 % 4 is -1 in C++, not 3.
    page = page - 1 < 0 ? kPages - 1 : page - 1;
    loadScore();
}

void HighScoreScene::onNext(eng::Ref*) {
    page = (page + 1) % kPages;
    loadScore();
}
