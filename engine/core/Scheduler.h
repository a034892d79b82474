#pragma once
// Frame clock of the game: per-frame updates by priority, then interval timers keyed by
// (target, key).
//
// Timing rule: without a delay the first call comes one interval after scheduling; with a
// delay d the first call comes at d, then one every interval. `repeat` r gives r + 1 calls
// (kRepeatForever: until unscheduled); interval 0 means every frame. Time accumulates in double
// precision and each call carries the remainder, so timers do not drift with the frame rate;
// a long frame fires a timer several times, at most kMaxCatchUp.
//
// Re-entrancy: call-backs may schedule, unschedule (themselves included) and remove targets.
// What is added during a tick runs from the next tick. A target is retained while it has a
// timer or an update, and for the length of each call.
#include <climits>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

// Called with the frame time (per-frame updates) or the interval covered (timers), in seconds.
using SchedulerCallback = std::function<void(float)>;

class Scheduler {
public:
    // Priority of engine services (the action manager) that run before any game update.
    static constexpr int kSystemPriority = INT_MIN;
    static constexpr unsigned kForever = 0xFFFFFFFEu;
    static constexpr unsigned kMaxCatchUp = 10;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Advances every unpaused update and timer by dt (scaled by the time scale).
    void update(float dt);
    // Room for `targets` targets with timers or updates, and for as many let go in one tick.
    void reserveTargets(size_t targets);

    // Calls `callback` every frame; lower priority numbers run first, equal ones in order of
    // scheduling. Scheduling again for the same target replaces the call-back and priority.
    void scheduleUpdate(Ref* target, int priority, bool paused, SchedulerCallback callback);
    void unscheduleUpdate(Ref* target);
    bool isUpdateScheduled(Ref* target) const;

    // Interval timer under `key`. Scheduling an existing key replaces it (call-back and timing
    // start afresh), also from inside its own call-back. `paused` applies to a new target only;
    // a target already known keeps its pause state.
    void schedule(SchedulerCallback callback, Ref* target, std::string_view key, float interval, unsigned repeat,
                  float delay, bool paused);
    void schedule(SchedulerCallback callback, Ref* target, std::string_view key, float interval, bool paused) {
        schedule(std::move(callback), target, key, interval, kForever, 0, paused);
    }
    // One call after `delay`.
    void scheduleOnce(SchedulerCallback callback, Ref* target, std::string_view key, float delay, bool paused) {
        schedule(std::move(callback), target, key, 0, 0, delay, paused);
    }
    void unschedule(std::string_view key, Ref* target);
    bool isScheduled(std::string_view key, Ref* target) const;
    // Timers and update of one target.
    void unscheduleAllForTarget(Ref* target);
    // Everything, engine services included.
    void unscheduleAll();

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(Ref* target) const;
    // Pauses every target and returns those that were running, for resumeTargets.
    std::vector<Ref*> pauseAllTargets();
    void resumeTargets(const std::vector<Ref*>& targets);

    // Multiplies every dt (1 = real time).
    void setTimeScale(float s) { timeScale_ = s; }
    float getTimeScale() const { return timeScale_; }
    // Number of live timers (all targets).
    size_t timerCount() const;

private:
    struct Timer {
        std::string key;
        SchedulerCallback callback;
        double interval = 0;
        double delay = 0;
        double elapsed = 0;
        unsigned repeat = kForever;
        unsigned calls = 0;
        bool waitingForDelay = false;
        bool dead = false;
        bool fresh = false;    // scheduled during the current tick
        bool running = false;  // its call-back is on the stack
    };
    struct Record;
    struct Update {
        Record* owner = nullptr;
        SchedulerCallback callback;
        int priority = 0;
        bool dead = false;
        bool fresh = false;
        bool running = false;
    };
    struct Record {
        Ref* target = nullptr;  // retained while the record lives
        std::vector<Timer*> timers;
        Update* update = nullptr;
        bool paused = false;
        bool dead = false;
    };

    Record* newRecord();
    void freeRecord(Record* record);
    Timer* newTimer();
    void freeTimer(Timer* timer);
    Update* newUpdate();
    void freeUpdate(Update* update);
    Record* find(Ref* target) const;
    Record* findOrCreate(Ref* target, bool paused);
    Timer* findTimer(const Record& record, std::string_view key) const;
    static double snapToDecimal(float seconds);
    void killTimer(Record& record, Timer* timer);
    void killUpdate(Record& record);
    void dropRecordIfEmpty(Record* record);
    void dropRecord(Record* record);
    void insertUpdate(Update* update);
    void sortUpdates();
    void runUpdates(float dt);
    void runTimers(float dt);
    void runTimer(Record& record, Timer* timer, double dt);
    bool fire(Record& record, Timer* timer, float covered);
    void compact();

    // A live record is found through its target (Ref keeps it); a dead one is not.
    void link(Ref* target, Record* record);
    void unlink(Record* record);

    std::vector<Record*> freeRecords_;
    std::vector<Timer*> freeTimers_;
    std::vector<Update*> freeUpdates_;
    std::vector<Record*> records_;
    std::vector<Update*> updates_;  // sorted by priority, stable
    std::vector<Ref*> releaseLater_;
    float timeScale_ = 1;
    bool ticking_ = false;
    bool needsCompaction_ = false;
    bool updatesUnsorted_ = false;
};

}  // namespace eng
