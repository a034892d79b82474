/*
 * Sorts the pass's shots into a flat, row-major grid and answers box queries by copying index
 * ranges out of it. build comes first and resets the spent marks; candidates then serves one box
 * after another from a single reused list. Spent shots still turn up there, so a caller asks spent
 * itself. The grid holds plain pointers, so the shots must outlive the pass.
 */
#include "battle/ShotGrid.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "player/ProjectileBase.h"

namespace {
constexpr uint32_t kEverywhere = UINT32_MAX;

// Cells across a screen side, plus one each side for shots past the edges.
int linesFor(float side) {
    // Zero, negative, NaN and huge sides count as 0, which keeps the cast in range and leaves the
    // two edge lines. A side of 320 gives 10 + 2 = 12.
    const float points = side > 0 && side < 1e5f ? side : 0;
    return static_cast<int>(std::ceil(points / ShotGrid::kCellSide)) + 2;
}
}  // namespace

int ShotGrid::lineOf(float v, int lines) {
    // The negated test also catches NaN. With 12 lines, -5 gives 0, 31 gives 1, 32 gives 2, and
    // 320 or infinity gives 11.
    if (!(v >= 0)) return 0;
    const float line = std::floor(v / kCellSide) + 1;
    return line >= static_cast<float>(lines - 1) ? lines - 1 : static_cast<int>(line);
}

void ShotGrid::build(const std::vector<eng::RefPtr<ProjectileBase>>& shots, float screenWidth, float screenHeight) {
    columns_ = linesFor(screenWidth);
    rows_ = linesFor(screenHeight);
    const size_t cells = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
    cellStart_.assign(cells + 1, 0);
    listed_.clear();
    cellOfShot_.clear();
    everywhere_.clear();
    // A counting sort: shots per cell, where each cell begins, then the shots in index order.
    for (size_t i = 0; i < shots.size(); ++i) {
        ProjectileBase* shot = shots[i].get();
        listed_.push_back(shot);
        const eng::Vec2 p = shot->getPosition();
        if (std::isnan(p.x) || std::isnan(p.y)) {
            cellOfShot_.push_back(kEverywhere);
            everywhere_.push_back(static_cast<uint32_t>(i));
            continue;
        }
        const uint32_t cell = static_cast<uint32_t>(lineOf(p.y, rows_) * columns_ + lineOf(p.x, columns_));
        cellOfShot_.push_back(cell);
        // Counted one slot up, so the running sum yields starts: counts 2, 0, 1 become 0, 2, 2, 3.
        ++cellStart_[cell + 1];
    }
    for (size_t c = 1; c <= cells; ++c) cellStart_[c] += cellStart_[c - 1];
    byCell_.resize(listed_.size());
    // cellStart_[c] serves as the fill point of cell c and ends up at the start of cell c + 1.
    for (size_t i = 0; i < cellOfShot_.size(); ++i)
        if (cellOfShot_[i] != kEverywhere) byCell_[cellStart_[cellOfShot_[i]]++] = static_cast<uint32_t>(i);
    // Filling left 2, 2, 3, 3 in that example; shifting from the top down restores 0, 2, 2, 3.
    for (size_t c = cells; c > 0; --c) cellStart_[c] = cellStart_[c - 1];
    cellStart_[0] = 0;
    spent_.assign(listed_.size(), 0);
    spentCount_ = 0;
}

void ShotGrid::reserve(size_t shots, float screenWidth, float screenHeight) {
    const size_t cells = static_cast<size_t>(linesFor(screenWidth)) * static_cast<size_t>(linesFor(screenHeight));
    cellStart_.reserve(cells + 1);
    for (std::vector<uint32_t>* list : {&byCell_, &cellOfShot_, &everywhere_, &picked_}) list->reserve(shots);
    listed_.reserve(shots);
    spent_.reserve(shots);
}

const std::vector<uint32_t>& ShotGrid::candidates(float lowX, float highX, float lowY, float highY) {
    picked_.clear();
    if (columns_ == 0 || !(lowX <= highX) || !(lowY <= highY)) return picked_;
    const int firstColumn = lineOf(lowX, columns_), lastColumn = lineOf(highX, columns_);
    const int firstRow = lineOf(lowY, rows_), lastRow = lineOf(highY, rows_);
    for (int r = firstRow; r <= lastRow; ++r) {
        const size_t rowStart = static_cast<size_t>(r) * static_cast<size_t>(columns_);
        // Cells of a row are neighbours in byCell_, so one range covers all its columns.
        const uint32_t begin = cellStart_[rowStart + static_cast<size_t>(firstColumn)];
        const uint32_t end = cellStart_[rowStart + static_cast<size_t>(lastColumn) + 1];
        picked_.insert(picked_.end(), byCell_.begin() + begin, byCell_.begin() + end);
    }
    picked_.insert(picked_.end(), everywhere_.begin(), everywhere_.end());
    std::sort(picked_.begin(), picked_.end(), std::greater<uint32_t>());
    return picked_;
}

void ShotGrid::markSpent(uint32_t index) {
    // A repeated mark must not count twice.
    if (spent_[index]) return;
    spent_[index] = 1;
    ++spentCount_;
}
