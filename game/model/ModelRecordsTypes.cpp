// The piece types: what the model description says of each, the random draws, and how a level's
// types and offered bonuses are chosen.

#include "game/model/ModelRecords.h"

#include "engine/core/String.h"
#include "game/model/RandomDraw.h"
#include "game/model/UnitsFeature.h"

#include <algorithm>

using Engine::cStringA;

namespace {

// A random type of the list; `operation` and `list` name the caller and the list in its errors.
// The names are plain C strings: every new piece draws here, and a string made of them was a
// heap allocation each time.
int32_t drawType(const std::vector<int32_t>& types, const char* operation, const char* list) {
    // A negative index is taken as an empty list.
    int32_t i = RandomDraw::index(int32_t(types.size()));
    if (i < 0)
        throw cStringA(std::string(operation) + "(): there are no " + list + " types");
    int32_t type = types[size_t(i)];
    // The unsigned cast rejects negatives as well as values above 256: -1 becomes 4294967295 and
    // throws. 256 itself passes.
    if (uint32_t(type) > 256u)
        throw cStringA(std::string(operation) + "(): wrong object type");
    return type;
}

// Appends to a list that keeps at most limit entries, dropping the oldest.
void appendKeepingLast(std::vector<int32_t>& list, int32_t limit, int32_t type) {
    // Drops from the front until there is room. With limit 3, appending d to [a,b,c] gives
    // [b,c,d]. A limit of zero or less empties the list and adds nothing.
    while (!list.empty() && int32_t(list.size()) >= limit)
        list.erase(list.begin());
    if (limit > 0)
        list.push_back(type);
}

} // namespace

int32_t cModelRecords::getRandomAllowedType() const {
    return drawType(m_allowedTypes, "cMeadowModel::getRandomAllowedType", "allowed");
}

int32_t cModelRecords::getRandomLevelType() const {
    return drawType(m_levelTypes, "cMeadowModel::getRandomLevelType", "level");
}

bool cModelRecords::isLevelType(int32_t type) const {
    return std::find(m_levelTypes.begin(), m_levelTypes.end(), type) != m_levelTypes.end();
}

int32_t cModelRecords::getTypeCategory(int32_t type) const {
    auto it = m_typeCategories.find(type);
    if (it == m_typeCategories.end())
        throw cStringA("cMeadowModel::getTypeCategory(): unknown type: " + std::to_string(type));
    return it->second;
}

int32_t cModelRecords::getColourGroup(int32_t type) const {
    auto it = m_colourGroups.find(type);
    return it == m_colourGroups.end() ? -1 : it->second;
}

// A type with no colour group (-1) or a group beyond the flags is neither marked nor reported as
// marked.
void cModelRecords::setColourGroupFlag(std::vector<bool>& flags, int32_t type) const {
    int32_t group = getColourGroup(type);
    if (group >= 0 && group < int32_t(flags.size()))
        flags[size_t(group)] = true;
}

bool cModelRecords::isColourGroupFlagSet(const std::vector<bool>& flags, int32_t type) const {
    int32_t group = getColourGroup(type);
    return group >= 0 && group < int32_t(flags.size()) && flags[size_t(group)];
}

const std::vector<int32_t>& cModelRecords::getTypesOfCategory(int32_t category) const {
    static const std::vector<int32_t> none;
    // A shared static empty list keeps the returned reference valid for a bad category.
    if (category < 0 || category >= int32_t(m_typesByCategory.size()))
        return none;
    return m_typesByCategory[size_t(category)];
}

// Type 7 and amount 1 give "7_1". Only error messages use this text; the rule lookup uses the
// pair.
std::string cModelRecords::makeRuleKey(int32_t type, int32_t amount) {
    return std::to_string(type) + "_" + std::to_string(amount);
}

const std::pair<int32_t, int32_t>* cModelRecords::findTransformationRule(int32_t type, int32_t amount) const {
    auto it = m_transformationRules.find({type, amount});
    return it == m_transformationRules.end() ? nullptr : &it->second;
}

void cModelRecords::addLevelBonusType(int32_t type) {
    appendKeepingLast(m_levelBonusTypes, m_maxBonusesOnLevel, type);
}

void cModelRecords::addLevelObjectType(int32_t type) {
    // Object choices keep one fewer entry than m_maxObjectsOnLevel.
    appendKeepingLast(m_levelObjectTypes, m_maxObjectsOnLevel - 1, type);
}

