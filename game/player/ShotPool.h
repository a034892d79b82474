#pragma once
// Shots of every kind are recycled: a shot whose flight ended (or that hit) waits here until
// the next shot of its kind is fired, so a battle in full fire makes no new objects once every
// kind has been seen. A waiting shot is out of the scene and out of its list.
#include <vector>

#include "engine/base/RefPtr.h"
#include "player/ProjectileBase.h"

// The shots of one kind the pool keeps.
struct ShotKind {
    std::vector<eng::RefPtr<ProjectileBase>> all;  // each retained once by the pool
    std::vector<ProjectileBase*> free;             // in `all`, waiting to fly again
};

class ShotPool {
public:
    // A shot of kind T for its init, retained once for the caller (auto-release it, or hand it
    // back with giveBack after release when its init fails). Never null.
    template <typename T>
    static T* take() {
        static ShotKind& kind = kindOf<T>();
        if (ProjectileBase* shot = takeFree(kind)) return static_cast<T*>(shot);
        T* shot = new T();  // counted once for the caller
        keep(kind, shot);
        return shot;
    }
    // A shot of kind T given its flight by T's initProjectileAtPostion(args), auto-released;
    // null when that fails (the shot waits in the pool again).
    template <typename T, typename... Args>
    static T* launch(const Args&... args) {
        T* shot = take<T>();
        if (shot->initProjectileAtPostion(args...)) {
            shot->autorelease();
            return shot;
        }
        shot->release();
        giveBack(shot);
        return nullptr;
    }
    // Makes `count` shots of kind T wait, flight ready, before the battle needs them, so the first volleys
    // allocate nothing either.
    template <typename T>
    static void reserve(size_t count) {
        static ShotKind& kind = kindOf<T>();
        for (size_t i = 0; i < count; ++i) {
            T* shot = new T();
            shot->prepareFlight();
            keep(kind, shot);
            shot->release();  // the pool's own reference stays
            giveBack(shot);
        }
    }
    // A shot that left the scene and its list; it is used again once nobody else holds it.
    // Shots of no kind (not made through take) are ignored.
    static void giveBack(ProjectileBase* shot);
    // Lets go of every waiting and flying shot (end of a battle).
    static void clear();
    // Shots kept, waiting or flying (tests).
    static size_t keptCount();
    // Shots of kind T kept, waiting or flying.
    template <typename T>
    static size_t kept() {
        return kindOf<T>().all.size();
    }

private:
    template <typename T>
    static ShotKind& kindOf() {
        static ShotKind& kind = registerKind();
        return kind;
    }
    static ShotKind& registerKind();
    static ProjectileBase* takeFree(ShotKind& kind);
    static void keep(ShotKind& kind, ProjectileBase* shot);
};
