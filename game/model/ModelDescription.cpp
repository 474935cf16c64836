// Reading the model description ("Meadow/Model/GameModel.xml") and the level records
// ("Meadow/Model/GameLevels.xml").

#include "game/model/ModelRecords.h"

#include "engine/core/String.h"
#include "engine/core/XmlNode.h"
#include "game/model/LevelAchievements.h"
#include "game/model/ModelGrid.h"
#include "game/model/ModelXml.h"
#include "game/model/UnitsFeature.h"

#include <cstdlib>
#include <memory>
#include <vector>

using Engine::cStringA;
using Engine::IXmlNode;
using ModelXml::children;
using ModelXml::readBool;
using ModelXml::readFloat;
using ModelXml::readInt;
using ModelXml::readWord;

namespace {

// "1_2_3" → 1, 2, 3; an empty piece between two "_" is 0; a trailing "_" adds nothing.
void appendTypeList(const std::string& text, std::vector<int32_t>& out) {
    // Trace of "4_7__9": 4 and 7 are read, then the empty piece gives 0, then 9. For "1_2_" the
    // last start equals the size, so the loop ends after 2. An empty text appends nothing.
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('_', start);
        if (end == std::string::npos)
            end = text.size();
        // atoi turns a piece with no leading digits into 0.
        out.push_back(int32_t(std::atoi(text.substr(start, end - start).c_str())));
        // Skips past the "_". At the end of the text this goes one past the size, which also ends
        // the loop.
        start = end + 1;
    }
}

} // namespace

void cModelRecords::loadModelSettings(IXmlNode* root) {
    // A missing root throws before any field is touched.
    if (!root)
        throw cStringA("cMeadowModel::loadModelSettings(): incorrect GameModel.xml: there is no root element");
    // Every read passes the current value as its default, so an absent attribute keeps what the
    // field already held.
    m_maxObjectsOnLevel = readInt(root, L"max_objects_on_level", m_maxObjectsOnLevel);
    m_maxBonusesOnLevel = readInt(root, L"max_bonuses_on_level", m_maxBonusesOnLevel);
    m_maxVehicleSlots = readInt(root, L"max_vehicle_slots", m_maxVehicleSlots);
    m_movesMultiplier = readFloat(root, L"moves_multiplier", m_movesMultiplier);
    m_maxHelpMoves = readInt(root, L"max_help_moves", m_maxHelpMoves);
    m_colorGroupsAmount = readInt(root, L"color_groups_amount", m_colorGroupsAmount);
    m_updateTime = readFloat(root, L"update_time", m_updateTime);
    m_fallObjSoundDelay = readFloat(root, L"fall_obj_sound_delay", m_fallObjSoundDelay);
    m_comboSoundDelay = readFloat(root, L"combo_sound_delay", m_comboSoundDelay);
    m_seriaBufferTime = readFloat(root, L"seria_buffer_time", m_seriaBufferTime);
    m_superCombo = readInt(root, L"super_combo", m_superCombo);
    m_ultraCombo = readInt(root, L"ultra_combo", m_ultraCombo);
    m_vehicleMoneyParam = readFloat(root, L"vehicle_money_param", m_vehicleMoneyParam);
    m_animalsCareClicks = readInt(root, L"animals_care_clicks", m_animalsCareClicks);
    m_blastedBonusPrice = readInt(root, L"blasted_bonus_price", m_blastedBonusPrice);
    // The types are appended to whatever m_allowedTypes already holds; the list is not cleared
    // first.
    appendTypeList(readWord(root, L"first_level_objects"), m_allowedTypes);
    m_randomLevelsStartNumber = readInt(root, L"random_levels_start_number", m_randomLevelsStartNumber);

    // These four steps run in this order, and each one throws on its own missing section. A
    // failure therefore leaves the earlier steps loaded.
    loadModelResources(root);
    loadModelObjectTypes(root);
    m_units->loadUnits(root);
    m_achievements->loadXML(root);
}

void cModelRecords::loadModelResources(IXmlNode* root) {
    m_resources.clear();
    m_bonuses.clear();
    IXmlNode* list = nullptr;
    if (!root || !root->findNode("GameResources", list) || !list)
        throw cStringA("cMeadowModel::loadModelResources(): incorrect GameModel.xml: <GameResources> tag is absent or "
                       "resources are not defined.");
    for (IXmlNode* node : children(list)) {
        auto record = std::make_unique<cGameResource>();
        record->id = readWord(node, L"id");
        record->type = readInt(node, L"type", record->type);
        record->objectType = readInt(node, L"object_type", record->objectType);
        record->category = readInt(node, L"category", record->category);
        record->price = readInt(node, L"price", record->price);
        record->name = node->getAttribute(L"name");
        record->description = node->getAttribute(L"description");
        record->special = readInt(node, L"special", record->special);
        record->byClick = readInt(node, L"by_click", record->byClick);
        (record->price != 0 ? m_bonuses : m_resources).push_back(record.get());
        // The pointer is taken before the move. Moving the unique_ptr does not move the record, so
        // m_resourceRecords owns the record and the pointer stays valid.
        m_resourceRecords.push_back(std::move(record));
    }
}

