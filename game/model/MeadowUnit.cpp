/*
 * Builds a unit's upgrade list from its XML element, tracks the level reached and the chosen
 * variant, and answers the current upgrade's price, name and phrases. The level is an index into
 * the upgrade list, and index 0 is a starting record added before the XML upgrades. upgrade()
 * advances the level and fires the changed signal. setLevelAndVariant() restores saved values and
 * fires the restored signal instead. clone() copies the data into a new unit that shares the same
 * model.
 */
#include "game/model/MeadowUnit.h"

#include "engine/core/String.h"
#include "engine/core/Strings.h"
#include "engine/core/XmlNode.h"
#include "game/model/ModelXml.h"
#include "game/model/RandomDraw.h"
#include "game/model/Signal.h"

using Engine::cStringA;
using Engine::IXmlNode;
using ModelXml::readInt;

namespace {

// Returns the text as given when there is no strings table.
std::wstring translated(const std::wstring& text) {
    Engine::cStrings* strings = Engine::getStrings();
    return strings ? std::wstring(strings->translate(text)) : text;
}

std::wstring childText(IXmlNode* node, const char* name) {
    std::wstring text;
    node->getValue(name, text);
    return text;
}

} // namespace

cMeadowUnit::cMeadowUnit(cModelRecords* model) : m_model(model) {}

cMeadowUnit::~cMeadowUnit() = default;

void cMeadowUnit::loadUnits(IXmlNode* node) {
    bool forbidden = false;
    Engine::parseBool(forbidden, node->getAttribute(L"forbidden"));
    m_forbidden = forbidden;
    // The list is rebuilt from scratch, so loading the same unit again replaces its upgrades
    // instead of appending to them.
    m_upgrades.clear();
    IXmlNode* list = nullptr;
    if (!node->findNode("Upgrades", list) || !list)
        throw cStringA("cMeadowUnit::loadUnits(): incorrect GameModel.xml: some unit hasn't upgrades.");
    // A default record goes in at index 0 for the level before any purchase, so XML upgrade k
    // lands at index k. For example, 3 Upgrade children give 4 records: getMaxLevel() is 3, and
    // hasNextUpgrade() stays true while the level is below 3.
    m_upgrades.emplace_back();
    for (IXmlNode* child : ModelXml::children(list)) {
        cUnitUpgrade upgrade;
        // Each read passes the record's own default, so a missing attribute keeps the value
        // cUnitUpgrade starts with.
        upgrade.level = readInt(child, L"level", upgrade.level);
        upgrade.price = readInt(child, L"price_gold", upgrade.price);
        upgrade.object = readInt(child, L"object", upgrade.object);
        upgrade.group = readInt(child, L"group_number", upgrade.group);
        upgrade.name = child->getAttribute(L"name");
        upgrade.description = child->getAttribute(L"descr");
        IXmlNode* phrases = nullptr;
        if (child->findNode("Phrases", phrases) && phrases) {
            upgrade.primaryPhrase = translated(childText(phrases, "Primary"));
            upgrade.regularPhrase = translated(childText(phrases, "Regular"));
            IXmlNode* randoms = nullptr;
            if (phrases->findNode("Randoms", randoms) && randoms) {
                Engine::tXmlNodeList nodes;
                randoms->getNodes("Random", nodes);
                for (IXmlNode* random : nodes)
                    upgrade.randomPhrases.push_back(translated(random->asWString()));
            }
        }
        m_upgrades.push_back(std::move(upgrade));
    }
}

std::wstring cMeadowUnit::getRandomPhrase() const {
    const std::vector<std::wstring>& phrases = current().randomPhrases;
    int32_t i = RandomDraw::lookIndex(int32_t(phrases.size()));
    // A negative draw gives an empty phrase instead of indexing the vector.
    return i < 0 ? std::wstring() : phrases[size_t(i)];
}

const cUnitUpgrade& cMeadowUnit::getUpgrade(int32_t i) const {
    // Both ends are checked, so every getter that goes through current() throws on a level outside
    // the list.
    if (i < 0 || i >= int32_t(m_upgrades.size()))
        throw cStringA("cMeadowUnit::getUpgrade(): wrong upgrade index: " + std::to_string(i));
    return m_upgrades[size_t(i)];
}

namespace {

// The first upgrade of the group; the unit's starting record (index 0) belongs to none.
const cUnitUpgrade* findInGroup(const std::vector<cUnitUpgrade>& upgrades, int32_t group) {
    // The search starts at 1 so the starting record never counts. When several upgrades share a
    // group, the lowest index wins.
    for (size_t i = 1; i < upgrades.size(); ++i)
        if (upgrades[i].group == group)
            return &upgrades[i];
    return nullptr;
}

} // namespace

bool cMeadowUnit::hasUpgradeInGroup(int32_t group) const {
    return findInGroup(m_upgrades, group) != nullptr;
}

const cUnitUpgrade& cMeadowUnit::getUpgradeInGroup(int32_t group) const {
    if (const cUnitUpgrade* upgrade = findInGroup(m_upgrades, group))
        return *upgrade;
    throw cStringA("cMeadowUnit::getUpgradeInGroup(): there is no upgrade in this unit for a group: " +
                   std::to_string(group));
}

void cMeadowUnit::upgrade(int32_t variant) {
    // Past the last upgrade every getter of the current upgrade would fail later, far from here.
    if (!hasNextUpgrade())
        throw cStringA("cMeadowUnit::upgrade(): there is no next upgrade for unit " + std::to_string(m_index));
    // The level rises by exactly one. Listeners are told only after both the level and the variant
    // have been set.
    ++m_level;
    m_variant = variant;
    m_changedSignal(this);
}

// No range check is done here. A level past the list makes the next current() getter throw.
void cMeadowUnit::setLevelAndVariant(int32_t level, int32_t variant) {
    m_level = level;
    m_variant = variant;
    m_restoredSignal(this);
}

// Signals are not copied, so the copy has only its own freshly constructed signal members. The
// upgrade list is copied by value.
std::unique_ptr<cMeadowUnit> cMeadowUnit::clone() const {
    auto copy = std::make_unique<cMeadowUnit>(m_model);
    copy->m_index = m_index;
    copy->m_forbidden = m_forbidden;
    copy->m_level = m_level;
    copy->m_variant = m_variant;
    copy->m_upgrades = m_upgrades;
    return copy;
}
