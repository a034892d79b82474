// The battle layer's set-up, its frame, the floor and the music fade.
#include "battle/GameScene.h"
#include "events/BattleLog.h"

#include <cmath>
#include <cstdio>

#include "app/DataModel.h"
#include "battle/BattleWarmUp.h"
#include "battle/MissionCompleteLayer.h"
#include "battle/MissionLook.h"
#include "effects/ClipSpriteBatchNode.h"
#include "effects/ParticleStars.h"
#include "effects/ParticleStars2.h"
#include "effects/RippleLayer.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Touch.h"
#include "engine/platform/AudioPlayer.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/MotionStreak.h"
#include "engine/scene/ParticleBatch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"

#include "battle/GameHUD.h"
#include "player/Fighter.h"
#include "player/Fighter1.h"

namespace {

constexpr long kCensusFrames = 60;

const char* const kBattleEffects[] = {
    "Sounds/hp.wav",       "Sounds/life.wav",      "Sounds/item.wav",        "Sounds/laser.wav",
    "Sounds/bomb.wav",     "Sounds/missile.wav",   "Sounds/bulletGroup.wav", "Sounds/weapon.wav",
    "Sounds/enemyHit.wav", "Sounds/enemyExpo.wav", "Sounds/fighterExpo.wav", "Sounds/complete.wav",
};

const char* const kMusicFadeKey = "musicFade";
const char* const kTickKey = "tick";

// Particle systems alive at once in the busiest battles: sparks and smoke of every hit and
// kill in the fire batch, the bomb's and explosions' streaks in the line batch.
constexpr size_t kFireSystems = 128;
constexpr size_t kLineSystems = 48;
// Ripples alive at once on a floor tile: a kill's ripple lasts its lifespan, kills come in bursts.
constexpr size_t kRipplesPerTile = 24;
// Children of the battle layer at once at the busiest (pickups, add-ons, enemies off a batch).
constexpr size_t kLayerChildren = 512;

constexpr int kCraftZ = 10;
constexpr float kCraftStartY = 200;

bool isEndlessMode() { return DataModel::sharedDataModel()->getGameDifficulty() == "infinity"; }

}  // namespace

bool GameScene::missionLook(int mission, eng::Color3B& color, const char*& tileImage) {
    MissionLook look;
    if (!findMissionLook(DataModel::sharedDataModel()->getGameDifficulty(), mission, look)) return false;
    color = look.tint;
    tileImage = look.tile;
    return true;
}

eng::Scene* GameScene::sceneWithMission(int mission) {
    DataModel* model = DataModel::sharedDataModel();
    model->clearData();
    model->gameMission = mission;
    GameScene* layer = createWithMission(mission);
    if (!layer) return nullptr;
    if (!layer->script_.hasEntries()) {
        // Its files are missing or damaged (already named on stderr): an empty battle would
        // end at once, so none is started.
        std::fprintf(stderr, "zorvanth: mission %d of %s has no level script; the battle is not started\n", mission,
                     model->getGameDifficulty().c_str());
        model->clearData();
        return nullptr;
    }
    layer->roster_.setLayer(layer);
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(layer, 1);
    if (GameHUD* hud = GameHUD::create()) {
        layer->roster_.setHud(hud);
        scene->addChild(hud, 2);
    }
    return scene;
}

