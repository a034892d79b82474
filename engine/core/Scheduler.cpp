/*
 * Runs per-frame call-backs in priority order, then interval timers, for targets that each own one
 * record holding their timers and at most one current update. The target points back to its
 * record, so a lookup needs no search. While update() is ticking nothing is erased: removals set a
 * dead flag, additions are marked fresh and skipped, and releases are queued. compact() then
 * frees, sorts and releases in one pass. Outside a tick the same calls take effect at once. Ended
 * objects go to free lists for reuse.
 */
#include "engine/core/Scheduler.h"

#include "engine/base/FindFromBothEnds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace eng {

namespace {
// Tolerance when comparing accumulated time with an interval: frame times arrive as floats,
// and 144 frames of 1/144 s must still make a full second.
constexpr double kTimeEpsilon = 1e-6;
// Timers a target starts with room for (an enemy's logic, fire and a flash or two).
constexpr size_t kTimersPerRecord = 4;
// Room a new timer's key starts with: keys past the short-string size (a jet's fire timer, the
// homing laser's) then fit whichever timer is reused for them.
constexpr size_t kTimerKeyRoom = 40;
}  // namespace

Scheduler::Scheduler() {
    records_.reserve(64);
    updates_.reserve(64);
    releaseLater_.reserve(16);
}

Scheduler::~Scheduler() {
    // unscheduleAll deletes what is in use directly instead of passing it to the free lists, so
    // nothing below is deleted twice.
    unscheduleAll();
    for (Record* r : freeRecords_) delete r;
    for (Timer* t : freeTimers_) delete t;
    for (Update* u : freeUpdates_) delete u;
}

// Records, timers and updates that ended wait in free lists, so that targets coming and going
// in steady play (shots, explosions, enemies) allocate nothing once warmed up.
Scheduler::Record* Scheduler::newRecord() {
    if (freeRecords_.empty()) {
        // Room for a few timers from the start: a reused record takes on targets with more
        // timers than its last one had.
        auto* r = new Record();
        r->timers.reserve(kTimersPerRecord);
        return r;
    }
    Record* r = freeRecords_.back();
    freeRecords_.pop_back();
    return r;
}

// Frees the timers but only forgets the update: the caller must have freed that already, or it
// would be lost.
void Scheduler::freeRecord(Record* r) {
    for (Timer* t : r->timers) freeTimer(t);
    r->timers.clear();
    r->target = nullptr;
    r->update = nullptr;
    r->paused = false;
    r->dead = false;
    freeRecords_.push_back(r);
}

Scheduler::Timer* Scheduler::newTimer() {
    if (freeTimers_.empty()) {
        auto* t = new Timer();
        t->key.reserve(kTimerKeyRoom);
        return t;
    }
    Timer* t = freeTimers_.back();
    freeTimers_.pop_back();
    return t;
}

// Assigning a new Timer destroys the call-back with its captures, so this must not run while that
// call-back is on the stack; killTimer sees to that by only flagging during a tick.
void Scheduler::freeTimer(Timer* t) {
    std::string key;
    key.swap(t->key);
    *t = Timer();
    t->key.swap(key);  // its capacity serves the next key
    t->key.clear();
    freeTimers_.push_back(t);
}

Scheduler::Update* Scheduler::newUpdate() {
    if (freeUpdates_.empty()) return new Update();
    Update* u = freeUpdates_.back();
    freeUpdates_.pop_back();
    return u;
}

void Scheduler::freeUpdate(Update* u) {
    *u = Update();
    freeUpdates_.push_back(u);
}

