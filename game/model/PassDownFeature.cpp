/*
 * Pays for a prize piece that left the board. The rule for its type and amount 1 is looked up, its
 * first value is credited as money, and the gold prize adds that same money to achievement 2.
 */
#include "game/model/PassDownFeature.h"

#include "engine/core/String.h"
#include "game/model/LevelAchievements.h"
#include "game/model/MeadowObjectModel.h"
#include "game/model/ModelRecords.h"

int32_t cPassDownFeature::payForObject(cModelRecords* model, int32_t type) {
    const std::pair<int32_t, int32_t>* rule = model->findTransformationRule(type, 1);
    // A missing rule throws a cStringA naming the key, e.g. "7_1".
    if (!rule)
        throw Engine::cStringA("cPassDownFeature::payForObject(): rule was not found with a given id = " +
                               cModelRecords::makeRuleKey(type, 1));
    const int32_t money = rule->first;
    model->addResourcePoints(cGameResource::MONEY_TYPE, money);
    if (type == cMeadowObjectModel::GOLD_PRIZE_OBJECT_TYPE)
        model->getLevelAchievements()->addValue(2, money);
    return money;
}
