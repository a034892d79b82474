#pragma once
// The craft's shots sorted into square cells of the screen once per collision pass, so that
// each enemy looks only at the shots in the cells its box covers instead of at every shot. It
// keeps the list as it was when sorted, and which of those shots this pass has already spent.
#include <cstdint>
#include <vector>

#include "engine/base/RefPtr.h"

class ProjectileBase;

class ShotGrid {
public:
    // Side of a cell in points.
    static constexpr float kCellSide = 32;

    // Sorts `shots` by the cell under them. Shots off the screen go to the ring of edge cells;
    // shots without a number for a coordinate are met by every enemy.
    void build(const std::vector<eng::RefPtr<ProjectileBase>>& shots, float screenWidth, float screenHeight);
    // Room for `shots` shots over a screen of this size, so that no pass grows the grid.
    void reserve(size_t shots, float screenWidth, float screenHeight);
    // Indices into the list as it was built, of the shots whose cell meets the box, highest
    // index first (the order a walk down the list meets them). Valid until the next call.
    const std::vector<uint32_t>& candidates(float lowX, float highX, float lowY, float highY);

    ProjectileBase* shot(uint32_t index) const { return listed_[index]; }
    size_t builtCount() const { return listed_.size(); }
    // A shot the pass has taken out of the list.
    void markSpent(uint32_t index);
    bool spent(uint32_t index) const { return spent_[index] != 0; }
    size_t spentCount() const { return spentCount_; }

private:
    static int lineOf(float v, int lines);

    int columns_ = 0, rows_ = 0;
    std::vector<uint32_t> cellStart_;   // per cell, where its shots begin in byCell_; one more at the end
    std::vector<uint32_t> byCell_;      // shot indices by cell, rising within a cell
    std::vector<uint32_t> cellOfShot_;  // per shot, its cell (or kEverywhere)
    std::vector<uint32_t> everywhere_;
    std::vector<uint32_t> picked_;
    std::vector<ProjectileBase*> listed_;
    std::vector<uint8_t> spent_;
    size_t spentCount_ = 0;
};
