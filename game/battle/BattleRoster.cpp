/*
 * Holds the actors and shared nodes of one battle and hands out the roster of the active one. An
 * Activation picks the roster that current() returns; without one, an idle roster answers.
 * Removals from the enemy and shot lists are put off while an EnemyWalk or ShotWalk lives, and the
 * last walk to end carries them out. Batch nodes and enemy paths are cached by name until clear().
 * The DataModel methods at the end go to whichever roster is active at the moment of the call.
 */
#include "battle/BattleRoster.h"

#include <algorithm>
#include <cassert>
#include <string_view>
#include <utility>

#include "app/DataModel.h"
#include "battle/GameHUD.h"
#include "battle/GameScene.h"
#include "effects/Blade.h"
#include "effects/ParticlePreset.h"
#include "enemies/EnemyAircraft.h"
#include "enemies/EnemyPath.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/FindFromBothEnds.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/ParticleBatch.h"
#include "engine/scene/SpriteBatch.h"
#include "player/Fighter.h"
#include "player/ProjectileBase.h"
#include "player/ShotPool.h"

namespace {
constexpr size_t kSharedSpriteBatchCapacity = 29;
// More than a pass ever removes at once (a bomb over a full sky); kept, so passes never allocate.
constexpr size_t kPendingRemovalCapacity = 256;
// Shots in flight at once at the busiest (the last boss's rings and a full laser), so the
// lists never grow in battle.
constexpr size_t kCraftShotsAtOnce = 512;
constexpr size_t kEnemyShotsAtOnce = 1024;
// Enemies alive at once at the busiest (the endless mode's waves, a boss and its parts).
constexpr size_t kEnemiesAtOnce = 512;

// Emptied through a local so that an object removing itself while it goes finds an empty list.
template <typename Container>
void emptyOut(Container& c) {
    Container dying;
    dying.swap(c);
    dying.clear();
}
}  // namespace

namespace {
BattleRoster* activeRoster = nullptr;

BattleRoster& idleRoster() {
    // Never destroyed: the game state still empties it at process end.
    static BattleRoster* roster = new BattleRoster();
    return *roster;
}
}  // namespace

BattleRoster& BattleRoster::current() { return activeRoster ? *activeRoster : idleRoster(); }

BattleRoster::Activation::Activation(BattleRoster& roster) : roster_(roster) { activeRoster = &roster_; }

BattleRoster::Activation::~Activation() {
    // Activations are not stacked. If A is activated and then B, the end of A changes nothing, and
    // the end of B leaves the idle roster in charge even while A still lives.
    if (activeRoster == &roster_) activeRoster = nullptr;
}

bool BattleRoster::isActive() const { return &current() == this; }

BattleRoster::BattleRoster() {
    pendingEnemyRemovals_.reserve(kPendingRemovalCapacity);
    enemies_.reserve(kEnemiesAtOnce);
    shots_.reserve(kCraftShotsAtOnce);
    enemyShots_.reserve(kEnemyShotsAtOnce);
    leavingShots_.reserve(kEnemyShotsAtOnce);
}

BattleRoster::ShotWalk::ShotWalk(BattleRoster& roster) : roster_(roster) { ++roster_.shotWalks_; }

BattleRoster::ShotWalk::~ShotWalk() {
    assert(roster_.shotWalks_ > 0);
    // A count, not a flag, so walks may nest: with two alive, the end of the inner one takes it
    // from 2 to 1, and marked shots stay listed until the outer one ends.
    if (--roster_.shotWalks_ == 0) roster_.flushShotRemovals();
}

void BattleRoster::takeShotOff(ProjectileArray& list, ProjectileBase* shot) {
    // The lists are told apart by address: a list other than the roster's two is erased from at
    // once, even during a walk. Marking the same shot twice does no harm, as the flush drops it
    // once.
    if (shotWalks_ > 0 && (&list == &shots_ || &list == &enemyShots_)) {
        shot->leavingList_ = true;
        shotsMarked_ = true;
        return;
    }
    // Shots end oldest first (the end of their flight) or all at once from the back.
    const size_t at = eng::findFromBothEnds(list, shot);
    if (at < list.size()) list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
}

