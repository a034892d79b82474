#pragma once
// A score medal worth 700 points.
#include "player/PI_SCORE_01.h"

class PI_SCORE_02 : public DropOf<PI_SCORE_02, PI_SCORE_01, kMedal700> {};
