// The battle layer's set-up, its frame, the floor and the music fade.
#include "battle/GameScene.h"
#include "battle/BattleRoster.h"
#include "events/BattleLog.h"

#include <cmath>
#include <cstdio>

#include "app/DataModel.h"
#include "battle/BattleWarmUp.h"
#include "battle/MissionLook.h"
#include "effects/ClipSpriteBatchNode.h"
#include "effects/ParticleStars.h"
#include "effects/ParticleStars2.h"
#include "effects/RippleLayer.h"
#include "engine/core/SceneManager.h"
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

const char* const kFadeMusicKey = "updateFadeBackgroundMusic";
const char* const kTickKey = "tick";

bool hasScriptEntries(const LevelPaths& paths) {
    for (const LevelPath& path : paths)
        if (!path.empty()) return true;
    return false;
}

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
    if (!hasScriptEntries(layer->levelPaths)) {
        // Its files are missing or damaged (already named on stderr): an empty battle would
        // end at once, so none is started.
        std::fprintf(stderr, "zorvanth: mission %d of %s has no level script; the battle is not started\n", mission,
                     model->getGameDifficulty().c_str());
        model->clearData();
        return nullptr;
    }
    BattleRoster::current().setLayer(layer);
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(layer, 1);
    if (GameHUD* hud = GameHUD::create()) {
        BattleRoster::current().setHud(hud);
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
    if (world) {
        if (mouseJoint) world->DestroyJoint(mouseJoint);
        if (fighterBody) world->DestroyBody(fighterBody);
        if (groundBody) world->DestroyBody(groundBody);
        delete world;
    }
    mouseJoint = nullptr;
    fighterBody = nullptr;
    groundBody = nullptr;
    world = nullptr;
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
    createSprites();
    warmUpBattlePools();
    createPhysics();
    startSound();
    if (isEndlessMode()) backupLevelPaths();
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
        addChild(tile, -2);
    }
    floorTileA = tiles[0];
    floorTileB = tiles[1];
    floorTileC = tiles[2];
    floorTileA->setPosition(0, 0);
    floorTileA->setVisible(true);
    floorTileB->setPosition(0, floorTileA->getContentSize().height);
    floorTileB->setVisible(false);
    floorTileC->setPosition(0, 2 * floorTileB->getContentSize().height);
    floorTileC->setVisible(false);
}

void GameScene::createSprites() {
    const eng::Size win = eng::SceneManager::instance().getWinSize();

    if (eng::ParticleBatch* stars = eng::ParticleBatch::create("Images/fire.png", 130)) {
        addChild(stars, 0);
        if (ParticleStars* s = ParticleStars::create(0.8f)) stars->addChild(s);
        if (ParticleStars2* s = ParticleStars2::create(0.8f)) stars->addChild(s);
    }
    shipTrail = eng::MotionStreak::create(0.25f, 5, 64, eng::Color3B(255, 255, 255), "Images/shipTrail.png");
    if (shipTrail) addChild(shipTrail, 0);

    if (Fighter1* craft = Fighter1::create()) {
        BattleRoster::current().setFighter(craft);
        craft->setPosition(win.width * 0.5f, 200);
        addChild(craft, 10);
    }

    if (eng::ParticleBatch* lines = eng::ParticleBatch::create("Images/line.png", 2000)) {
        BattleRoster::current().setLineBatch(lines);
        addChild(lines, 0);
    }
    if (eng::ParticleBatch* fire = eng::ParticleBatch::create("Images/fire.png", 600)) {
        BattleRoster::current().setFireBatch(fire);
        addChild(fire, 4);
    }
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile("SpriteSheet/enemySprite.plist");
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile("SpriteSheet/laserSprite.plist");
    laserBatchNode = ClipSpriteBatchNode::create("SpriteSheet/laserSprite.png");
    if (laserBatchNode) addChild(laserBatchNode, 3);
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
    world = new b2World(b2Vec2(0, 0));
    world->SetAllowSleeping(true);
    world->SetContinuousPhysics(true);

    // The screen border keeps the bodies of the craft, pickups and helpers on the screen.
    b2BodyDef groundDef;
    groundBody = world->CreateBody(&groundDef);
    const float w = win.width / kPointsPerMetre, h = win.height / kPointsPerMetre;
    const b2Vec2 edges[4][2] = {{{0, 0}, {w, 0}}, {{0, h}, {w, h}}, {{0, h}, {0, 0}}, {{w, h}, {w, 0}}};
    for (const auto& e : edges) {
        b2EdgeShape edge;
        edge.SetTwoSided(e[0], e[1]);
        groundBody->CreateFixture(&edge, 0);
    }

    Fighter* craft = BattleRoster::current().fighter();
    if (!craft) return;
    b2BodyDef craftDef;
    craftDef.type = b2_dynamicBody;
    craftDef.position.Set(craft->getPositionX() * kMetresPerPoint, craft->getPositionY() * kMetresPerPoint);
    craftDef.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<eng::Node*>(craft));
    craftDef.fixedRotation = true;
    fighterBody = world->CreateBody(&craftDef);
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
    fighterBody->CreateFixture(&fixture);
}

