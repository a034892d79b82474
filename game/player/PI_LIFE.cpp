/*
 * Settles life or repair at the drop, with repair also chosen when there is no craft. initKind
 * then reads isLife from the chosen kind's gift, so flag and kind agree.
 */
#include "player/PI_LIFE.h"

#include "app/DataModel.h"
#include "battle/BattleRoster.h"
#include "player/Fighter.h"

PI_LIFE* PI_LIFE::dropItemAtPosition(const eng::Vec2& p) {
    DataModel* model = DataModel::sharedDataModel();
    const Fighter* craft = BattleRoster::current().fighter();
    const bool life = craft && craft->hp == Fighter::kFullHp && model->getFighterLife() <= 4;
    return dropAs<PI_LIFE>(life ? kLifeItem : kRepairItem, p);
}

bool PI_LIFE::initKind(const DropKind& dropKind, const eng::Vec2& p) {
    isLife = dropKind.gift == Gift::Life;
    return DropItem::initKind(dropKind, p);
}
