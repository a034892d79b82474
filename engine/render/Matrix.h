#pragma once
// 4x4 column-major matrix for the projection and the model-view stack.
#include "engine/base/Geometry.h"

namespace eng {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    // Orthographic projection of the box [left, right] x [bottom, top] x [-1024, 1024].
    static Mat4 ortho(float left, float right, float bottom, float top);
    static Mat4 translation(float x, float y, float z = 0);
    // Rotation about z, counter-clockwise in radians.
    static Mat4 rotationZ(float radians);
    static Mat4 scaling(float sx, float sy, float sz = 1);
    // The 2D affine transform lifted to 3D (z untouched).
    static Mat4 fromAffine(const AffineTransform& t);

    // this * o (o applies first to a column vector).
    Mat4 operator*(const Mat4& o) const;
    bool operator==(const Mat4& o) const;
    // Transforms a point (z = 0, w = 1); returns x, y.
    Vec2 transformPoint(const Vec2& p) const;
};

}  // namespace eng
