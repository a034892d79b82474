#pragma once
// Finds an element of a list whose elements are unique, looking from both ends at once: the
// oldest and the newest entries (a shot at the end of its flight, the last of a list emptied
// backwards) are found in a step or two instead of a walk over the whole list.
#include <cstddef>

namespace eng {

// Index of the element equal to `value`, or v.size() when there is none.
template <typename List, typename T>
size_t findFromBothEnds(const List& v, const T& value) {
    size_t front = 0, back = v.size();
    while (front < back) {
        if (v[front] == value) return front;
        --back;
        if (v[back] == value) return back;
        ++front;
    }
    return v.size();
}

}  // namespace eng
