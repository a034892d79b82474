#pragma once
// Intrusive reference counting shared by every engine object.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

class Scheduler;

// Base of every counted object. Starts with one reference owned by the creator.
class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++refCount_; }
    // Drops one reference; deletes the object when none is left.
    void release();
    // Hands the creator's reference to the current autorelease pool, drained once per frame.
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

private:
    friend class Scheduler;
    unsigned refCount_ = 1;
    // The scheduler's record of this object's timers, kept here so that pausing or ending a
    // crowd's timers looks nothing up.
    const void* schedulerOwner_ = nullptr;
    void* schedulerRecord_ = nullptr;
};

// Objects auto-released during a frame; drained by the scene manager after each frame.
class AutoreleasePool {
public:
    static AutoreleasePool& current();
    void add(Ref* object);
    // Room for `objects` auto-released between two drains (a scene's busiest frame).
    void reserve(size_t objects);
    // Releases every object added since the last drain. Objects added while draining wait for the next drain.
    void drain();
    size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
    std::vector<Ref*> draining_;
};

// Two-phase creation helper: allocate, run init, auto-release or destroy.
template <typename T, typename... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new T();
    if (object->init(static_cast<Args&&>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// Finishes a two-phase creation whose init has other names or arguments:
// T* t = new T(); return autoreleaseIfInit(t, t->initWithStrikePoint(p));
template <typename T>
T* autoreleaseIfInit(T* object, bool initialised) {
    if (initialised) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace eng
