/*
 * Keeps one list of shots per kind, each shot held by a pool reference from keep until clear;
 * giveBack marks it waiting and takeFree hands it out again once that reference is the last.
 */
#include "player/ShotPool.h"

#include <memory>

namespace {
std::vector<std::unique_ptr<ShotKind>>& kinds() {
    static std::vector<std::unique_ptr<ShotKind>> list;
    return list;
}
}  // namespace

ShotKind& ShotPool::registerKind() {
    // Each kind has its own allocation, so the references held by kindOf and the pointers held by
    // shots survive the list growing.
    kinds().push_back(std::make_unique<ShotKind>());
    return *kinds().back();
}

ProjectileBase* ShotPool::takeFree(ShotKind& kind) {
    // Newest first; one still held (by a pass that removed it this frame) waits its turn.
    for (size_t i = kind.free.size(); i-- > 0;) {
        ProjectileBase* shot = kind.free[i];
        if (shot->getReferenceCount() != 1) continue;
        kind.free[i] = kind.free.back();
        kind.free.pop_back();
        shot->retain();
        shot->prepareForReuse();
        return shot;
    }
    return nullptr;
}

void ShotPool::keep(ShotKind& kind, ProjectileBase* shot) {
    if (kind.all.capacity() == kind.all.size()) {
        kind.all.reserve(kind.all.size() * 2 + 64);
        // A shot is in free at most once, so with equal room giveBack need not allocate; the room
        // asked for goes 64, 192, 448.
        kind.free.reserve(kind.all.capacity());
    }
    shot->poolKind_ = &kind;
    kind.all.emplace_back(shot);
}

void ShotPool::giveBack(ProjectileBase* shot) {
    if (!shot || !shot->poolKind_ || shot->waitingInPool_) return;
    shot->waitingInPool_ = true;
    shot->poolKind_->free.push_back(shot);
}

void ShotPool::clear() {
    for (auto& kind : kinds()) {
        // Cut off first, so giveBack ignores a shot that is still held elsewhere and lands later.
        for (auto& shot : kind->all) shot->poolKind_ = nullptr;
        std::vector<eng::RefPtr<ProjectileBase>> dying;
        dying.swap(kind->all);
        kind->free.clear();
        dying.clear();
    }
}

size_t ShotPool::keptCount() {
    size_t n = 0;
    for (auto& kind : kinds()) n += kind->all.size();
    return n;
}
