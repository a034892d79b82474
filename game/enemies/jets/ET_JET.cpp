/*
 * Turns one script entry into a squadron: an invisible node on the battle layer that makes its
 * jets one after another and then removes itself. `initEnemyAircraftWithInfo` copies the entry,
 * spawns the first jet and leaves the others to a timer; `spawn` looks up the jet's class by name
 * in a table and passes it the entry and the squadron's first jet. Entry copies and their nodes
 * are kept in two spare lists and reused, so that a squadron made during play can avoid allocating
 * them.
 */
#include "enemies/jets/ET_JET.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/DataModel.h"
#include "battle/BattleRoster.h"
#include "battle/GameScene.h"
#include "enemies/jets/ET_JET_01.h"
#include "enemies/jets/ET_JET_02.h"
#include "enemies/jets/ET_JET_03.h"
#include "enemies/jets/ET_JET_04.h"
#include "enemies/jets/ET_JET_05.h"
#include "enemies/jets/ET_JET_06.h"
#include "enemies/jets/ET_JET_07.h"
#include "enemies/jets/ET_JET_07B.h"
#include "enemies/jets/ET_JET_07V.h"
#include "enemies/jets/ET_JET_08.h"
#include "enemies/jets/ET_JET_DMR_S.h"
#include "enemies/jets/ET_JET_HE343.h"
#include "enemies/jets/ET_JET_HOX.h"
#include "engine/base/Ref.h"

namespace {

constexpr const char* kSpawnKey = "spawn";
constexpr float kSpawnInterval = 0.4f;

using JetMaker = EnemyAircraft* (*)(const ScriptAttributes&, EnemyAircraft*);

// Gives the static makers of the different jet classes one signature, so that the table can hold
// them as plain function pointers.
template <class Kind>
EnemyAircraft* makeJet(const ScriptAttributes& info, EnemyAircraft* parent) {
    return Kind::enemyAircraftWithInfo(info, parent);
}

struct JetKind {
    const char* name;
    JetMaker make;
    size_t size;  // of one jet, for the memory kept ready at load
};

// clang-format off
const JetKind kJetKinds[] = {
    {"ET_JET_01", makeJet<ET_JET_01>, sizeof(ET_JET_01)},       {"ET_JET_02", makeJet<ET_JET_02>, sizeof(ET_JET_02)},
    {"ET_JET_03", makeJet<ET_JET_03>, sizeof(ET_JET_03)},       {"ET_JET_04", makeJet<ET_JET_04>, sizeof(ET_JET_04)},
    {"ET_JET_05", makeJet<ET_JET_05>, sizeof(ET_JET_05)},       {"ET_JET_06", makeJet<ET_JET_06>, sizeof(ET_JET_06)},
    {"ET_JET_07", makeJet<ET_JET_07>, sizeof(ET_JET_07)},       {"ET_JET_08", makeJet<ET_JET_08>, sizeof(ET_JET_08)},
    {"ET_JET_07V", makeJet<ET_JET_07V>, sizeof(ET_JET_07V)},     {"ET_JET_07B", makeJet<ET_JET_07B>, sizeof(ET_JET_07B)},
    {"ET_JET_HE343", makeJet<ET_JET_HE343>, sizeof(ET_JET_HE343)}, {"ET_JET_DMR_S", makeJet<ET_JET_DMR_S>, sizeof(ET_JET_DMR_S)},
    {"ET_JET_HOX", makeJet<ET_JET_HOX>, sizeof(ET_JET_HOX)},
};
// clang-format on

// Entry copies of squadrons that left, waiting for the next squadron. Never destroyed: a
// squadron may still be let go after the statics at exit.
std::vector<std::unique_ptr<ScriptAttributes>>& spareEntryCopies() {
    static auto* spare = new std::vector<std::unique_ptr<ScriptAttributes>>();
    return *spare;
}

// The name must match exactly; an unknown one gives null, which the callers below turn into false,
// 0 or no jet.
const JetKind* findJetKind(const std::string& name) {
    for (const JetKind& kind : kJetKinds)
        if (name == kind.name) return &kind;
    return nullptr;
}

// Nodes of entry copies, with the room of their texts, waiting for the next squadron's entry.
std::vector<ScriptAttributes::node_type>& spareEntryNodes() {
    static auto* spare = new std::vector<ScriptAttributes::node_type>();
    return *spare;
}

}  // namespace

// Always returns null, even when a squadron was made: the squadron puts itself on the layer and
// its jets come from `spawn`, so there is no single jet to hand back.
EnemyAircraft* EnemyAircraft::create(const char* name, const ScriptAttributes& info, EnemyAircraft* parent) {
    ET_JET::enemyAircraftWithInfo(name, info, parent);
    return nullptr;
}

ET_JET::ET_JET() {
    auto& spare = spareEntryCopies();
    if (spare.empty()) {
        info = new ScriptAttributes();
        return;
    }
    // The squadron owns the copy from here until its destructor. A reused copy still holds the
    // previous squadron's entry, which `setInfo` clears before writing the new one.
    info = spare.back().release();
    spare.pop_back();
}

