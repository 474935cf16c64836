// Resource and bonus records: money and other resources, the charge and use of bonuses.

#include "game/model/ModelRecords.h"

#include "engine/core/String.h"
#include "game/model/LevelAchievements.h"
#include "game/model/MeadowObjectModel.h"
#include "game/model/RandomDraw.h"
#include "game/model/Signal.h"

#include <algorithm>

using Engine::cStringA;

namespace {

// Builds the thrown error text by appending the decimal type to the message. Every failed lookup
// in this file throws that cStringA, not a std::exception.
cStringA withType(const char* message, int32_t type) {
    return cStringA(message) + std::to_string(type);
}

// The first record of the type; none when the list has no such record.
cGameResource* findByType(const std::vector<cGameResource*>& records, int32_t type) {
    // A linear search that stops at the first match, so a later record with a duplicate type is
    // never reached by any lookup here.
    auto it = std::find_if(records.begin(), records.end(), [type](const cGameResource* r) { return r->type == type; });
    return it == records.end() ? nullptr : *it;
}

} // namespace

// Money also counts in achievement 0. That happens before the lookup, so a missing money record
// still adds to the achievement before the throw. A negative amount lowers the points with no
// floor, and the change signal fires only after the points are updated.
void cModelRecords::addResourcePoints(int32_t type, int32_t amount) {
    if (type == cGameResource::MONEY_TYPE)
        m_achievements->addValue(0, amount);
    cGameResource* resource = findByType(m_resources, type);
    if (!resource)
        throw withType("cMeadowModel::addResourcePoints(): resource type was not found: type = ", type);
    resource->points += amount;
    m_resourceChangedSignal(type);
}

int32_t cModelRecords::getResourcePoints(int32_t type) const {
    const cGameResource* resource = findByType(m_resources, type);
    if (!resource)
        throw withType("cMeadowModel::getResourcePoints(): resource type was not found: type = ", type);
    return resource->points;
}

// Listeners get one change signal per record, each after that record is zeroed.
void cModelRecords::resetResourcePoints() {
    for (cGameResource* resource : m_resources) {
        resource->points = 0;
        m_resourceChangedSignal(resource->type);
    }
}

// Sets available to 1 rather than adding to it, so repeated calls don't stack. Each call restarts
// the charge from zero.
void cModelRecords::addBonus(int32_t type) {
    cGameResource* bonus = findByType(m_bonuses, type);
    if (!bonus)
        throw withType("cMeadowModel::addBonus(): bonus with a given type was not found: type = ", type);
    bonus->points = 0;
    bonus->available = 1;
}

// Below the price, points grow and charged is set once they reach it. At or above the price, the
// points are clamped back to it. With price 10 and points 8, adding 5 gives 13 and sets charged.
// The next call sets the points to 10. Nothing here clears charged.
void cModelRecords::addBonusPoints(int32_t type, int32_t points) {
    cGameResource* bonus = findByType(m_bonuses, type);
    if (!bonus)
        throw withType("cMeadowModel::addBonusPoints(): bonus type was not found: type = ", type);
    if (bonus->points < bonus->price) {
        bonus->points += points;
        if (bonus->points >= bonus->price)
            bonus->charged = true;
    } else {
        bonus->points = bonus->price;
    }
}

cGameResource* cModelRecords::getBonus(int32_t type) const {
    cGameResource* bonus = findByType(m_bonuses, type);
    if (!bonus)
        throw withType("cMeadowModel::getBonus(): bonus with a given type was not found: type = ", type);
    return bonus;
}

// Takes one price's worth of points and counts a use, whatever the charge. Points 4 with price 10
// leave -6. The result is always true; a missing type throws through getBonus.
bool cModelRecords::useBonus(int32_t type) {
    cGameResource* bonus = getBonus(type);
    bonus->points -= bonus->price;
    ++bonus->uses;
    return true;
}

bool cModelRecords::isBonusType(int32_t type) const {
    return findByType(m_bonuses, type) != nullptr;
}

// Every bonus is checked, so when several share the object type, the last one in the list wins.
// The result is -1 when none match.
int32_t cModelRecords::getBonusTypeForObjectType(int32_t objectType) const {
    int32_t result = -1;
    for (const cGameResource* bonus : m_bonuses)
        if (bonus->objectType == objectType)
            result = bonus->type;
    return result;
}

int32_t cModelRecords::getObjectTypeForResource(int32_t type) const {
    if (const cGameResource* bonus = findByType(m_bonuses, type))
        return bonus->objectType;
    throw withType("cMeadowModel::getObjectTypeForResource(): object that gives a needed resource was not found, "
                   "resource type = ",
                   type);
}

// Answers one available bonus per category, the one with the highest type. If types 3 and 5 of one
// category are both available, only 5 is kept, in the slot where that category first appeared.
std::vector<cGameResource*> cModelRecords::getAvailableBonuses() const {
    std::vector<cGameResource*> result;
    for (cGameResource* bonus : m_bonuses) {
        if (bonus->available < 1)
            continue;
        auto kept = std::find_if(result.begin(), result.end(),
                                 [bonus](const cGameResource* b) { return b->category == bonus->category; });
        if (kept == result.end())
            result.push_back(bonus);
        else if (bonus->type > (*kept)->type)
            *kept = bonus;
    }
    return result;
}

// With one offered bonus, that one is chosen. With two, the one with fewer points is chosen, and a
// tie goes to the first. With more, the choice is random among those whose object type is not a
// level type. With none offered, or no such candidate (a negative draw), nothing is chosen.
cGameResource* cModelRecords::chooseVehicleBonus() {
    std::vector<cGameResource*> offered = getAvailableBonuses();
    cGameResource* chosen = nullptr;
    if (offered.size() == 1) {
        chosen = offered[0];
    } else if (offered.size() == 2) {
        chosen = offered[1]->points < offered[0]->points ? offered[1] : offered[0];
    } else if (offered.size() > 2) {
        std::vector<cGameResource*> candidates;
        for (cGameResource* bonus : offered)
            if (!isLevelType(bonus->objectType))
                candidates.push_back(bonus);
        int32_t i = RandomDraw::index(int32_t(candidates.size()));
        if (i >= 0)
            chosen = candidates[size_t(i)];
    }
    // Filling the points to the price does not set charged.
    if (chosen)
        chosen->points = chosen->price;
    return chosen;
}

void cModelRecords::addBonusPointsForObject(cMeadowObjectModel* piece) {
    // A null piece is ignored.
    if (!piece)
        return;
    const int32_t bonus = getBonusTypeForObjectType(piece->getType());
    // Pieces whose type has no bonus add nothing; the others charge their bonus by
    // m_blastedBonusPrice.
    if (bonus != -1)
        addBonusPoints(bonus, m_blastedBonusPrice);
}
