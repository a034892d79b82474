#pragma once
// Delivers the host's touch events to targeted single-touch handlers and multi-touch delegates.
//
// Targeted handlers see each new touch in priority order (lower numbers first, equal ones in
// order of registration). A handler that returns true from touchBegan claims the touch and gets
// its moves and its end; a claiming handler that swallows hides the touch from every handler
// and delegate after it. Multi-touch delegates then get, as one set, the touches nobody swallowed.
// Registration and removal are safe during dispatch (they take effect after the event); a
// registered handler that is a Ref is retained until removed.
#include <array>
#include <vector>

#include "engine/core/Touch.h"

namespace eng {

class Ref;

class TargetedTouchDelegate {
public:
    virtual ~TargetedTouchDelegate() = default;
    // Return true to claim the touch.
    virtual bool touchBegan(Touch* touch) {
        (void)touch;
        return false;
    }
    virtual void touchMoved(Touch* touch) { (void)touch; }
    virtual void touchEnded(Touch* touch) { (void)touch; }
    virtual void touchCancelled(Touch* touch) { (void)touch; }
};

class MultiTouchDelegate {
public:
    virtual ~MultiTouchDelegate() = default;
    virtual void touchesBegan(const std::vector<Touch*>& touches) { (void)touches; }
    virtual void touchesMoved(const std::vector<Touch*>& touches) { (void)touches; }
    virtual void touchesEnded(const std::vector<Touch*>& touches) { (void)touches; }
    virtual void touchesCancelled(const std::vector<Touch*>& touches) { (void)touches; }
};

class TouchDispatcher {
public:
    // Fingers tracked at once; more are ignored.
    static constexpr size_t kMaxTouches = 10;

    TouchDispatcher();
    ~TouchDispatcher();

    void addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallowsTouches);
    void addMultiTouchDelegate(MultiTouchDelegate* delegate, int priority);
    void removeDelegate(TargetedTouchDelegate* delegate);
    void removeDelegate(MultiTouchDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(const TargetedTouchDelegate* delegate) const;
    bool isRegistered(const MultiTouchDelegate* delegate) const;

    // While off (during scene transitions) events update the fingers but reach nobody.
    void setDispatchEvents(bool on) { dispatchEvents_ = on; }
    bool isDispatchingEvents() const { return dispatchEvents_; }

    // Host entry points: `count` fingers with their ids and positions in frame pixels (origin
    // top left). Unknown ids on move/end/cancel are ignored.
    void handleTouchesBegin(int count, const int* ids, const float* xs, const float* ys);
    void handleTouchesMove(int count, const int* ids, const float* xs, const float* ys);
    void handleTouchesEnd(int count, const int* ids, const float* xs, const float* ys);
    void handleTouchesCancel(int count, const int* ids, const float* xs, const float* ys);

    // Fingers currently down.
    size_t activeTouchCount() const;
    // Forgets every finger without telling anyone (process end, tests).
    void clearTouches();

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct TargetedEntry {
        TargetedTouchDelegate* delegate;
        Ref* ref;  // the delegate as a Ref (retained), or null
        int priority;
        bool swallows;
        bool dead;
        std::array<bool, kMaxTouches> claimed;
    };
    struct MultiEntry {
        MultiTouchDelegate* delegate;
        Ref* ref;
        int priority;
        bool dead;
    };
    struct Slot {
        Touch touch;
        bool active = false;
        bool swallowed = false;
    };

    void handle(Phase phase, int count, const int* ids, const float* xs, const float* ys);
    void dispatch(Phase phase);
    void dispatchTargeted(Phase phase);
    void dispatchMulti(Phase phase);
    int slotForId(int id) const;
    int freeSlot() const;
    void applyPending();
    void clearClaims(int slot);
    void releaseLater(Ref* ref);
    // Drops the delegate's entry from `list` or `pending` (only marks it during a dispatch).
    template <typename Entry, typename Delegate>
    void removeEntry(std::vector<Entry>& list, std::vector<Entry>& pending, Delegate* delegate);

    std::vector<TargetedEntry> targeted_;
    std::vector<MultiEntry> multi_;
    std::vector<TargetedEntry> pendingTargeted_;
    std::vector<MultiEntry> pendingMulti_;
    std::array<Slot, kMaxTouches> slots_;
    std::vector<int> eventSlots_;  // slots in the event being dispatched
    std::vector<Touch*> scratchTouches_;
    std::vector<Ref*> releaseLater_;
    int dispatchDepth_ = 0;
    bool hasDead_ = false;
    bool dispatchEvents_ = true;
};

}  // namespace eng
