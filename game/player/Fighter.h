#pragma once
// The player's craft. Only its base for now: the craft's own code fills this class in.
#include "engine/scene/Sprite.h"

class Fighter : public eng::Sprite {
public:
    Fighter() = default;
};
