/*
 * Keeps fingers in a fixed table whose slot index plus one is the touch id, so slot 0 gives id 1
 * and a released slot's id goes to a later finger.
 */
#include "hosts/common/FingerIds.h"

int FingerIds::idFor(long long finger, bool create) {
    for (int i = 0; i < kMaxFingers; ++i)
        if (used_[i] && fingers_[i] == finger) return i + 1;
    if (!create) return -1;
    for (int i = 0; i < kMaxFingers; ++i) {
        if (!used_[i]) {
            used_[i] = true;
            fingers_[i] = finger;
            return i + 1;
        }
    }
    return -1;
}

void FingerIds::release(long long finger) {
    for (int i = 0; i < kMaxFingers; ++i)
        if (used_[i] && fingers_[i] == finger) used_[i] = false;
}
