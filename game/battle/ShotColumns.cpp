/*
 * Sorts shots into vertical strips so that a collision test can ask for those near a horizontal
 * range. build must run first and again whenever the list changes, since candidates, shot and the
 * spent marks all use indices into the list it saw.
 */
#include "battle/ShotColumns.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "player/ProjectileBase.h"

// Columns 0 and last hold what lies off screen. At width 640 there are 22: x 0 falls in 1, x 639
// in 20, x 640 in 21. Comparing as float first keeps a huge x from overflowing the int.
int ShotColumns::columnOf(float x) const {
    const int last = static_cast<int>(columns_.size()) - 1;
    if (!(x >= 0)) return 0;
    const float c = std::floor(x / kColumnWidth) + 1;
    return c >= static_cast<float>(last) ? last : static_cast<int>(c);
}

void ShotColumns::build(const std::vector<eng::RefPtr<ProjectileBase>>& shots, float screenWidth) {
    // One column each side for shots past the edges.
    const float width = screenWidth > 0 && screenWidth < 1e5f ? screenWidth : 0;
    const size_t count = static_cast<size_t>(std::ceil(width / kColumnWidth)) + 2;
    // Clearing instead of rebuilding lets the columns reuse their memory from pass to pass.
    if (columns_.size() != count) columns_.resize(count);
    for (auto& column : columns_) column.clear();
    everywhere_.clear();
    listed_.clear();
    for (size_t i = 0; i < shots.size(); ++i) {
        ProjectileBase* shot = shots[i].get();
        listed_.push_back(shot);
        const float x = shot->getPositionX();
        const uint32_t index = static_cast<uint32_t>(i);
        if (std::isnan(x)) everywhere_.push_back(index);
        else columns_[static_cast<size_t>(columnOf(x))].push_back(index);
    }
    spent_.assign(listed_.size(), 0);
    spentCount_ = 0;
}

const std::vector<uint32_t>& ShotColumns::candidates(float lowX, float highX) {
    picked_.clear();
    // Written so that a bound that is not a number also yields no shots.
    if (columns_.empty() || !(lowX <= highX)) return picked_;
    const int first = columnOf(lowX), last = columnOf(highX);
    for (int c = first; c <= last; ++c) {
        const auto& column = columns_[static_cast<size_t>(c)];
        picked_.insert(picked_.end(), column.begin(), column.end());
    }
    picked_.insert(picked_.end(), everywhere_.begin(), everywhere_.end());
    // Each column is in order but their joined list is not. A shot sits in one column only, so no
    // index appears twice.
    std::sort(picked_.begin(), picked_.end(), std::greater<uint32_t>());
    return picked_;
}

void ShotColumns::markSpent(uint32_t index) {
    if (spent_[index]) return;
    spent_[index] = 1;
    ++spentCount_;
}