void GameScene::startSound() {
    eng::AudioPlayer& audio = eng::AudioPlayer::instance();
    for (const char* effect : kBattleEffects) audio.preloadEffect(effect);
    if (isEndlessMode()) {
        audio.playBackgroundMusic("Sounds/infinity.mp3", true);
    } else {
        char music[32];
        std::snprintf(music, sizeof music, "Sounds/game%d.mp3", DataModel::sharedDataModel()->gameMission);
        audio.playBackgroundMusic(music, true);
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
    if (world) {
        world->Step(dt, 8, 1);
        for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
            eng::Node* node = reinterpret_cast<eng::Node*>(body->GetUserData().pointer);
            if (!node) continue;
            const b2Vec2& p = body->GetPosition();
            node->setPosition(p.x * kPointsPerMetre, p.y * kPointsPerMetre);
        }
    }
    if (Fighter* craft = BattleRoster::current().fighter()) {
        if (shipTrail) shipTrail->setPosition(craft->getPosition());
    }
    collisionDetection();
    updateBackground(dt);
    spawnsEnemy(dt);
}

void GameScene::updateBackground(float dt) {
    RippleLayer* tiles[3] = {floorTileA, floorTileB, floorTileC};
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
    const float d = static_cast<float>(static_cast<double>(tileMapSpeed) * 3) * dt;
    for (RippleLayer* tile : tiles) tile->setPosition(tile->getPosition() - eng::Vec2(0, d));
    for (RippleLayer* tile : tiles) {
        if (tile->getPositionY() <= d + tile->getContentSize().height) tile->setVisible(true);
    }
}

void GameScene::gridEffectAtPosition(const eng::Vec2& p) {
    RippleLayer* tiles[3] = {floorTileA, floorTileB, floorTileC};
    for (RippleLayer* tile : tiles) {
        if (!tile) continue;
        const float y = tile->getPositionY(), h = tile->getContentSize().height;
        const bool holds = (0 <= y && y < h && p.y >= y) || (-h <= y && y < 0 && p.y <= h + y);
        if (!holds) continue;
        tile->addRipple(tile->nodeToParentTransform().inverted().apply(p), RIPPLE_TYPE_DEFAULT, 1.5f);
        return;
    }
}

void GameScene::fadeBackgroundMusicFrom(float from, float to, float duration) {
    fadeFromVolume = from;
    fadeToVolume = to;
    fadeDuration = duration;
    fadeElapsed = 0;
    getScheduler().schedule([this](float dt) { updateFadeBackgroundMusic(dt); }, this, kFadeMusicKey, 0, false);
}

void GameScene::updateFadeBackgroundMusic(float dt) {
    fadeElapsed += dt;
    const float progress = fadeDuration > 0 ? fadeElapsed / fadeDuration : 1;
    if (progress < 1) {
        eng::AudioPlayer::instance().setBackgroundMusicVolume(fadeFromVolume +
                                                              progress * (fadeToVolume - fadeFromVolume));
    } else {
        getScheduler().unschedule(kFadeMusicKey, this);
    }
}
