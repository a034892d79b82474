/*
 * Turns touch events from the host into calls on registered delegates. A finger holds a slot from
 * its touch-down until it lifts or is cancelled, and handle() maps the host's ids to these slots.
 * Each touch is offered to the targeted delegates in ascending priority; touches that none of them
 * swallowed go to the multi-touch delegates together. While handlers run, additions wait in
 * pending lists and removals only flag the entry, until applyPending() brings the lists up to date
 * and releases what was removed.
 */
#include "engine/core/TouchDispatcher.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/core/SceneManager.h"

namespace eng {

TouchDispatcher::TouchDispatcher() {
    targeted_.reserve(16);
    multi_.reserve(16);
    eventSlots_.reserve(kMaxTouches);
    scratchTouches_.reserve(kMaxTouches);
    releaseLater_.reserve(16);
}

TouchDispatcher::~TouchDispatcher() { removeAllDelegates(); }

namespace {
template <typename Entry>
void insertByPriority(std::vector<Entry>& list, const Entry& e) {
    // After every entry of the same priority: equal priorities keep registration order.
    auto pos =
        std::upper_bound(list.begin(), list.end(), e.priority, [](int p, const Entry& x) { return p < x.priority; });
    list.insert(pos, e);
}

// Dead entries do not count, so a delegate removed during a dispatch can be added again before
// that dispatch ends.
template <typename Entry, typename Delegate>
bool liveIn(const std::vector<Entry>& list, const Delegate* d) {
    for (const Entry& e : list)
        if (!e.dead && e.delegate == d) return true;
    return false;
}
}  // namespace

// Forgets every finger without telling the delegates. Later moves and lifts of those fingers find
// no slot and are ignored.
void TouchDispatcher::clearTouches() {
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].active = false;
        clearClaims(static_cast<int>(i));
    }
}

// During a dispatch the release is queued, so a delegate that removes itself is not destroyed by
// it while its handler is still on the stack.
void TouchDispatcher::releaseLater(Ref* ref) {
    if (!ref) return;
    if (dispatchDepth_ > 0) releaseLater_.push_back(ref);
    else ref->release();
}

void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallowsTouches) {
    // Adding a delegate again changes nothing, not even its priority or swallow setting; remove it
    // first to change those.
    if (!delegate || isRegistered(delegate)) return;
    // A delegate that is also a Ref is retained while registered. For any other the pointer is all
    // that is kept, so it must be removed before it is destroyed.
    TargetedEntry e{delegate, dynamic_cast<Ref*>(delegate), priority, swallowsTouches, false, {}};
    if (e.ref) e.ref->retain();
    if (dispatchDepth_ > 0) pendingTargeted_.push_back(e);
    else insertByPriority(targeted_, e);
}

void TouchDispatcher::addMultiTouchDelegate(MultiTouchDelegate* delegate, int priority) {
    if (!delegate || isRegistered(delegate)) return;
    MultiEntry e{delegate, dynamic_cast<Ref*>(delegate), priority, false};
    if (e.ref) e.ref->retain();
    if (dispatchDepth_ > 0) pendingMulti_.push_back(e);
    else insertByPriority(multi_, e);
}

template <typename Entry, typename Delegate>
void TouchDispatcher::removeEntry(std::vector<Entry>& list, std::vector<Entry>& pending, Delegate* delegate) {
    if (!delegate) return;
    // The delegate may have been added during this same dispatch and still be pending. It has at
    // most one live entry across both lists, so the first match ends the search.
    for (auto* entries : {&list, &pending}) {
        for (size_t i = 0; i < entries->size(); ++i) {
            Entry& e = (*entries)[i];
            if (e.dead || e.delegate != delegate) continue;
            Ref* ref = e.ref;
            // The dispatch loops hold references into these vectors, so erasing now would move
            // entries under them.
            if (dispatchDepth_ > 0) {
                e.dead = true;
                hasDead_ = true;
            } else {
                entries->erase(entries->begin() + static_cast<std::ptrdiff_t>(i));
            }
            // Comes after the list change and uses the copied pointer: the entry may be gone, and
            // a destructor run from here may ask for the same removal again.
            releaseLater(ref);
            return;
        }
    }
}

void TouchDispatcher::removeDelegate(TargetedTouchDelegate* delegate) {
    removeEntry(targeted_, pendingTargeted_, delegate);
}

void TouchDispatcher::removeDelegate(MultiTouchDelegate* delegate) { removeEntry(multi_, pendingMulti_, delegate); }

