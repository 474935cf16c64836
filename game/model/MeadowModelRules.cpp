// Transformation rules: what matched figures pay and charge.

#include "game/model/MeadowModel.h"

#include "engine/core/String.h"
#include "game/model/Signal.h"

using Engine::cStringA;

// Pays one figure and returns its money. A figure of 8 or more positions pays its count squared as
// both money and bonus points, so 8 positions give 64 of each. A shorter figure takes both values
// from the rule for its type and length, and a missing rule throws. Bonus points are added only
// when the type maps to a bonus.
int32_t cMeadowModel::applyTransformationRules(cMeadowFigure& figure) {
    const int32_t type = figure.getType();
    const int32_t amount = figure.getPositionCount();
    int32_t money, bonusPoints;
    if (amount >= 8) {
        // Long runs pay without a rule.
        money = bonusPoints = amount * amount;
    } else {
        const std::pair<int32_t, int32_t>* rule = findTransformationRule(type, amount);
        if (!rule)
            throw cStringA("cMeadowModel::applyTransformationRules(): rule was not found with a given id = " +
                           makeRuleKey(type, amount));
        money = rule->first;
        bonusPoints = rule->second;
    }
    addResourcePoints(cGameResource::MONEY_TYPE, money);
    const int32_t bonus = getBonusTypeForObjectType(type);
    if (bonus != -1)
        addBonusPoints(bonus, bonusPoints);
    return money;
}

void cMeadowModel::payFigures(tFigureList& figures) {
    for (cMeadowFigure& figure : figures) {
        const int32_t money = applyTransformationRules(figure);
        // The signal fires only for a positive sum, at the figure's third position.
        if (money > 0)
            m_pointsEarnedSignal(figure.getPosition(2), money);
        figure.setMatchedState();
    }
}
