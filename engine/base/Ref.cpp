#include "engine/base/Ref.h"

#include <cassert>

namespace eng {

Ref::~Ref() = default;

void Ref::release() {
    assert(refCount_ > 0 && "release of a dead object");
    if (refCount_ == 0) return;
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::current().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::current() {
    // Never destroyed: objects may still be released during static destruction.
    static AutoreleasePool* pool = new AutoreleasePool();
    return *pool;
}

void AutoreleasePool::add(Ref* object) {
    if (object) objects_.push_back(object);
}

void AutoreleasePool::reserve(size_t objects) {
    objects_.reserve(objects);
    draining_.reserve(objects);
}

void AutoreleasePool::drain() {
    // Releasing may destroy objects whose destructors auto-release others: those land in
    // objects_ and wait for the next drain.
    draining_.swap(objects_);
    for (Ref* object : draining_) object->release();
    draining_.clear();
}

}  // namespace eng
