#pragma once
// The craft's shots sorted into screen columns once per collision pass, so that each enemy
// looks only at the shots in the columns its box covers instead of at every shot. It keeps the
// list as it was when sorted, and which of those shots this pass has already spent.
#include <cstdint>
#include <vector>

#include "engine/base/RefPtr.h"

class ProjectileBase;

class ShotColumns {
public:
    // Width of a column in points.
    static constexpr float kColumnWidth = 32;

    // Sorts `shots` by column of their x (shots off the screen go to the edge columns, shots
    // without a number for x are met by every enemy).
    void build(const std::vector<eng::RefPtr<ProjectileBase>>& shots, float screenWidth);
    // Indices into the list as it was built, of the shots whose column meets [lowX, highX],
    // highest index first (the order a walk down the list meets them). Valid until the next call.
    const std::vector<uint32_t>& candidates(float lowX, float highX);

    ProjectileBase* shot(uint32_t index) const { return listed_[index]; }
    size_t builtCount() const { return listed_.size(); }
    // A shot the pass has taken out of the list.
    void markSpent(uint32_t index);
    bool spent(uint32_t index) const { return spent_[index] != 0; }
    size_t spentCount() const { return spentCount_; }

private:
    int columnOf(float x) const;

    std::vector<std::vector<uint32_t>> columns_;  // each in rising index order
    std::vector<uint32_t> everywhere_;            // shots whose x is not a number
    std::vector<uint32_t> picked_;
    std::vector<ProjectileBase*> listed_;
    std::vector<uint8_t> spent_;
    size_t spentCount_ = 0;
};