void BattleRoster::flushShotRemovals() {
    if (!shotsMarked_) return;
    shotsMarked_ = false;
    for (ProjectileArray* list : {&shots_, &enemyShots_}) {
        // remove_if asks about each shot exactly once, so the test can also wipe the mark. A shot
        // that lives on elsewhere must not carry it into its next use, or a later flush would drop
        // it. With b and d marked, a b c d becomes a c.
        auto leaves = [](const eng::RefPtr<ProjectileBase>& shot) {
            if (!shot->leavingList_) return false;
            shot->leavingList_ = false;
            return true;
        };
        list->erase(std::remove_if(list->begin(), list->end(), leaves), list->end());
    }
}

void BattleRoster::removeEveryEnemyShot() {
    if (enemyShots_.empty()) return;
    assert(shotWalks_ == 0 && "the bomb's sweep runs outside the collision pass");
    leavingShots_.clear();
    // These are plain pointers; enemyShots_ keeps its references until the last loop, so they stay
    // valid through the removal and the hand-back. Testing i before lowering it lets the unsigned
    // index stop at 0: three shots give 2, 1, 0.
    for (size_t i = enemyShots_.size(); i-- > 0;) leavingShots_.push_back(enemyShots_[i].get());
    {
        // Scoped so that the bulk removal of action records is over before any shot goes back to
        // the pool.
        eng::ActionManager::BulkRemoval records(leavingShots_.front()->getActionManager());
        eng::Node::removeFromParents(leavingShots_.data(), leavingShots_.size(), true);
    }
    for (eng::Node* node : leavingShots_) {
        auto* shot = static_cast<ProjectileBase*>(node);
        if (!shot->getParent()) ShotPool::giveBack(shot);
    }
    // Newest first, as the list always let go of them.
    while (!enemyShots_.empty()) enemyShots_.pop_back();
    leavingShots_.clear();
}

BattleRoster::~BattleRoster() {
    // The process's pools are the active battle's: a roster ending after a newer battle began
    // (the old mission fading out) leaves them alone.
    if (isActive()) {
        // Whether this branch runs hangs on the order of destruction: once the roster's own
        // Activation has ended, current() is another roster and the pools are left alone as well.
        clear();
        return;
    }
    // The craft, the display, the line batch and the fire batch are let go of by their own RefPtr
    // members after this body.
    assert(enemyWalks_ == 0);
    emptyOut(enemyShots_);
    emptyOut(shots_);
    emptyOut(enemies_);
    emptyOut(particleBatches_);
    emptyOut(spriteBatches_);
    emptyOut(waitingSpriteBatches_);
    emptyOut(paths_);
}

void BattleRoster::removeEnemy(EnemyAircraft* enemy) {
    if (enemyWalks_ > 0) {
        // Nothing checks for duplicates: an enemy queued twice is erased by the first entry, and
        // the second finds no match.
        pendingEnemyRemovals_.push_back(enemy);
        return;
    }
    eraseEnemy(enemy);
}

bool BattleRoster::isLeaving(const EnemyAircraft* enemy) const {
    // A walk removes a handful at most: a scan is cheaper than keeping a set.
    return std::find(pendingEnemyRemovals_.begin(), pendingEnemyRemovals_.end(), enemy) != pendingEnemyRemovals_.end();
}

void BattleRoster::eraseEnemy(EnemyAircraft* enemy) {
    auto it = std::find(enemies_.begin(), enemies_.end(), enemy);
    if (it != enemies_.end()) enemies_.erase(it);
}

void BattleRoster::flushEnemyRemovals() {
    // Each erase may release the last hold on an enemy whose going removes others: they queue
    // behind and leave in this same flush.
    for (size_t i = 0; i < pendingEnemyRemovals_.size(); ++i) eraseEnemy(pendingEnemyRemovals_[i]);
    pendingEnemyRemovals_.clear();
}

BattleRoster::EnemyWalk::EnemyWalk(BattleRoster& roster) : roster_(roster) { ++roster_.enemyWalks_; }

BattleRoster::EnemyWalk::~EnemyWalk() {
    assert(roster_.enemyWalks_ > 0);
    if (--roster_.enemyWalks_ == 0) roster_.flushEnemyRemovals();
}

void BattleRoster::setLayer(GameScene* layer) { layer_ = layer; }
void BattleRoster::setHud(GameHUD* hud) { hud_ = hud; }
void BattleRoster::setFighter(Fighter* craft) { fighter_ = craft; }
void BattleRoster::setLineBatch(eng::ParticleBatch* batch) { lineBatch_ = batch; }
void BattleRoster::setFireBatch(eng::ParticleBatch* batch) { fireBatch_ = batch; }