GameScene* GameScene::createWithMission(int mission) {
    GameScene* layer = new GameScene();
    if (layer->initGameSceneWithMission(mission)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

GameScene::GameScene() = default;

GameScene::~GameScene() {
    // A battle still active takes its objects and the process's pools with it; one that a
    // newer battle replaced was emptied when that one was built.
    if (roster_.isActive()) roster_.clear();
    if (world_) {
        drag_.release(world_);
        if (craftBody_) world_->DestroyBody(craftBody_);
        if (borderBody_) world_->DestroyBody(borderBody_);
        delete world_;
    }
    craftBody_ = nullptr;
    borderBody_ = nullptr;
    world_ = nullptr;
}

bool GameScene::initGameSceneWithMission(int mission) {
    eng::Color3B color;
    const char* tileImage = nullptr;
    if (!missionLook(mission, color, tileImage)) return false;
    // The layer itself stays invisible; its colour tints the floor.
    if (!initWithColor(eng::Color4B(color.r, color.g, color.b, 0))) return false;
    setTouchEnabled(true);
    BattleLog::instance().beginBattle();
    BattleLog::instance().note("battle", "difficulty=%s mission=%d",
                               DataModel::sharedDataModel()->getGameDifficulty().c_str(), mission);

    loadGameSettings();
    createFloor(tileImage);
    createBattleNodes();
    warmUpBattlePools();
    // The grid sorts the craft's shots each pass: room for as many as their list holds.
    const eng::Size win = eng::SceneManager::instance().getWinSize();
    shotGrid.reserve(roster_.shots().capacity(), win.width, win.height);
    prepareEnemiesOfScript(script_.levelPaths(), enemyBulletSpeed_);
    createPhysics();
    startMissionSound();
    if (isEndlessMode()) script_.keepForEndless();
    else unlockMission();
    scrollToCheckPointPosition();
    schedule([this](float dt) { tick(dt); }, kTickKey);
    return true;
}

void GameScene::createFloor(const char* tileImage) {
    RippleLayer* tiles[3] = {};
    for (RippleLayer*& tile : tiles) {
        tile = RippleLayer::rippleLayerWithFile(tileImage);
        if (!tile) return;  // no floor without its picture; the battle still runs
    }
    for (RippleLayer* tile : tiles) {
        tile->setBlendFunc(eng::blend::additive());
        tile->setColor(getColor());
        tile->setAnchorPoint(eng::Vec2(0, 0));
        tile->reserveRipples(kRipplesPerTile);
        addChild(tile, -2);
    }
    // The first tile covers the screen; the other two wait above it, hidden until they scroll in.
    tiles[0]->setPosition(0, 0);
    tiles[0]->setVisible(true);
    tiles[1]->setPosition(0, tiles[0]->getContentSize().height);
    tiles[1]->setVisible(false);
    tiles[2]->setPosition(0, 2 * tiles[1]->getContentSize().height);
    tiles[2]->setVisible(false);
    floorTiles_ = {tiles[0], tiles[1], tiles[2]};
}

void GameScene::createShipTrail() {
    if (spareTrail_) {
        // As a new one: no point yet, at the layer's origin until the craft's first move.
        shipTrail_ = spareTrail_.get();
        shipTrail_->reset();
        shipTrail_->setPosition(eng::Vec2());
        addChild(shipTrail_, 0);
        spareTrail_ = nullptr;
        return;
    }
    shipTrail_ = eng::MotionStreak::create(0.25f, 5, 64, eng::Color3B(255, 255, 255), "Images/shipTrail.png");
    if (shipTrail_) addChild(shipTrail_, 0);
}

void GameScene::createBattleNodes() {
    const eng::Size win = eng::SceneManager::instance().getWinSize();

    if (eng::ParticleBatch* stars = eng::ParticleBatch::create("Images/fire.png", 130)) {
        addChild(stars, 0);
        if (ParticleStars* s = ParticleStars::create(0.8f)) stars->addChild(s);
        if (ParticleStars2* s = ParticleStars2::create(0.8f)) stars->addChild(s);
    }
    createShipTrail();

    if (Fighter1* craft = Fighter1::create()) {
        roster_.setFighter(craft);
        craft->setPosition(win.width * 0.5f, kCraftStartY);
        addChild(craft, kCraftZ);
    }

    if (eng::ParticleBatch* lines = eng::ParticleBatch::create("Images/line.png", 2000)) {
        lines->reserveSystems(kLineSystems);
        roster_.setLineBatch(lines);
        addChild(lines, 0);
    }
    if (eng::ParticleBatch* fire = eng::ParticleBatch::create("Images/fire.png", 600)) {
        fire->reserveSystems(kFireSystems);
        roster_.setFireBatch(fire);
        addChild(fire, 4);
    }
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile("SpriteSheet/enemySprite.plist");
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile("SpriteSheet/laserSprite.plist");
    laserBatch_ = ClipSpriteBatchNode::create("SpriteSheet/laserSprite.png");
    if (laserBatch_) {
        laserBatch_->reserveChildren(Fighter1::kAddOnsAtOnce);
        addChild(laserBatch_, 3);
    }
    // The layer holds the craft's add-ons, trails, pickups and unbatched enemies.
    reserveChildren(kLayerChildren);
}

void GameScene::setPolygonInOrder(b2PolygonShape& shape, const b2Vec2* vertices, int count) {
    if (count < 3 || count > b2_maxPolygonVertices) return;
    shape.m_count = count;
    for (int i = 0; i < count; ++i) shape.m_vertices[i] = vertices[i];
    for (int i = 0; i < count; ++i) {
        b2Vec2 edge = vertices[(i + 1) % count] - vertices[i];
        b2Vec2 normal = b2Cross(edge, 1.0f);
        normal.Normalize();
        shape.m_normals[i] = normal;
    }
    // Area-weighted centroid of the fan from the first vertex.
    b2Vec2 centroid(0, 0);
    float area = 0;
    for (int i = 1; i + 1 < count; ++i) {
        const b2Vec2 e1 = vertices[i] - vertices[0], e2 = vertices[i + 1] - vertices[0];
        const float a = 0.5f * b2Cross(e1, e2);
        area += a;
        centroid += a * (1.0f / 3.0f) * (vertices[0] + vertices[i] + vertices[i + 1]);
    }
    shape.m_centroid = area != 0 ? (1.0f / area) * centroid : vertices[0];
    shape.m_radius = b2_polygonRadius;
}

void GameScene::createPhysics() {
    const eng::Size win = eng::SceneManager::instance().getWinSize();
    world_ = new b2World(b2Vec2(0, 0));
    world_->SetAllowSleeping(true);
    world_->SetContinuousPhysics(true);

    // The screen border keeps the bodies of the craft, pickups and helpers on the screen.
    b2BodyDef borderDef;
    borderBody_ = world_->CreateBody(&borderDef);
    const float w = win.width / kPointsPerMetre, h = win.height / kPointsPerMetre;
    const b2Vec2 edges[4][2] = {{{0, 0}, {w, 0}}, {{0, h}, {w, h}}, {{0, h}, {0, 0}}, {{w, h}, {w, 0}}};
    for (const auto& e : edges) {
        b2EdgeShape edge;
        edge.SetTwoSided(e[0], e[1]);
        borderBody_->CreateFixture(&edge, 0);
    }

    if (Fighter* craft = roster_.fighter()) createCraftBody(*craft);
}

void GameScene::createCraftBody(Fighter& craft) {
    if (!world_) return;
    b2BodyDef craftDef;
    craftDef.type = b2_dynamicBody;
    craftDef.position.Set(craft.getPositionX() * kMetresPerPoint, craft.getPositionY() * kMetresPerPoint);
    craftDef.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<eng::Node*>(&craft));
    craftDef.fixedRotation = true;
    craftBody_ = world_->CreateBody(&craftDef);
    // Nose, left wing tip, notch, tail, notch, right wing tip.
    const b2Vec2 outline[6] = {{0, 0.5625f},   {-0.5625f, -0.5625f}, {-0.15625f, -0.25f},
                               {0, -0.40625f}, {0.15625f, -0.25f},   {0.5625f, -0.5625f}};
    b2PolygonShape shape;
    setPolygonInOrder(shape, outline, 6);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.friction = 1.0f;
    fixture.restitution = 0;
    fixture.density = 10000;
    fixture.filter.categoryBits = 1;
    fixture.filter.maskBits = 0xFFFF;
    fixture.filter.groupIndex = 0;
    craftBody_->CreateFixture(&fixture);
}

void GameScene::startMissionSound() {
    eng::AudioPlayer& audio = eng::AudioPlayer::instance();
    for (const char* effect : kBattleEffects) audio.preloadEffect(effect);
    if (isEndlessMode()) {
        audio.playBackgroundMusic("Sounds/infinity.mp3", true);
    } else {
        const int mission = DataModel::sharedDataModel()->gameMission;
        char music[32];
        std::snprintf(music, sizeof music, "Sounds/game%d.mp3", mission);
        audio.playBackgroundMusic(music, true);
        // The last mission closes with the campaign's own music: read with the mission, not at its end.
        if (mission == 6) audio.preloadBackgroundMusic(MissionCompleteLayer::kCampaignMusic);
    }
}

void GameScene::unlockMission() {
    const DataModel* model = DataModel::sharedDataModel();
    if (model->demoBattle) return;  // a demo opens nothing
    eng::KeyValueStore& store = eng::KeyValueStore::instance();
    const std::string key = DataModel::continueKey(model->getGameDifficulty());
    // Never lowered: replaying an early mission keeps the later ones open.
    if (store.getIntegerForKey(key, 0) < model->gameMission) {
        store.setIntegerForKey(key, model->gameMission);
        store.flush();
    }
}

void GameScene::tick(float dt) {
    BattleLog& log = BattleLog::instance();
    log.advance(dt);
    // Once a second, how crowded the sky is.
    if (log.isOpen() && log.frame() % kCensusFrames == 0) {
        log.note("census", "enemies=%zu bullets=%zu", BattleRoster::current().enemies().size(),
                 BattleRoster::current().enemyShots().size());
    }
    if (world_) {
        world_->Step(dt, 8, 1);
        for (b2Body* body = world_->GetBodyList(); body; body = body->GetNext()) {
            eng::Node* node = reinterpret_cast<eng::Node*>(body->GetUserData().pointer);
            if (!node) continue;
            const b2Vec2& p = body->GetPosition();
            node->setPosition(p.x * kPointsPerMetre, p.y * kPointsPerMetre);
        }
    }
    if (Fighter* craft = BattleRoster::current().fighter()) {
        if (shipTrail_) shipTrail_->setPosition(craft->getPosition());
    }
    collisionDetection();
    scrollFloor(dt);
    spawnsEnemy(dt);
}

void GameScene::scrollFloor(float dt) {
    const FloorTiles& tiles = floorTiles_;
    if (!tiles[0] || !tiles[1] || !tiles[2]) return;
    // A tile gone below the screen moves on top of the one before it in the cycle.
    for (int i = 0; i < 3; ++i) {
        RippleLayer* tile = tiles[i];
        const float height = tile->getContentSize().height;
        if (tile->getPositionY() <= -height) {
            const RippleLayer* before = tiles[(i + 2) % 3];
            tile->setPosition(before->getPosition() + eng::Vec2(0, height));
            tile->setVisible(false);
            tile->removeAllChildren(true);
        }
    }
    const float d = static_cast<float>(static_cast<double>(tileMapSpeed_) * 3) * dt;
    for (RippleLayer* tile : tiles) tile->setPosition(tile->getPosition() - eng::Vec2(0, d));
    for (RippleLayer* tile : tiles) {
        if (tile->getPositionY() <= d + tile->getContentSize().height) tile->setVisible(true);
    }
}

void GameScene::gridEffectAtPosition(const eng::Vec2& p) {
    for (RippleLayer* tile : floorTiles_) {
        if (!tile) continue;
        const float y = tile->getPositionY(), h = tile->getContentSize().height;
        const bool holds = (0 <= y && y < h && p.y >= y) || (-h <= y && y < 0 && p.y <= h + y);
        if (!holds) continue;
        tile->addRipple(tile->nodeToParentTransform().inverted().apply(p), RIPPLE_TYPE_DEFAULT, 1.5f);
        return;
    }
}

void GameScene::fadeBackgroundMusicFrom(float from, float to, float duration) {
    fadeFromVolume_ = from;
    fadeToVolume_ = to;
    fadeDuration_ = duration;
    fadeElapsed_ = 0;
    getScheduler().schedule([this](float dt) { stepMusicFade(dt); }, this, kMusicFadeKey, 0, false);
}

void GameScene::stepMusicFade(float dt) {
    fadeElapsed_ += dt;
    const float progress = fadeDuration_ > 0 ? fadeElapsed_ / fadeDuration_ : 1;
    if (progress < 1) {
        eng::AudioPlayer::instance().setBackgroundMusicVolume(fadeFromVolume_ +
                                                              progress * (fadeToVolume_ - fadeFromVolume_));
    } else {
        getScheduler().unschedule(kMusicFadeKey, this);
    }
}

// Steering: only the first touch of a set counts; the craft is dragged, never placed.

void GameScene::touchesBegan(const std::vector<eng::Touch*>& touches) {
    if (touches.empty() || !touches.front()) return;
    const eng::Vec2 finger = convertTouchToNodeSpace(touches.front());
    Fighter* craft = roster_.fighter();
    if (craft) {
        drag_.takeOffset(finger, craft->getPosition(), DataModel::sharedDataModel()->relativeControl);
        craft->resumeFire();
    }
    drag_.grab(world_, borderBody_, craftBody_, craft, finger);
}

void GameScene::touchesMoved(const std::vector<eng::Touch*>& touches) {
    if (touches.empty() || !touches.front()) return;
    drag_.follow(convertTouchToNodeSpace(touches.front()));
}

void GameScene::removeMouseJoint() { drag_.release(world_); }
