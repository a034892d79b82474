#pragma once
// The small touch ids the game sees for a screen's fingers, whose own ids are arbitrary: 1 to
// kMaxFingers, 0 being the mouse's. A finger keeps its id from the moment it goes down until
// it is released; an eleventh finger gets none.
class FingerIds {
public:
    static constexpr int kMaxFingers = 10;

    // The finger's id; a finger without one gets a free id when `create`. -1: none.
    int idFor(long long finger, bool create);
    // The finger's id is free again.
    void release(long long finger);

private:
    long long fingers_[kMaxFingers] = {};
    bool used_[kMaxFingers] = {};
};