eng::ParticleBatch* BattleRoster::sharedParticleBatch(const char* file, int capacity, eng::Node* parent, int z) {
    const std::string key = file ? file : "";
    auto it = particleBatches_.find(key);
    // On a hit the capacity, parent and z are ignored: the batch stays where its first caller put
    // it.
    if (it != particleBatches_.end()) return it->second.get();
    eng::ParticleBatch* batch = eng::ParticleBatch::create(key, capacity > 0 ? static_cast<unsigned>(capacity) : 0u);
    if (!batch) return nullptr;
    if (parent) parent->addChild(batch, z);
    particleBatches_[key] = batch;
    return batch;
}

eng::SpriteBatch* BattleRoster::sharedSpriteBatch(const char* file, eng::Node* parent, int z) {
    // The map's std::less<> compares the view with its string keys directly. A null name counts as
    // the empty one, here and in prepareSpriteBatch, so both reach the same entry.
    auto it = spriteBatches_.find(std::string_view(file ? file : ""));
    if (it != spriteBatches_.end()) return it->second.get();
    auto waiting = waitingSpriteBatches_.find(std::string_view(file ? file : ""));
    if (waiting != waitingSpriteBatches_.end()) {
        // The prepared batch's map entry moves over whole: no string or node is made in play.
        auto entry = waitingSpriteBatches_.extract(waiting);
        // Read before the insert, which empties the handle. No duplicate key can refuse the
        // insert, as the lookup above found none.
        eng::SpriteBatch* batch = entry.mapped().get();
        if (parent) parent->addChild(batch, z);
        spriteBatches_.insert(std::move(entry));
        return batch;
    }
    const std::string key = file ? file : "";
    eng::SpriteBatch* batch = eng::SpriteBatch::create(key, kSharedSpriteBatchCapacity);
    if (!batch) return nullptr;
    if (parent) parent->addChild(batch, z);
    spriteBatches_[key] = batch;
    return batch;
}

void BattleRoster::prepareSpriteBatch(const char* file, size_t sprites) {
    const std::string_view key(file ? file : "");
    // A name known to either map is left alone, so the room asked for by the first call stands:
    // asking for 1024 after 64 changes nothing.
    if (spriteBatches_.find(key) != spriteBatches_.end() ||
        waitingSpriteBatches_.find(key) != waitingSpriteBatches_.end())
        return;
    eng::SpriteBatch* batch = eng::SpriteBatch::create(std::string(key), kSharedSpriteBatchCapacity);
    if (!batch) return;
    batch->reserveChildren(sprites);
    waitingSpriteBatches_.emplace(std::string(key), batch);
}

void BattleRoster::preloadEnemyPath(const std::string& difficulty, const char* name) {
    const std::string key = name ? name : "";
    // The key is the name alone, without the difficulty: a path loaded for one difficulty keeps
    // answering for another until the cache is emptied.
    if (paths_.count(key)) return;
    const float windowHeight = eng::SceneManager::instance().getWinSize().height;
    const std::string resource = DataModel::missionResourcePath(difficulty, key);
    std::vector<char> data;
    if (!resource.empty()) data = eng::FileUtils::instance().getFileData(resource);
    // An empty resource path skips the read, and createFromData then gets a size of 0. Its result
    // is stored whatever it is, so the same name is not read a second time.
    paths_[key] = EnemyPath::createFromData(data.data(), data.size(), windowHeight);
}

EnemyPath* BattleRoster::enemyPath(const char* name) const {
    auto it = paths_.find(std::string_view(name ? name : ""));
    return it == paths_.end() ? nullptr : it->second.get();
}

const std::string* BattleRoster::keptPathName(std::string_view name) const {
    auto it = paths_.find(name);
    // Map nodes do not move when others are added, so the address holds until this entry is erased
    // or the cache is replaced or emptied.
    return it == paths_.end() ? nullptr : &it->first;
}

void BattleRoster::clear() {
    assert(enemyWalks_ == 0 && "a battle is not torn down from inside a walk");
    pendingEnemyRemovals_.clear();
    emptyOut(enemyShots_);
    emptyOut(shots_);
    ShotPool::clear();
    effects::clearPresetPools();
    Blade::clearKept();
    emptyOut(enemies_);
    emptyOut(particleBatches_);
    emptyOut(spriteBatches_);
    emptyOut(waitingSpriteBatches_);
    emptyOut(paths_);
    lineBatch_ = nullptr;
    fireBatch_ = nullptr;
    // Cleared after the lists, so that actors going above can still reach the craft, the display
    // and the layer through the roster.
    fighter_ = nullptr;
    hud_ = nullptr;
    layer_ = nullptr;
}

