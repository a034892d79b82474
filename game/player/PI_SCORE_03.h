#pragma once
// A score medal worth 1000 points.
#include "player/PI_SCORE_01.h"

class PI_SCORE_03 : public DropOf<PI_SCORE_03, PI_SCORE_01, kMedal1000> {};