void TouchDispatcher::removeAllDelegates() {
    auto drop = [this](auto& list) {
        for (auto& e : list) {
            if (e.dead) continue;
            // Flagged before the release, so that a destructor removing the same delegate finds no
            // live entry.
            e.dead = true;
            releaseLater(e.ref);
        }
        if (dispatchDepth_ == 0) list.clear();
    };
    drop(targeted_);
    drop(pendingTargeted_);
    drop(multi_);
    drop(pendingMulti_);
    // The lists are left as they are during a dispatch; this makes applyPending() sweep them.
    if (dispatchDepth_ > 0) hasDead_ = true;
}

bool TouchDispatcher::isRegistered(const TargetedTouchDelegate* delegate) const {
    return liveIn(targeted_, delegate) || liveIn(pendingTargeted_, delegate);
}

bool TouchDispatcher::isRegistered(const MultiTouchDelegate* delegate) const {
    return liveIn(multi_, delegate) || liveIn(pendingMulti_, delegate);
}

size_t TouchDispatcher::activeTouchCount() const {
    size_t n = 0;
    for (const Slot& s : slots_)
        if (s.active) ++n;
    return n;
}

int TouchDispatcher::slotForId(int id) const {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].active && slots_[i].touch.getId() == id) return static_cast<int>(i);
    return -1;
}

int TouchDispatcher::freeSlot() const {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (!slots_[i].active) return static_cast<int>(i);
    return -1;
}

// Slots are reused, so a claim left behind would send a delegate the moves of a later finger it
// never accepted.
void TouchDispatcher::clearClaims(int slot) {
    for (auto* list : {&targeted_, &pendingTargeted_})
        for (TargetedEntry& e : *list) e.claimed[static_cast<size_t>(slot)] = false;
}

void TouchDispatcher::handleTouchesBegin(int count, const int* ids, const float* xs, const float* ys) {
    // A finger reported down twice (a lost lift): cancel the old touch first.
    for (int k = 0; k < count; ++k) {
        int s = slotForId(ids[k]);
        if (s < 0) continue;
        // The cancel is sent at the last position the host reported, as the new one belongs to the
        // new touch.
        Vec2 last = slots_[static_cast<size_t>(s)].touch.getLocationInView();
        handle(Phase::Cancelled, 1, &ids[k], &last.x, &last.y);
    }
    handle(Phase::Began, count, ids, xs, ys);
}

void TouchDispatcher::handleTouchesMove(int count, const int* ids, const float* xs, const float* ys) {
    handle(Phase::Moved, count, ids, xs, ys);
}

void TouchDispatcher::handleTouchesEnd(int count, const int* ids, const float* xs, const float* ys) {
    handle(Phase::Ended, count, ids, xs, ys);
}

void TouchDispatcher::handleTouchesCancel(int count, const int* ids, const float* xs, const float* ys) {
    handle(Phase::Cancelled, count, ids, xs, ys);
}

void TouchDispatcher::handle(Phase phase, int count, const int* ids, const float* xs, const float* ys) {
    // Hosts deliver events between frames; one raised from inside a handler is dropped.
    if (count <= 0 || !ids || !xs || !ys || dispatchDepth_ > 0) return;
    const SceneManager& manager = SceneManager::instance();
    eventSlots_.clear();
    for (int k = 0; k < count; ++k) {
        Vec2 view(xs[k], ys[k]);
        Vec2 design = manager.convertToGL(view);
        // A new finger takes the first free slot and is made active below at once, so the next
        // finger in the same event gets a different one.
        int s = phase == Phase::Began ? freeSlot() : slotForId(ids[k]);
        if (s < 0) continue;  // unknown finger, or too many fingers
        // If one event lists a finger twice, the first position counts and the touch is delivered
        // once.
        if (std::find(eventSlots_.begin(), eventSlots_.end(), s) != eventSlots_.end()) continue;
        Slot& slot = slots_[static_cast<size_t>(s)];
        if (phase == Phase::Began) {
            slot.touch.start(ids[k], view, design);
            slot.active = true;
            clearClaims(s);
        } else {
            slot.touch.moveTo(view, design);
        }
        // Swallowing is worked out anew for each event, while claims last for the whole touch: a
        // claiming delegate that swallows sets this again on every move.
        slot.swallowed = false;
        eventSlots_.push_back(s);
    }
    if (eventSlots_.empty()) return;
    // With dispatching off the slots are still kept up to date, so lifted fingers free theirs. A
    // touch that began meanwhile has no claims, so targeted delegates do not receive its later
    // events either.
    if (dispatchEvents_) dispatch(phase);
    // Slots are given up only after the dispatch, so during the final call the touch still counts
    // as active.
    if (phase == Phase::Ended || phase == Phase::Cancelled) {
        for (int s : eventSlots_) {
            slots_[static_cast<size_t>(s)].active = false;
            clearClaims(s);
        }
    }
}