// Zero, negative and NaN input all give 0, which schedule() and runTimer() take as no delay or as
// every frame.
double Scheduler::snapToDecimal(float seconds) {
    // 0.1f is 0.100000001...: take the shortest decimal that reads back as the same float, so
    // timers written as 0.1 or 0.15 keep their nominal length over thousands of calls.
    if (!(seconds > 0)) return 0;
    char text[32];
    // 0.1f already prints as 0.1 with six digits and reads back equal, so 0.1 is returned. 1.0f/3
    // fails with six and seven digits and passes with eight, as 0.33333334. Nine digits are enough
    // to identify any finite float.
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(seconds));
        double value = std::strtod(text, nullptr);
        if (static_cast<float>(value) == seconds) return value;
    }
    return static_cast<double>(seconds);
}

Scheduler::Record* Scheduler::find(Ref* target) const {
    // The owner check keeps this scheduler from using a record that another scheduler has set on
    // the target.
    if (!target || target->schedulerOwner_ != this) return nullptr;
    return static_cast<Record*>(target->schedulerRecord_);
}

void Scheduler::link(Ref* target, Record* record) {
    target->schedulerOwner_ = this;
    target->schedulerRecord_ = record;
}

void Scheduler::unlink(Record* record) {
    Ref* target = record->target;
    // The link is cleared only if it still leads to this record; one that has since been set to
    // another record stays.
    if (find(target) != record) return;
    target->schedulerOwner_ = nullptr;
    target->schedulerRecord_ = nullptr;
}

// A target dropped earlier in the same tick is already unlinked, so it gets a second record here
// while the dead one waits for compact(). The retain below is paired with one release when the
// record goes, now or after the tick.
Scheduler::Record* Scheduler::findOrCreate(Ref* target, bool paused) {
    if (Record* r = find(target)) return r;
    Record* r = newRecord();
    r->target = target;
    r->paused = paused;
    target->retain();
    records_.push_back(r);
    link(target, r);
    return r;
}

// Dead timers are passed over, so a key removed during a tick can be scheduled again at once under
// a new Timer.
Scheduler::Timer* Scheduler::findTimer(const Record& record, std::string_view key) const {
    for (Timer* t : record.timers)
        if (!t->dead && t->key == key) return t;
    return nullptr;
}

// During a tick the timer is only flagged, because runTimer() and fire() still hold the pointer
// and its function may be running. Otherwise it must be in record.timers, since the result of the
// search is erased unchecked. The record may be left empty; callers that add no new timer follow
// up with dropRecordIfEmpty().
void Scheduler::killTimer(Record& record, Timer* timer) {
    timer->dead = true;
    if (ticking_) {
        needsCompaction_ = true;
        return;
    }
    record.timers.erase(std::find(record.timers.begin(), record.timers.end(), timer));
    freeTimer(timer);
}

void Scheduler::killUpdate(Record& record) {
    Update* u = record.update;
    if (!u || u->dead) return;
    // During a tick record.update keeps pointing at the dead update until compact() clears it or
    // scheduleUpdate() replaces it.
    u->dead = true;
    if (ticking_) {
        needsCompaction_ = true;
        return;
    }
    updates_.erase(std::find(updates_.begin(), updates_.end(), u));
    freeUpdate(u);
    record.update = nullptr;
}

void Scheduler::dropRecordIfEmpty(Record* record) {
    if (record->update && !record->update->dead) return;
    for (Timer* t : record->timers)
        if (!t->dead) return;
    dropRecord(record);
}

void Scheduler::reserveTargets(size_t targets) {
    records_.reserve(targets);
    updates_.reserve(targets);
    releaseLater_.reserve(targets);
}

void Scheduler::dropRecord(Record* record) {
    if (record->dead) return;
    record->dead = true;
    unlink(record);
    if (ticking_) {
        // Kept until the tick ends: the loops still hold it.
        releaseLater_.push_back(record->target);
        needsCompaction_ = true;
        return;
    }
    // Copied out because freeRecord() clears the field.
    Ref* target = record->target;
    records_.erase(records_.begin() + static_cast<std::ptrdiff_t>(findFromBothEnds(records_, record)));
    // A live update gets here through unscheduleAllForTarget(); it has to leave updates_ before
    // its record is reused, as runUpdates() reads the owner.
    if (record->update) {
        auto it = std::find(updates_.begin(), updates_.end(), record->update);
        if (it != updates_.end()) updates_.erase(it);
        freeUpdate(record->update);
    }
    freeRecord(record);
    // Released last: this may destroy the target, and its destructor may call back in, so the
    // lists must already be consistent.
    target->release();
}

