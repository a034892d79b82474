#include "player/OrbitersExtension.h"

#include <cmath>

#include "app/DataModel.h"
#include "battle/BattleRoster.h"
#include "player/Fighter.h"

OrbitersExtension* OrbitersExtension::create() { return eng::createAutoreleased<OrbitersExtension>(); }

bool OrbitersExtension::init() {
    if (!initWithFile(kImage)) return false;
    orbitRadius = 80;
    orbitPeriod = 2.0f;
    if (const Fighter* craft = BattleRoster::current().fighter()) setPosition(craft->getPosition());
    joinBattle();
    return true;
}

void OrbitersExtension::update(float dt) {
    orbitTime += dt;
    // Wrap by whole turns: dropping the overshoot would let two orbiters slip out of
    // opposition by a frame at a time.
    if (orbitTime > orbitPeriod) orbitTime = orbitPeriod > 0 ? std::fmod(orbitTime, orbitPeriod) : 0;
    const Fighter* craft = BattleRoster::current().fighter();
    if (!craft) return;
    const double a = -M_PI * static_cast<double>(orbitTime);
    setPosition(craft->getPosition() + eng::Vec2(static_cast<float>(orbitRadius * std::cos(a)),
                                                 static_cast<float>(orbitRadius * std::sin(a))));
}