void cModelRecords::loadModelObjectTypes(IXmlNode* root) {
    // Gives one empty type list for each category, so any index from 0 up to CATEGORY_COUNT - 1 is
    // valid after loading.
    m_typesByCategory.assign(CATEGORY_COUNT, {});
    m_typeCategories.clear();
    m_colourGroups.clear();
    m_transformationRules.clear();
    IXmlNode* list = nullptr;
    if (!root || !root->findNode("GameObjects", list) || !list)
        throw cStringA("cMeadowModel::loadModelSettings(): incorrect GameModel.xml: <GameObject> tag is absent or no "
                       "one object is defined.");
    for (IXmlNode* node : children(list)) {
        int32_t category = readInt(node, L"category", 0);
        int32_t type = readInt(node, L"type", 0);
        int32_t colourGroup = readInt(node, L"color_group", 0);
        // Type defaults to 0, so two object nodes that both lack a type attribute also count as a
        // duplicate.
        if (m_typeCategories.count(type))
            throw cStringA("cMeadowModel::loadModelObjectTypes(): duplicated game object type in GameModel.xml");
        if (category < 0 || category >= CATEGORY_COUNT)
            throw cStringA("cMeadowModel::loadModelObjectTypes(): category of game object type " +
                           std::to_string(type) +
                           " is out of range [0..11] in GameModel.xml: " + std::to_string(category));
        m_typeCategories[type] = category;
        m_typesByCategory[size_t(category)].push_back(type);
        m_colourGroups[type] = colourGroup;
        // Every child of an object node is read as a transformation rule keyed by (type, amount).
        // A later child with the same amount overwrites the earlier one.
        for (IXmlNode* rule : children(node)) {
            int32_t amount = readInt(rule, L"amount", 0);
            int32_t money = readInt(rule, L"money", 0);
            int32_t bonusPoints = readInt(rule, L"bonus_points", 0);
            m_transformationRules[{type, amount}] = {money, bonusPoints};
        }
    }
}

void cModelRecords::loadAllLevels(IXmlNode* root) {
    // A null root counts as zero levels and so throws below.
    int32_t count = root ? root->getNodeCount() : 0;
    if (count < 1)
        throw cStringA("cMeadowModel::loadAllLevels(): there is no one level is defined");
    // Levels are built in a local vector and moved into m_levels only at the end. A throw on any
    // level leaves the previous m_levels untouched.
    std::vector<cLevelInfo> levels(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        IXmlNode* node = nullptr;
        if (!root->getNodeAt(i, node) || !node)
            throw cStringA("cMeadowModel::loadAllLevels(): can't load level " + std::to_string(i));
        cLevelInfo& level = levels[size_t(i)];
        Engine::cVector2 size(0.0f, 0.0f);
        // The x of "size" is the column count and the y is the row count.
        Engine::parseVector2(size, node->getAttribute(L"size"));
        // The negated form also rejects a NaN size, because a NaN comparison is always false.
        if (!(size.x >= 0.0f && size.y >= 0.0f))
            throw cStringA("cMeadowModel::loadAllLevels(): wrong size of level " + std::to_string(i));
        // The bound is MAX_BOARD_SIDE + 1 with a strict test, so a side of exactly MAX_BOARD_SIDE
        // passes. A side of MAX_BOARD_SIDE + 0.5 also passes and truncates to MAX_BOARD_SIDE
        // below.
        if (!(size.x < float(cModelGrid::MAX_BOARD_SIDE + 1) && size.y < float(cModelGrid::MAX_BOARD_SIDE + 1)))
            throw cStringA("cMeadowModel::loadAllLevels(): level " + std::to_string(i) + " is larger than " +
                           std::to_string(cModelGrid::MAX_BOARD_SIDE) + " x " +
                           std::to_string(cModelGrid::MAX_BOARD_SIDE) + " cells");
        // Fractional sizes are truncated, so a size of 7.9 gives 7 columns.
        level.columns = int32_t(size.x);
        level.rows = int32_t(size.y);
        // There is one empty text for each row, so rows that the XML leaves out stay empty.
        level.cellTexts.assign(size_t(level.rows), std::wstring());
        level.objectTexts.assign(size_t(level.rows), std::wstring());
        // A level without bonuses_amount gets 1.
        level.bonusesAmount = readInt(node, L"bonuses_amount", 1);
        level.vehicleAttr = readBool(node, L"vehicle_attr", false);

        IXmlNode* rows = nullptr;
        if (node->findNode("Rows", rows) && rows) {
            std::vector<IXmlNode*> rowNodes = children(rows);
            // More Rows children than the size allows is an error. Fewer is allowed, and the rest
            // stay empty.
            if (int32_t(rowNodes.size()) > level.rows)
                throw cStringA("cMeadowModel::loadAllLevels(): level " + std::to_string(i) +
                               " has more rows than its size");
            for (size_t k = 0; k < rowNodes.size(); ++k) {
                // Row child k fills text k in document order.
                level.cellTexts[k] = rowNodes[k]->getAttribute(L"cells");
                level.objectTexts[k] = rowNodes[k]->getAttribute(L"objects");
            }
        }
        IXmlNode* vehicles = nullptr;
        if (node->findNode("Vehicles", vehicles) && vehicles) {
            for (IXmlNode* vehicleNode : children(vehicles)) {
                // Slot count and money come from the model settings, so loadModelSettings must run
                // before this for them to reflect GameModel.xml and not the fields' defaults.
                auto vehicle = std::make_unique<cVehicleModel>(m_maxVehicleSlots);
                vehicle->readXml(vehicleNode);
                vehicle->computeMoney(m_vehicleMoneyParam);
                // Each vehicle of a freshly loaded level starts out waiting.
                vehicle->setState(cVehicleModel::WAITING);
                level.vehicles.push_back(std::move(vehicle));
            }
        }
    }
    m_levels = std::move(levels);
}