void Scheduler::insertUpdate(Update* update) {
    // Inserting in place would shift the entries under runUpdates(), which could then call one
    // twice. The update goes to the end and compact() sorts it in.
    if (ticking_) {
        updates_.push_back(update);
        updatesUnsorted_ = true;
        needsCompaction_ = true;
        return;
    }
    // upper_bound lands after equal priorities: with 0, 0, 5 in the list, a new 0 goes to index 2.
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), update->priority,
                                [](int p, const Update* u) { return p < u->priority; });
    updates_.insert(pos, update);
}

void Scheduler::sortUpdates() {
    // Insertion sort: stable, allocation-free, and the list is nearly sorted.
    for (size_t i = 1; i < updates_.size(); ++i) {
        Update* u = updates_[i];
        size_t j = i;
        // The strict comparison keeps equal priorities in order. With 0, 5, 9, 3 the 3 passes 9
        // and 5 and stops behind 0.
        while (j > 0 && updates_[j - 1]->priority > u->priority) {
            updates_[j] = updates_[j - 1];
            --j;
        }
        updates_[j] = u;
    }
    updatesUnsorted_ = false;
}

void Scheduler::scheduleUpdate(Ref* target, int priority, bool paused, SchedulerCallback callback) {
    if (!target || !callback) return;
    Record* r = findOrCreate(target, paused);
    Update* u = r->update;
    // With the same priority only the call-back changes, so the update keeps its place among
    // equals. A running update is left alone, since assigning would destroy the function being
    // executed.
    if (u && !u->dead && !u->running && u->priority == priority) {
        u->callback = std::move(callback);
        return;
    }
    if (u && !u->dead) killUpdate(*r);
    u = newUpdate();
    u->owner = r;
    u->callback = std::move(callback);
    u->priority = priority;
    u->fresh = ticking_;
    // During a tick the replaced update is still in updates_, where compact() finds and frees it.
    r->update = u;
    insertUpdate(u);
}

void Scheduler::unscheduleUpdate(Ref* target) {
    Record* r = find(target);
    if (!r || !r->update) return;
    killUpdate(*r);
    dropRecordIfEmpty(r);
}

bool Scheduler::isUpdateScheduled(Ref* target) const {
    Record* r = find(target);
    return r && r->update && !r->update->dead;
}

void Scheduler::schedule(SchedulerCallback callback, Ref* target, std::string_view key, float interval, unsigned repeat,
                         float delay, bool paused) {
    if (!target || !callback) return;
    Record* r = findOrCreate(target, paused);
    Timer* t = findTimer(*r, key);
    if (t && t->running) {
        // Rescheduled from inside its own call-back: the running function must outlive the call.
        killTimer(*r, t);
        t = nullptr;
    }
    if (!t) {
        t = newTimer();
        t->key = key;
        r->timers.push_back(t);
    }
    // An existing timer that is not running is reused, so all its timing fields are reset along
    // with the call-back.
    t->callback = std::move(callback);
    t->interval = snapToDecimal(interval);
    t->delay = snapToDecimal(delay);
    t->elapsed = 0;
    t->repeat = repeat;
    t->calls = 0;
    t->waitingForDelay = t->delay > 0;
    t->fresh = ticking_;
    // Needed even when nothing died: compact() also clears the fresh flag, without which
    // runTimers() would skip this timer in every later tick.
    if (ticking_) needsCompaction_ = true;
}

void Scheduler::unschedule(std::string_view key, Ref* target) {
    Record* r = find(target);
    if (!r) return;
    Timer* t = findTimer(*r, key);
    if (!t) return;
    killTimer(*r, t);
    dropRecordIfEmpty(r);
}

