// The collision pass's grid of shots: every shot inside an enemy's box is among its candidates,
// highest index first, wherever the shots and the box lie (edges, off the screen, no number).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "battle/ShotGrid.h"
#include "player/ProjectileBase.h"

namespace {

constexpr float kWidth = 640, kHeight = 960;

std::vector<eng::RefPtr<ProjectileBase>> shotsAt(const std::vector<eng::Vec2>& points) {
    std::vector<eng::RefPtr<ProjectileBase>> shots;
    for (const eng::Vec2& p : points) {
        auto* shot = new ProjectileBase();
        shot->setPosition(p);
        shots.emplace_back(shot);
        shot->release();
    }
    return shots;
}

bool inside(const eng::Vec2& p, float lowX, float highX, float lowY, float highY) {
    return !(p.x < lowX || p.x > highX || p.y < lowY || p.y > highY);
}

// Candidates come highest index first, without repeats, and hold every shot the box test passes.
void expectCovers(ShotGrid& grid, const std::vector<eng::RefPtr<ProjectileBase>>& shots, float lowX, float highX,
                  float lowY, float highY) {
    const std::vector<uint32_t> picked = grid.candidates(lowX, highX, lowY, highY);
    for (size_t k = 1; k < picked.size(); ++k) ASSERT_GT(picked[k - 1], picked[k]);
    std::vector<bool> isPicked(shots.size(), false);
    for (uint32_t i : picked) isPicked[i] = true;
    for (size_t i = 0; i < shots.size(); ++i) {
        if (!inside(shots[i]->getPosition(), lowX, highX, lowY, highY)) continue;
        EXPECT_TRUE(isPicked[i]) << "shot " << i << " in box x " << lowX << ".." << highX << " y " << lowY << ".."
                                 << highY;
    }
}

TEST(ShotGridTest, EdgesOffScreenAndNoNumber) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const auto shots = shotsAt({{0, 0},
                                {31.9f, 32},
                                {32, 31.9f},
                                {639.9f, 959.9f},
                                {640, 960},
                                {-50, 500},
                                {700, -20},
                                {320, 2000},
                                {nan, 100},
                                {100, nan},
                                {-inf, inf}});
    ShotGrid grid;
    grid.build(shots, kWidth, kHeight);
    ASSERT_EQ(grid.builtCount(), shots.size());
    const struct {
        float lowX, highX, lowY, highY;
    } boxes[] = {
        {-1, 1, -1, 1},      {31.5f, 32.5f, 31.5f, 32.5f}, {630, 650, 950, 970}, {-100, -10, 400, 600},
        {650, 800, -100, 0}, {300, 340, 1500, 2500},       {90, 110, 90, 110},   {-inf, inf, -inf, inf},
    };
    for (const auto& b : boxes) expectCovers(grid, shots, b.lowX, b.highX, b.lowY, b.highY);
    // Shots with no number for a coordinate are met by every box, as the box test lets them through.
    const std::vector<uint32_t> far = grid.candidates(200, 201, 200, 201);
    EXPECT_NE(std::find(far.begin(), far.end(), 8u), far.end());
    EXPECT_NE(std::find(far.begin(), far.end(), 9u), far.end());
    // A box that is not a range has no candidates.
    EXPECT_TRUE(grid.candidates(nan, 10, 0, 10).empty());
}

TEST(ShotGridTest, RandomCrowdsAndSpentShots) {
    srand48(16);
    std::vector<eng::Vec2> points;
    points.reserve(600);
    for (int i = 0; i < 600; ++i)
        points.emplace_back(static_cast<float>(drand48() * 800 - 80), static_cast<float>(drand48() * 1100 - 70));
    const auto shots = shotsAt(points);
    ShotGrid grid;
    for (int round = 0; round < 2; ++round) {  // a second build reuses the first one's storage
        grid.build(shots, kWidth, kHeight);
        for (int b = 0; b < 200; ++b) {
            const float x = static_cast<float>(drand48() * 800 - 80), y = static_cast<float>(drand48() * 1100 - 70);
            const float w = static_cast<float>(drand48() * 120), h = static_cast<float>(drand48() * 120);
            expectCovers(grid, shots, x, x + w, y, y + h);
        }
    }
    EXPECT_EQ(grid.spentCount(), 0u);
    grid.markSpent(5);
    grid.markSpent(5);
    EXPECT_TRUE(grid.spent(5));
    EXPECT_FALSE(grid.spent(6));
    EXPECT_EQ(grid.spentCount(), 1u);
    grid.build(shots, kWidth, kHeight);
    EXPECT_EQ(grid.spentCount(), 0u);
}

}  // namespace