// Fills the level's types in priority order, and each stage stops once the list is full. First
// come the chosen bonus types, whose bonuses are also made available. Then come the chosen object
// types, then allowed types in list order that are not yet taken and whose colour group is still
// free. Last come random allowed types.
void cModelRecords::defineLevelTypesFromChoices(std::vector<bool>& groupFlags) {
    for (int32_t type : m_levelBonusTypes) {
        if (isLevelTypeListFull())
            return;
        if (!isLevelType(type)) {
            // addBonus throws unless a bonus matches the result, including -1 for a type with no
            // bonus.
            addBonus(getBonusTypeForObjectType(type));
            takeLevelType(groupFlags, type);
        }
    }
    for (int32_t type : m_levelObjectTypes) {
        if (isLevelTypeListFull())
            return;
        takeLevelType(groupFlags, type);
    }
    for (int32_t type : m_allowedTypes) {
        if (isLevelTypeListFull())
            return;
        if (!isLevelType(type) && !isColourGroupFlagSet(groupFlags, type))
            takeLevelType(groupFlags, type);
    }
    // Random allowed types for the rest, as long as an allowed type is left to draw.
    while (!isLevelTypeListFull()) {
        // Without this check the loop could draw forever once every allowed type is taken. With an
        // empty allowed list, it also returns before getRandomAllowedType would throw.
        if (std::all_of(m_allowedTypes.begin(), m_allowedTypes.end(), [this](int32_t t) { return isLevelType(t); }))
            return;
        const int32_t type = getRandomAllowedType();
        if (!isLevelType(type))
            m_levelTypes.push_back(type);
    }
}

void cModelRecords::addRandomLevelBonus(std::vector<bool>& groupFlags) {
    if (isLevelTypeListFull())
        return;
    // Candidates are the object types of available bonuses that are not yet on the level and whose
    // colour group is still free. With none, nothing is added.
    std::vector<int32_t> candidates;
    for (const cGameResource* bonus : getAvailableBonuses()) {
        const int32_t objectType = getObjectTypeForResource(bonus->type);
        if (!isLevelType(objectType) && !isColourGroupFlagSet(groupFlags, objectType))
            candidates.push_back(objectType);
    }
    const int32_t i = RandomDraw::index(int32_t(candidates.size()));
    if (i < 0)
        return;
    takeLevelType(groupFlags, candidates[size_t(i)]);
}

void cModelRecords::addUnitTypesToAllowed() {
    for (int32_t i = 0; i < m_units->getUnitCount(); ++i) {
        cMeadowUnit* unit = m_units->getUnit(i);
        if (!m_units->isUnitUpgraded(unit))
            continue;
        const int32_t type = unit->getObjectType();
        // Only upgraded units with a known type of category 1 are added; duplicates are not
        // checked. An unknown type throws from getTypeCategory.
        if (type != -1 && getTypeCategory(type) == 1)
            m_allowedTypes.push_back(type);
    }
}

void cModelRecords::takeUnlockedTypes(std::vector<bool>& groupFlags) {
    // Pruning repeats until each category above 1 keeps a single type.
    while (pruneUnlockedTypes()) {
    }
    int32_t bonusTypes = 0;
    for (int32_t type : m_unlockedTypes) {
        if (isLevelTypeListFull())
            break;
        if (isColourGroupFlagSet(groupFlags, type))
            continue;
        takeLevelType(groupFlags, type);
        if (getBonusTypeForObjectType(type) != -1)
            ++bonusTypes;
    }
    // The list is cleared even of types left out because the level filled up.
    m_unlockedTypes.clear();
    // If no taken type brings a bonus, one random available bonus is added while bonuses are
    // allowed.
    if (bonusTypes == 0 && m_maxBonusesOnLevel > 0)
        addRandomLevelBonus(groupFlags);
}

// Looks for the first two types sharing a category above 1 and erases the smaller type (the
// earlier one on a tie). [4,9] in category 3 leaves [9]. It returns true after one erase, because
// erasing shifts the indices, and the caller loops.
bool cModelRecords::pruneUnlockedTypes() {
    for (size_t i = 0; i < m_unlockedTypes.size(); ++i) {
        const int32_t a = m_unlockedTypes[i];
        const int32_t category = getTypeCategory(a);
        if (category <= 1)
            continue;
        for (size_t j = i + 1; j < m_unlockedTypes.size(); ++j) {
            const int32_t c = m_unlockedTypes[j];
            if (getTypeCategory(c) != category)
                continue;
            m_unlockedTypes.erase(m_unlockedTypes.begin() + std::ptrdiff_t(a <= c ? i : j));
            return true;
        }
    }
    return false;
}
