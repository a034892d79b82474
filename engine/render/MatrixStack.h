#pragma once
// Model-view matrix stack for custom drawing: push, change, draw, pop. Fixed depth, so
// pushing never allocates; pushing past the depth is ignored (and so is the matching pop).
#include <cstddef>

#include "engine/render/Matrix.h"

namespace eng {

class MatrixStack {
public:
    static constexpr size_t kMaxDepth = 32;

    MatrixStack() = default;
    void push();
    void pop();
    void loadIdentity() { top() = Mat4::identity(); }
    void load(const Mat4& m) { top() = m; }
    // Each of these post-multiplies the top: the new transform applies to vertices first.
    void multiply(const Mat4& m);
    void multiply(const AffineTransform& t) { multiply(Mat4::fromAffine(t)); }
    void translate(float x, float y, float z = 0) { multiply(Mat4::translation(x, y, z)); }
    // Counter-clockwise, in radians (node rotations are clockwise degrees: pass -degToRad(r)).
    void rotate(float radians) { multiply(Mat4::rotationZ(radians)); }
    void scale(float sx, float sy, float sz = 1) { multiply(Mat4::scaling(sx, sy, sz)); }
    const Mat4& top() const { return stack_[depth_]; }
    Mat4& top() { return stack_[depth_]; }
    size_t depth() const { return depth_; }
    // Back to one identity matrix (start of a frame).
    void reset();

private:
    Mat4 stack_[kMaxDepth];
    size_t depth_ = 0;
    size_t overflow_ = 0;  // pushes ignored past the depth, popped first
};

}  // namespace eng
