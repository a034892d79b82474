/*
 * Keeps live resources in a doubly linked list: construction adds at the head, destruction unlinks
 * from any position.
 */
#include "engine/render/DeviceResource.h"

namespace eng {

DeviceResource* DeviceResource::first_ = nullptr;

DeviceResource::DeviceResource(Kind kind) : kind_(kind), next_(first_) {
    if (first_) first_->prev_ = this;
    first_ = this;
}

DeviceResource::~DeviceResource() {
    if (prev_) prev_->next_ = next_;
    else first_ = next_;
    if (next_) next_->prev_ = prev_;
}

}  // namespace eng
