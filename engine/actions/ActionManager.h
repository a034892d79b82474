#pragma once
// Steps every running action once per frame (driven by the Scheduler at system priority).
// Re-entrancy: an action's call-back may run, stop or remove actions of any node, or remove
// nodes; actions added during an update are first stepped on the next one. A target is kept
// alive (retained) while it has actions, and actions are retained while they run. Records of
// targets whose actions ended are kept for the next target, so a node that keeps restarting
// actions allocates nothing once warmed up.
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class Action;
class Node;

class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    // Starts `action` on `target`; a paused target's actions wait until it resumes.
    // Null arguments, or an action already running, are ignored.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    // First running action of the target with that tag, or null.
    Action* getActionByTag(int tag, Node* target) const;
    size_t numberOfRunningActionsInTarget(Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(Node* target) const;

    // Steps every action of every unpaused target by dt.
    void update(float dt);
    // Makes room for `targets` targets with actions at once, each with room for a few actions,
    // so that a busy battle reaching its crowd allocates nothing (at load time).
    void reserveTargets(size_t targets);

    // Within its scope, the records of targets whose actions all end leave the list together
    // when it closes (one pass keeping the order) instead of one at a time: a bomb stops a
    // screen of bullets at once. Nested in an update, the update's own pass does it.
    class BulkRemoval {
    public:
        explicit BulkRemoval(ActionManager& manager) : manager_(manager), owns_(!manager.updating_) {
            if (owns_) manager_.updating_ = true;
        }
        ~BulkRemoval() {
            if (!owns_) return;
            manager_.updating_ = false;
            if (manager_.needsCompaction_) manager_.compact();
        }
        BulkRemoval(const BulkRemoval&) = delete;
        BulkRemoval& operator=(const BulkRemoval&) = delete;

    private:
        ActionManager& manager_;
        bool owns_;
    };

private:
    struct Slot {
        Action* action;  // retained; null once removed during an update
        bool fresh;      // added during the current update: waits for the next
    };
    struct Record {
        Node* target = nullptr;  // retained while the record lives
        std::vector<Slot> slots;
        bool paused = false;
        bool dead = false;
        bool untidy = false;  // a slot was emptied or added during an update: compact it
    };

    Record* find(Node* target) const;
    Record* newRecord(Node* target, bool paused);
    void recycle(Record* record);
    void removeSlot(Record& record, size_t index);
    void dropRecord(Record* record);
    void compact();

    // A live record is found through its target (Node keeps it); a dead one is not.
    static void link(Node* target, ActionManager* owner, Record* record);

    std::vector<Record*> records_;
    std::vector<Record*> freeRecords_;  // emptied, slots' capacity kept
    std::vector<Ref*> releaseLater_;    // released after the update that removed them
    bool updating_ = false;
    bool needsCompaction_ = false;
};

}  // namespace eng