bool Scheduler::isScheduled(std::string_view key, Ref* target) const {
    Record* r = find(target);
    return r && findTimer(*r, key) != nullptr;
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    Record* r = find(target);
    if (!r) return;
    // dropRecord() flags only the record during a tick, but runUpdates() looks at the update's own
    // flag, and compact() frees an update only if it is dead.
    if (ticking_) {
        for (Timer* t : r->timers) t->dead = true;
        if (r->update) r->update->dead = true;
    }
    dropRecord(r);
}

void Scheduler::unscheduleAll() {
    if (ticking_) {
        // During a tick dropRecord() erases nothing and queues the release, so records_ does not
        // change under this loop.
        for (Record* r : records_) {
            if (r->dead) continue;
            for (Timer* t : r->timers) t->dead = true;
            if (r->update) r->update->dead = true;
            dropRecord(r);
        }
        return;
    }
    // Releases wait until every record is unlinked and deleted and both lists are empty, so a
    // target's destructor that calls back finds nothing scheduled for it.
    std::vector<Ref*> targets;
    targets.reserve(records_.size());
    for (Record* r : records_) {
        unlink(r);
        for (Timer* t : r->timers) delete t;
        delete r->update;
        targets.push_back(r->target);
        delete r;
    }
    records_.clear();
    updates_.clear();
    for (Ref* target : targets) target->release();
}

// The pause state lives in the record, so it is lost when the target's last timer or update ends.
// An unknown target is ignored.
void Scheduler::pauseTarget(Ref* target) {
    if (Record* r = find(target)) r->paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    if (Record* r = find(target)) r->paused = false;
}

bool Scheduler::isTargetPaused(Ref* target) const {
    Record* r = find(target);
    return r && r->paused;
}

// Targets that were already paused are left out, so resumeTargets() will not wake them. The
// returned pointers are not retained, and each must still be valid when handed back, because the
// lookup reads the target itself.
std::vector<Ref*> Scheduler::pauseAllTargets() {
    std::vector<Ref*> paused;
    for (Record* r : records_) {
        if (r->dead || r->paused) continue;
        r->paused = true;
        paused.push_back(r->target);
    }
    return paused;
}

void Scheduler::resumeTargets(const std::vector<Ref*>& targets) {
    for (Ref* target : targets) resumeTarget(target);
}

size_t Scheduler::timerCount() const {
    size_t n = 0;
    for (const Record* r : records_)
        for (const Timer* t : r->timers)
            if (!t->dead) ++n;
    return n;
}

void Scheduler::update(float dt) {
    if (ticking_) return;  // a call-back driving the clock would re-enter every loop
    // A scale of 0 does not stop the calls: updates and interval-0 timers still run, with 0 as
    // their time.
    dt *= timeScale_;
    if (!std::isfinite(dt) || dt < 0) dt = 0;  // a broken clock must not poison the timers
    ticking_ = true;
    runUpdates(dt);
    runTimers(dt);
    // Cleared before compact(), so that calls made by destructors it triggers act at once instead
    // of queueing for another pass.
    ticking_ = false;
    if (needsCompaction_) compact();
}

void Scheduler::runUpdates(float dt) {
    // Updates added by a call-back land past n and wait for the next tick. The owner's pause flag
    // is read just before each call, so pausing a target stops its update even later in the same
    // tick.
    const size_t n = updates_.size();
    for (size_t i = 0; i < n; ++i) {
        Update* u = updates_[i];
        if (u->dead || u->fresh || u->owner->paused) continue;
        Ref* target = u->owner->target;
        target->retain();
        u->running = true;
        u->callback(dt);
        u->running = false;
        target->release();
    }
}

