/*
 * Keeps nested transforms in a fixed array, counting the pushes that find it full so that each
 * later pop undoes its own push.
 */
#include "engine/render/MatrixStack.h"

namespace eng {

void MatrixStack::push() {
    // The last usable index is 31, so 31 pushes copy the top and the next is only counted.
    if (depth_ + 1 >= kMaxDepth) {
        ++overflow_;
        return;
    }
    stack_[depth_ + 1] = stack_[depth_];
    ++depth_;
}

void MatrixStack::pop() {
    if (overflow_ > 0) {
        --overflow_;
        return;
    }
    if (depth_ > 0) --depth_;
}

void MatrixStack::multiply(const Mat4& m) { top() = top() * m; }

void MatrixStack::reset() {
    depth_ = 0;
    overflow_ = 0;
    stack_[0] = Mat4::identity();
}

}  // namespace eng
