#include "effects/PointStores.h"

#include <utility>

namespace point_stores {
namespace {
// Room for this many lists waiting at once before a list let go of is freed instead.
constexpr size_t kMostWaiting = 64;

// Never destroyed: a list let go of after the static destructors ran still finds it.
std::vector<Store>& pool() {
    static auto* all = [] {
        auto* lists = new std::vector<Store>();
        lists->reserve(kMostWaiting);
        return lists;
    }();
    return *all;
}
}  // namespace

Store take(size_t points) {
    std::vector<Store>& all = pool();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].capacity() != points) continue;
        Store found = std::move(all[i]);
        if (i + 1 != all.size()) all[i] = std::move(all.back());
        all.pop_back();
        return found;
    }
    Store made;
    made.reserve(points);
    return made;
}

void giveBack(Store& store) {
    if (store.capacity() == 0) return;
    std::vector<Store>& all = pool();
    store.clear();
    if (all.size() < all.capacity()) all.push_back(std::move(store));
    Store().swap(store);
}

void reserve(size_t points, size_t count) {
    if (points == 0) return;
    for (size_t have = waiting(points); have < count && pool().size() < pool().capacity(); ++have) {
        Store made;
        made.reserve(points);
        pool().push_back(std::move(made));
    }
}

size_t waiting(size_t points) {
    size_t n = 0;
    for (const Store& s : pool()) n += s.capacity() == points ? 1 : 0;
    return n;
}
}  // namespace point_stores
