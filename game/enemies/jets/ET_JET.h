#pragma once
// A squadron: an invisible node that sends out the jets of one script entry, 0.4 s apart,
// and goes once the last has left. It is not an enemy on the screen: never listed, never hit.
#include <string>

#include "battle/LevelScript.h"
#include "enemies/EnemyAircraft.h"
#include "engine/base/RefPtr.h"

class ET_JET : public EnemyAircraft {
public:
    // The jet kinds a squadron can be made of.
    static bool isJetKind(const std::string& className);
    // Keeps `count` entry copies ready, shaped like `entry`, for the squadrons to come, each key
    // and value with room for `longestText` characters.
    static void prepareEntryCopies(const ScriptAttributes& entry, size_t count, size_t longestText);
    // Bytes of one jet of the kind `className`; 0 for a name that is not a jet kind.
    static size_t sizeOfJetKind(const std::string& className);
    // Makes one jet of the kind `className`; null for a name that is not a jet kind.
    static EnemyAircraft* createJetOfKind(const std::string& className, const ScriptAttributes& info,
                                          EnemyAircraft* parent);

    ET_JET();
    ~ET_JET() override;

    // `parent` is not used: a squadron always starts a new group.
    static ET_JET* enemyAircraftWithInfo(const char* className, const ScriptAttributes& info, EnemyAircraft* parent);
    bool initEnemyAircraftWithInfo(const char* className, const ScriptAttributes& info, EnemyAircraft* parent);

    // Sends out the next jet; the node leaves after the last.
    virtual void spawn(float dt);
    virtual const std::string& getClassName() const { return className; }
    virtual void setClassName(const std::string& name);
    virtual const ScriptAttributes& getInfo() const { return *info; }
    virtual void setInfo(const ScriptAttributes& attributes);
    virtual EnemyAircraft* getParentEnemy() const { return parentEnemy.get(); }
    virtual void setParentEnemy(EnemyAircraft* parent);

    std::string className;
    // The squadron's own copy of the entry: it rewrites "num" for each jet, and the script's
    // entry must stay as written for the endless mode's next pass. The copy is one a squadron
    // that left gave back, so copying the entry over it reuses its nodes and strings.
    ScriptAttributes* info;
    eng::RefPtr<EnemyAircraft> parentEnemy;  // the first jet once it exists
};
