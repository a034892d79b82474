/*
 * Keeps one live record per target node with the actions running on it, steps them, and drops a
 * record when its last action ends. While updating_ is set, by update or by a BulkRemoval, no
 * record or slot is erased and no reference released: slots are nulled, records marked dead, and
 * references collected in releaseLater_. compact then closes the gaps in one pass and releases
 * what was collected. This lets call-backs add or remove actions while the loops run. Outside an
 * update, removal takes effect at once.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "engine/actions/Action.h"
#include "engine/base/FindFromBothEnds.h"
#include "engine/scene/Node.h"

namespace eng {

ActionManager::ActionManager() {
    records_.reserve(64);
    freeRecords_.reserve(64);
    releaseLater_.reserve(16);
}

ActionManager::~ActionManager() {
    removeAllActions();
    for (Record* r : freeRecords_) delete r;
}

// Only the missing records are made: with 30 known and 100 asked for, 70 are added. freeRecords_
// gets the full size too, as every record may end up there.
void ActionManager::reserveTargets(size_t targets) {
    constexpr size_t kActionsPerTarget = 4;
    // A bomb's bulk removal puts an action and the target of each record aside.
    releaseLater_.reserve(2 * targets);
    const size_t known = records_.size() + freeRecords_.size();
    if (targets <= known) return;
    records_.reserve(targets);
    freeRecords_.reserve(targets);
    for (size_t i = known; i < targets; ++i) {
        auto* r = new Record();
        r->slots.reserve(kActionsPerTarget);
        freeRecords_.push_back(r);
    }
}

void ActionManager::link(Node* target, ActionManager* owner, Record* record) {
    target->actionOwner_ = owner;
    target->actionRecord_ = record;
}

// The owner check comes before the cast: a node linked to another manager, or to none, yields
// null.
ActionManager::Record* ActionManager::find(Node* target) const {
    if (!target || target->actionOwner_ != this) return nullptr;
    return static_cast<Record*>(target->actionRecord_);
}

// paused counts only when the target has no record yet; an existing record keeps its own state.
// startWithTarget comes last, so the action is already retained and can be found if it calls back
// into the manager.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target || action->getTarget()) return;
    Record* r = find(target);
    if (!r) r = newRecord(target, paused);
    action->retain();
    r->slots.push_back(Slot{action, updating_});
    if (updating_) needsCompaction_ = r->untidy = true;
    action->startWithTarget(target);
}

ActionManager::Record* ActionManager::newRecord(Node* target, bool paused) {
    Record* r;
    if (freeRecords_.empty()) {
        r = new Record();
    } else {
        r = freeRecords_.back();
        freeRecords_.pop_back();
    }
    r->target = target;
    r->paused = paused;
    r->dead = false;
    r->untidy = false;
    target->retain();
    records_.push_back(r);
    link(target, this, r);
    return r;
}

void ActionManager::recycle(Record* record) {
    record->slots.clear();
    record->target = nullptr;
    freeRecords_.push_back(record);
}

void ActionManager::removeSlot(Record& record, size_t index) {
    Action* a = record.slots[index].action;
    if (!a) return;
    // Emptied before stop(), so a nested removal of the same action finds nothing and does not
    // stop it twice. During an update the release waits, as this may be the action whose step is
    // still running.
    record.slots[index].action = nullptr;
    a->stop();
    if (updating_) {
        releaseLater_.push_back(a);
        needsCompaction_ = record.untidy = true;
    } else {
        record.slots.erase(record.slots.begin() + static_cast<std::ptrdiff_t>(index));
        a->release();
    }
    for (const Slot& s : record.slots)
        if (s.action) return;
    dropRecord(&record);
}

void ActionManager::dropRecord(Record* record) {
    if (record->dead) return;
    record->dead = true;
    // Unlinking at once lets an action added to this node later in the same update get a new
    // record instead of joining the dead one.
    if (find(record->target) == record) link(record->target, nullptr, nullptr);
    if (updating_) {
        releaseLater_.push_back(record->target);
        needsCompaction_ = true;
        return;
    }
    // Saved because recycle clears record->target; released last because that may destroy the
    // node.
    Node* target = record->target;
    // Shots end oldest first, or all at once from the newest (a bomb): both ends are quick.
    records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(findFromBothEnds(records_, record)));
    recycle(record);
    target->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Record* r = find(action->getOriginalTarget());
    if (!r) return;
    for (size_t i = 0; i < r->slots.size(); ++i) {
        if (r->slots[i].action == action) {
            removeSlot(*r, i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Record* r = find(target);
    if (!r) return;
    for (size_t i = 0; i < r->slots.size(); ++i) {
        Action* a = r->slots[i].action;
        if (a && a->getTag() == tag) {
            removeSlot(*r, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Record* r = find(target);
    if (!r) return;
    r->target->retain();  // a stop() may drop the last other reference
    for (size_t i = 0; i < r->slots.size(); ++i) {
        Action* a = r->slots[i].action;
        if (!a) continue;
        r->slots[i].action = nullptr;
        a->stop();
        if (updating_) releaseLater_.push_back(a);
        else a->release();
    }
    if (!updating_) r->slots.clear();
    Node* kept = r->target;
    dropRecord(r);
    kept->release();
}

void ActionManager::removeAllActions() {
    for (size_t i = 0; i < records_.size(); ++i) {
        Record* r = records_[i];
        if (r->dead) continue;
        removeAllActionsFromTarget(r->target);
        // The maximum value wraps to 0 at ++i. During an update the list keeps its length, so the
        // walk goes on and skips dead records.
        if (!updating_) i = static_cast<size_t>(-1);  // the list shrank: start over
    }
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    Record* r = find(target);
    if (!r) return nullptr;
    for (const Slot& s : r->slots)
        if (s.action && s.action->getTag() == tag) return s.action;
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(Node* target) const {
    Record* r = find(target);
    if (!r) return 0;
    size_t n = 0;
    for (const Slot& s : r->slots)
        if (s.action) ++n;
    return n;
}

// Without a record there is nowhere to keep the state, so pausing a node that has no actions has
// no effect.
void ActionManager::pauseTarget(Node* target) {
    if (Record* r = find(target)) r->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Record* r = find(target)) r->paused = false;
}

bool ActionManager::isTargetPaused(Node* target) const {
    Record* r = find(target);
    return r && r->paused;
}

void ActionManager::update(float dt) {
    if (updating_) return;
    // The negated test also catches NaN. Actions are still stepped, with 0, so one without a
    // duration can finish.
    if (!(dt >= 0) || dt > 1e6f) dt = 0;
    updating_ = true;
    const size_t n = records_.size();
    for (size_t i = 0; i < n; ++i) {
        Record* r = records_[i];
        if (r->dead || r->paused) continue;
        // size() is read again and slots are indexed afresh because a call-back may add an action
        // and reallocate the vector.
        for (size_t j = 0; j < r->slots.size() && !r->dead && !r->paused; ++j) {
            Action* a = r->slots[j].action;
            if (!a || r->slots[j].fresh) continue;
            a->step(dt);
            if (r->slots[j].action != a) continue;  // removed by its own call-back
            if (a->isDone()) removeSlot(*r, j);
        }
    }
    updating_ = false;
    if (needsCompaction_) compact();
}

void ActionManager::compact() {
    needsCompaction_ = false;
    size_t kept = 0;
    for (Record* r : records_) {
        if (r->dead) {
            recycle(r);
            continue;
        }
        // Only a record changed during the update has holes or fresh slots.
        if (r->untidy) {
            auto& slots = r->slots;
            size_t live = 0;
            // live never passes the read position, so only entries already read are overwritten:
            // [A, null, B] becomes [A, B]. Clearing fresh lets new actions run from the next
            // update.
            for (const Slot& s : slots)
                if (s.action) slots[live++] = Slot{s.action, false};
            slots.resize(live);
            r->untidy = false;
        }
        records_[kept++] = r;
    }
    records_.resize(kept);
    // Last: releases may destroy nodes, whose destructors call back into the manager.
    for (size_t i = 0; i < releaseLater_.size(); ++i) releaseLater_[i]->release();
    releaseLater_.clear();
}

}  // namespace eng