// The copy is handed back to the spare list instead of being deleted, so nothing may keep using
// `info` through this squadron afterwards.
ET_JET::~ET_JET() { spareEntryCopies().emplace_back(info); }

bool ET_JET::isJetKind(const std::string& name) { return findJetKind(name) != nullptr; }

// Fills the spare list up to `count` copies and widens their texts. Calling it again adds only the
// copies that are lacking, but goes over all the spare ones.
void ET_JET::prepareEntryCopies(const ScriptAttributes& entry, size_t count, size_t longestText) {
    auto& spare = spareEntryCopies();
    while (spare.size() < count) spare.push_back(std::make_unique<ScriptAttributes>(entry));
    // Every node in circulation fits a spare list of this size; each text has room for the longest.
    spareEntryNodes().reserve((count + 1) * entry.size());
    for (auto& copy : spare) {
        ScriptAttributes roomy;
        while (!copy->empty()) {
            // A key cannot be changed while it is inside the map, so each node is taken out, given
            // its room and moved to a second map. The node itself is not allocated again.
            ScriptAttributes::node_type node = copy->extract(copy->begin());
            node.key().reserve(longestText);
            node.mapped().reserve(longestText);
            roomy.insert(roomy.end(), std::move(node));
        }
        copy->swap(roomy);
    }
}

size_t ET_JET::sizeOfJetKind(const std::string& name) {
    const JetKind* kind = findJetKind(name);
    return kind ? kind->size : 0;
}

EnemyAircraft* ET_JET::createJetOfKind(const std::string& name, const ScriptAttributes& info, EnemyAircraft* parent) {
    const JetKind* kind = findJetKind(name);
    return kind ? kind->make(info, parent) : nullptr;
}

ET_JET* ET_JET::enemyAircraftWithInfo(const char* name, const ScriptAttributes& info, EnemyAircraft* parent) {
    auto* squadron = new ET_JET();
    return eng::autoreleaseIfInit(squadron, squadron->initEnemyAircraftWithInfo(name, info, parent));
}

bool ET_JET::initEnemyAircraftWithInfo(const char* name, const ScriptAttributes& attributes, EnemyAircraft*) {
    if (!initWithFile("Images/fire.png")) return false;
    setVisible(false);
    if (GameScene* layer = BattleRoster::current().layer()) layer->addChild(this);
    setClassName(name ? name : "");
    setInfo(attributes);
    auto num = info->find("num");
    spawnCount = num == info->end() ? 0 : scriptInt(num->second);
    // Kept because `spawn` counts `spawnCount` down.
    const int total = spawnCount;
    eng::RefPtr<ET_JET> keepAlive(this);  // the first spawn may already end the squadron
    // The first jet appears at once, even when "num" is missing or 0. With 5, four are left to the
    // timer, whose repeat count is 3. The test for more than one also keeps `total - 2` from going
    // negative and turning into a huge unsigned number. Without a layer there is no parent, and no
    // timer is set.
    spawn(0);
    if (total > 1 && getParent())
        schedule([this](float dt) { spawn(dt); }, kSpawnKey, kSpawnInterval, static_cast<unsigned>(total - 2));
    return true;
}

// Makes one jet. It writes the number of jets still to come, this one included, into "num", so the
// jets of a squadron of three read 3, 2 and 1.
void ET_JET::spawn(float) {
    char count[16];
    std::snprintf(count, sizeof count, "%d", spawnCount);
    (*info)["num"] = count;
    EnemyAircraft* jet = createJetOfKind(className, *info, parentEnemy.get());
    // The first jet made is given no parent and becomes the parent of those after it. If the kind
    // is unknown this stays null and the countdown still goes on.
    if (!parentEnemy) setParentEnemy(jet);
    --spawnCount;
    // The squadron leaves with its last jet. This can drop the last reference, so no member may be
    // touched after it.
    if (spawnCount <= 0) removeFromParent(true);
}

void ET_JET::setClassName(const std::string& name) {
    if (name != className) className = name;
}

void ET_JET::setInfo(const ScriptAttributes& attributes) {
    // The copy's nodes go back to the spare ones and the entry is written into spare nodes,
    // whose keys and values keep their room: a squadron made in play copies into kept memory.
    auto& spare = spareEntryNodes();
    while (!info->empty()) spare.push_back(info->extract(info->begin()));
    for (const auto& [key, value] : attributes) {
        // When the spare nodes run out, the remaining attributes get newly allocated ones, so a
        // larger entry still copies whole.
        if (spare.empty()) {
            info->emplace_hint(info->end(), key, value);
            continue;
        }
        ScriptAttributes::node_type node = std::move(spare.back());
        spare.pop_back();
        // Assigning to the old strings reuses their room when the new text fits, which is why
        // `prepareEntryCopies` reserves for the longest text.
        node.key() = key;
        node.mapped() = value;
        info->insert(info->end(), std::move(node));
    }
}

void ET_JET::setParentEnemy(EnemyAircraft* parent) {
    if (parentEnemy.get() != parent) parentEnemy = parent;
}
