#pragma once
// Owning pointer over Ref: assigning the object already held does nothing,
// otherwise the new one is retained and the old one released.
#include <cstddef>
#include <utility>

#include "engine/base/Ref.h"

namespace eng {

template <typename T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : ptr_(p) {
        if (ptr_) ptr_->retain();
    }
    RefPtr(const RefPtr& o) : ptr_(o.ptr_) {
        if (ptr_) ptr_->retain();
    }
    RefPtr(RefPtr&& o) noexcept : ptr_(o.ptr_) { o.ptr_ = nullptr; }
    template <typename U>
    RefPtr(const RefPtr<U>& o) : ptr_(o.get()) {
        if (ptr_) ptr_->retain();
    }
    ~RefPtr() {
        if (ptr_) ptr_->release();
    }

    // reset() does nothing for the same object, so self-assignment is safe.
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
    RefPtr& operator=(const RefPtr& o) {
        reset(o.ptr_);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        if (this != &o) {
            T* old = ptr_;
            ptr_ = o.ptr_;
            o.ptr_ = nullptr;
            if (old) old->release();
        }
        return *this;
    }
    RefPtr& operator=(T* p) {
        reset(p);
        return *this;
    }

    // Retaining set: same object does nothing; retain new before releasing old.
    void reset(T* p = nullptr) {
        if (p == ptr_) return;
        if (p) p->retain();
        T* old = ptr_;
        ptr_ = p;
        if (old) old->release();
    }

    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    operator T*() const { return ptr_; }

private:
    T* ptr_ = nullptr;
};

}  // namespace eng