// The game state's battle accessors: the state itself keeps none of these objects.

void DataModel::clearData() { BattleRoster::current().clear(); }

void DataModel::showLife(int n) {
    if (GameHUD* hud = BattleRoster::current().hud()) hud->updateLife(n);
}
void DataModel::showBomb(int n) {
    if (GameHUD* hud = BattleRoster::current().hud()) hud->updateBomb(n);
}
void DataModel::showScore(int n) {
    if (GameHUD* hud = BattleRoster::current().hud()) hud->updateScore(n);
}

eng::ParticleBatch* DataModel::sharedParticleBatch(const char* file, int capacity, eng::Node* parent, int z) {
    return BattleRoster::current().sharedParticleBatch(file, capacity, parent, z);
}
eng::SpriteBatch* DataModel::sharedSpriteBatch(const char* file, eng::Node* parent, int z) {
    return BattleRoster::current().sharedSpriteBatch(file, parent, z);
}
void DataModel::preloadEnemyPath(const char* name) { BattleRoster::current().preloadEnemyPath(gameDifficulty_, name); }
EnemyPath* DataModel::getEnemyPath(const char* name) const { return BattleRoster::current().enemyPath(name); }

GameScene* DataModel::getGameLayer() const { return BattleRoster::current().layer(); }
void DataModel::setGameLayer(GameScene* layer) { BattleRoster::current().setLayer(layer); }
GameHUD* DataModel::getGameHUDLayer() const { return BattleRoster::current().hud(); }
void DataModel::setGameHUDLayer(GameHUD* hud) { BattleRoster::current().setHud(hud); }
Fighter* DataModel::getFighter() const { return BattleRoster::current().fighter(); }
void DataModel::setFighter(Fighter* f) { BattleRoster::current().setFighter(f); }
// The reference belongs to the roster active now; after another activation a kept one still points
// at the old roster's list.
DataModel::ProjectileArray& DataModel::getProjectileArray() { return BattleRoster::current().shots(); }
void DataModel::setProjectileArray(const ProjectileArray& a) {
    // Copies the references, so both lists then share the same shots. Unlike takeShotOff, this
    // acts at once, even during a ShotWalk.
    if (&a != &getProjectileArray()) getProjectileArray() = a;
}
DataModel::EnemyArray& DataModel::getEnemyArray() { return BattleRoster::current().enemies(); }
void DataModel::setEnemyArray(const EnemyArray& a) {
    // An EnemyWalk does not hold this back, so the list must not be replaced while a pass walks it
    // by index.
    if (&a != &getEnemyArray()) getEnemyArray() = a;
}
DataModel::ProjectileArray& DataModel::getEnemyProjectileArray() { return BattleRoster::current().enemyShots(); }
void DataModel::setEnemyProjectileArray(const ProjectileArray& a) {
    if (&a != &getEnemyProjectileArray()) getEnemyProjectileArray() = a;
}
eng::ParticleBatch* DataModel::getParticleBatchNode() const { return BattleRoster::current().lineBatch(); }
void DataModel::setParticleBatchNode(eng::ParticleBatch* b) { BattleRoster::current().setLineBatch(b); }
eng::ParticleBatch* DataModel::getParticleBatchNode2() const { return BattleRoster::current().fireBatch(); }
void DataModel::setParticleBatchNode2(eng::ParticleBatch* b) { BattleRoster::current().setFireBatch(b); }
DataModel::ParticleBatches& DataModel::getParticleBatches() { return BattleRoster::current().particleBatches(); }
void DataModel::setParticleBatches(const ParticleBatches& d) {
    if (&d != &getParticleBatches()) getParticleBatches() = d;
}
DataModel::SpriteBatches& DataModel::getSpriteBatches() { return BattleRoster::current().spriteBatches(); }
void DataModel::setSpriteBatches(const SpriteBatches& d) {
    if (&d != &getSpriteBatches()) getSpriteBatches() = d;
}
DataModel::PathCache& DataModel::getPreloadPaths() { return BattleRoster::current().paths(); }
void DataModel::setPreloadPaths(const PathCache& d) {
    // Pointers from keptPathName() may not survive this, as the old entries are replaced.
    if (&d != &getPreloadPaths()) getPreloadPaths() = d;
}