void Scheduler::runTimers(float dt) {
    const size_t n = records_.size();
    for (size_t i = 0; i < n; ++i) {
        Record* r = records_[i];
        if (r->dead || r->paused) continue;
        const size_t m = r->timers.size();
        // A call-back may remove or pause its own target, which ends the round for the remaining
        // timers. Indexing afresh each time matters because scheduling can make the vector
        // reallocate.
        for (size_t j = 0; j < m && !r->dead && !r->paused; ++j) {
            Timer* t = r->timers[j];
            if (t->dead || t->fresh) continue;
            runTimer(*r, t, static_cast<double>(dt));
        }
    }
}

void Scheduler::runTimer(Record& record, Timer* t, double dt) {
    t->elapsed += dt;
    unsigned fires = 0;
    if (t->waitingForDelay) {
        if (t->elapsed + kTimeEpsilon < t->delay) return;
        // What is left after the delay counts towards the interval. With delay 0.5, interval 0.2
        // and a frame of 0.8, the delay call leaves 0.3, a second call follows and 0.1 is carried
        // over.
        t->elapsed -= t->delay;
        t->waitingForDelay = false;
        ++fires;
        if (!fire(record, t, static_cast<float>(t->delay))) return;
    }
    if (t->interval <= 0) {
        // Every frame; a frame that ended the delay has had its call.
        t->elapsed = 0;
        if (fires == 0) fire(record, t, static_cast<float>(dt));
        return;
    }
    while (t->elapsed + kTimeEpsilon >= t->interval) {
        // The call that ended the delay counts towards the limit too. With interval 0.25 and a
        // frame of 3.1, ten calls use up 2.5; of the remaining 0.6, fmod keeps 0.1.
        if (fires >= kMaxCatchUp) {
            // Too far behind (a long stall): drop the backlog but keep the phase.
            t->elapsed = std::fmod(t->elapsed, t->interval);
            return;
        }
        // When the tolerance lets a call through early, elapsed drops just below zero and the next
        // interval makes up for it.
        t->elapsed -= t->interval;
        ++fires;
        if (!fire(record, t, static_cast<float>(t->interval))) return;
    }
}

bool Scheduler::fire(Record& record, Timer* t, float covered) {
    Ref* target = record.target;
    target->retain();
    ++t->calls;
    // Tells schedule() to give the same key a new Timer instead of overwriting this function.
    t->running = true;
    t->callback(covered);
    t->running = false;
    // Both can still be read after the call, because removal during a tick only flags them.
    bool alive = !t->dead && !record.dead;
    // calls already includes this one: repeat 0 ends after the first call, repeat 2 after the
    // third.
    if (alive && t->repeat != kForever && t->calls > t->repeat) {
        killTimer(record, t);
        dropRecordIfEmpty(&record);
        alive = false;
    }
    target->release();
    return alive;
}

void Scheduler::compact() {
    needsCompaction_ = false;
    size_t liveUpdates = 0;
    // Updates go before records, since each dead update reads its owner, which freeRecord() resets
    // for reuse.
    for (Update* u : updates_) {
        if (u->dead) {
            // The owner may already hold a newer update scheduled in the same tick; that one must
            // stay.
            if (u->owner->update == u) u->owner->update = nullptr;
            freeUpdate(u);
        } else {
            u->fresh = false;
            // Survivors are moved down in place, which keeps their order and allocates nothing.
            updates_[liveUpdates++] = u;
        }
    }
    updates_.resize(liveUpdates);
    size_t kept = 0;
    for (Record* r : records_) {
        if (r->dead) {
            freeRecord(r);
            continue;
        }
        auto& timers = r->timers;
        size_t live = 0;
        for (Timer* t : timers) {
            if (t->dead) {
                freeTimer(t);
            } else {
                t->fresh = false;
                timers[live++] = t;
            }
        }
        timers.resize(live);
        records_[kept++] = r;
    }
    records_.resize(kept);
    if (updatesUnsorted_) sortUpdates();
    // Last: releasing may destroy targets, whose destructors call back into the scheduler.
    for (size_t i = 0; i < releaseLater_.size(); ++i) releaseLater_[i]->release();
    releaseLater_.clear();
}

}  // namespace eng