void TouchDispatcher::dispatch(Phase phase) {
    ++dispatchDepth_;
    dispatchTargeted(phase);
    dispatchMulti(phase);
    if (--dispatchDepth_ == 0) applyPending();
}

void TouchDispatcher::dispatchTargeted(Phase phase) {
    // Entries added during dispatch wait in the pending list, so this vector does not move.
    const size_t n = targeted_.size();
    // Each finger goes through the whole list before the next one starts, so delegates can claim
    // different fingers of the same event.
    for (int s : eventSlots_) {
        Slot& slot = slots_[static_cast<size_t>(s)];
        const size_t si = static_cast<size_t>(s);
        for (size_t i = 0; i < n; ++i) {
            TargetedEntry& e = targeted_[i];
            if (e.dead) continue;
            if (phase == Phase::Began) {
                bool claims = e.delegate->touchBegan(&slot.touch);
                // A delegate that removed itself in touchBegan gets no claim even if it returned
                // true, and the touch goes on to the next one.
                if (!claims || e.dead) continue;
                e.claimed[si] = true;
            } else {
                // Only delegates that accepted the touch at its start hear of its moves and its
                // end.
                if (!e.claimed[si]) continue;
                if (phase == Phase::Moved) {
                    e.delegate->touchMoved(&slot.touch);
                } else {
                    e.claimed[si] = false;
                    if (phase == Phase::Ended) e.delegate->touchEnded(&slot.touch);
                    else e.delegate->touchCancelled(&slot.touch);
                }
            }
            // With a swallowing delegate at priority -1 and another at 0, a touch claimed by the
            // first never reaches the second; if the first declines, the second is asked. A claim
            // without swallowing lets further delegates claim the same touch. The flag can be read
            // even if the handler removed its delegate, since the entry stays in place.
            if (e.swallows) {
                slot.swallowed = true;
                break;
            }
        }
    }
}

void TouchDispatcher::dispatchMulti(Phase phase) {
    // The pointers lead into slots_, whose entries are reused for later fingers, so a handler must
    // not keep them beyond the end of the touch.
    scratchTouches_.clear();
    for (int s : eventSlots_) {
        Slot& slot = slots_[static_cast<size_t>(s)];
        if (!slot.swallowed) scratchTouches_.push_back(&slot.touch);
    }
    // If every touch was swallowed the delegates are not called at all, so they never see an empty
    // list.
    if (scratchTouches_.empty()) return;
    const size_t n = multi_.size();
    for (size_t i = 0; i < n; ++i) {
        MultiEntry& e = multi_[i];
        if (e.dead) continue;
        switch (phase) {
        case Phase::Began: e.delegate->touchesBegan(scratchTouches_); break;
        case Phase::Moved: e.delegate->touchesMoved(scratchTouches_); break;
        case Phase::Ended: e.delegate->touchesEnded(scratchTouches_); break;
        case Phase::Cancelled: e.delegate->touchesCancelled(scratchTouches_); break;
        }
    }
}

void TouchDispatcher::applyPending() {
    // Only the main lists need sweeping: dead pending entries are skipped in the loops below and
    // vanish when their list is cleared.
    if (hasDead_) {
        targeted_.erase(
            std::remove_if(targeted_.begin(), targeted_.end(), [](const TargetedEntry& e) { return e.dead; }),
            targeted_.end());
        multi_.erase(std::remove_if(multi_.begin(), multi_.end(), [](const MultiEntry& e) { return e.dead; }),
                     multi_.end());
        hasDead_ = false;
    }
    // Taken in the order they were added, so equal priorities keep registration order and follow
    // the older entries.
    for (const TargetedEntry& e : pendingTargeted_)
        if (!e.dead) insertByPriority(targeted_, e);
    pendingTargeted_.clear();
    for (const MultiEntry& e : pendingMulti_)
        if (!e.dead) insertByPriority(multi_, e);
    pendingMulti_.clear();
    // Last: a release may destroy a layer, whose exit removes delegates again.
    for (size_t i = 0; i < releaseLater_.size(); ++i) releaseLater_[i]->release();
    releaseLater_.clear();
}

}  // namespace eng
