#pragma once
// Where an enemy bullet is heading, and the turn between two headings, for the tests that read
// the patterns' lines of fire.
#include <cmath>

#include "player/ProjectileBase.h"

namespace bullet_test {

// From where the bullet is (it has hardly moved) to its target, radians (0 right, anticlockwise).
inline double headingOf(const ProjectileBase* b) {
    const eng::Vec2 d = b->targetPosition - b->getPosition();
    return std::atan2(static_cast<double>(d.y), static_cast<double>(d.x));
}

// Difference of two headings, folded into (-pi, pi].
inline double turnBetween(double a, double b) {
    double d = std::fmod(a - b, 2 * M_PI);
    if (d > M_PI) d -= 2 * M_PI;
    if (d <= -M_PI) d += 2 * M_PI;
    return d;
}

}  // namespace bullet_test
