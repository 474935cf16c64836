/*
 * Draws one meadow building and follows its model unit through upgrades. Construction picks the
 * building's layout file from the unit's id, loads it through loadXML and subscribes to the unit's
 * upgrade and restore signals. An upgrade turns the current skin into the previous one, loads the
 * new level's variant and drops it in frame by frame from process; onDropFinished then deletes the
 * old skin, plays the sound and checks awards. A restore loads the skin without parts and shows it
 * at once. The plot panel stands in for the building at level zero and during a drop.
 */
#include "game/development/UnitView.h"

#include "engine/core/DocumentHold.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/String.h"
#include "engine/core/WidgetSets.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/LayoutFile.h"
#include "game/development/BuildingScreen.h"
#include "game/development/UpgradeVariant.h"
#include "game/model/GameServices.h"
#include "game/model/GameSoundsLink.h"
#include "game/model/MeadowController.h"
#include "game/model/MeadowUnit.h"
#include "game/model/ModelRecords.h"
#include "game/model/ModelXml.h"
#include "game/model/Signal.h"

namespace {

// Ids that get special handling; each value is also the index of the building's name in
// kBuildingFiles below.
enum eUnitId {
    SEED_BED = 17,
    BIRD_HOUSE = 22,
    DOGS_FACTORY = 25,
};

// Indexed by unit id: id 17 reads "seed_bed", giving "Meadow/View/buildings/seed_bed.xml".
const char* const kBuildingFiles[] = {
    "hen_house",       "cheese_house", "mill_house",    "bee_house",      "bakery_house",  "cake_house",
    "goat_house",      "wool_house",   "cow_house",     "spinning_house", "textile_house", "molding_house",
    "adornment_house", "warehouse",    "clothes_house", "stone_house",    "pier",          "seed_bed",
    "bench",           "water_pump",   "fountain",      "dog_house",      "bird_house",    "butterfly_factory",
    "cats_factory",    "dogs_factory"};

// The children of the element's child called name, or an empty list when the element or that child
// is absent.
std::vector<Engine::IXmlNode*> childrenOf(Engine::IXmlNode* element, const char* name) {
    Engine::IXmlNode* list = nullptr;
    if (!element || !element->findNode(name, list) || !list)
        return {};
    return ModelXml::children(list);
}

IGameSounds* sounds() {
    return GameServices::getGameSounds();
}

} // namespace

// The panel hangs under the screen's widget, and m_layer keeps that parent. Loading the layout
// throws for an id outside the file table, so the signals are connected only for a known id.
cUnitView::cUnitView(IBuildingScreen* layer, cMeadowUnit* unit)
    : cPanel(layer ? layer->getWidget() : nullptr), m_unit(unit), m_screen(layer), m_layer(getParent()) {
    m_id = unit ? unit->getId() : -1;
    loadLayoutFile(*this, getXmlFilePath(m_id));
    if (m_unit) {
        m_upgradedConnection = m_unit->m_changedSignal.connect([this](cMeadowUnit* u) { onUnitUpgraded(u); });
        m_restoredConnection = m_unit->m_restoredSignal.connect([this](cMeadowUnit* u) { onUnitRestored(u); });
    }
    updatePlot();
}

cUnitView::~cUnitView() {
    // The variants are children of this view and go with it.
    m_upgradedConnection.disconnect();
    m_restoredConnection.disconnect();
}

// After the disconnects, signals from the old unit no longer reach this view; with no unit,
// updatePlot hides the plot.
void cUnitView::releaseUnit() {
    m_upgradedConnection.disconnect();
    m_restoredConnection.disconnect();
    m_unit = nullptr;
    updatePlot();
}

// Ids from 0 to 25 are valid; a negative id, or one of 26 or more, throws.
std::string cUnitView::getXmlFilePath(int32_t id) {
    if (id < 0 || id >= int32_t(sizeof(kBuildingFiles) / sizeof(kBuildingFiles[0])))
        throw Engine::cStringA("cUnitView::getXmlFilePath(): unknown unit's id: " + std::to_string(id));
    return std::string("Meadow/View/buildings/") + kBuildingFiles[id] + ".xml";
}

void cUnitView::loadXML(const Engine::IXmlNode* node) {
    cPanel::loadXML(node);
    // "silence_timer" is passed on as the two time arguments of playSingle in playUnitSound.
    Engine::parseInt(m_point, node->getAttribute(L"point"));
    Engine::parseString(m_unitSound, node->getAttribute(L"unit_sound"));
    Engine::parseVector2(m_silenceTimer, node->getAttribute(L"silence_timer"));
    Engine::IXmlNode* plot = nullptr;
    if (node->findNode("Plot", plot) && plot) {
        // The plot panel is made once and reloaded in place when the layout is read again.
        if (!m_plot)
            m_plot = new Engine::cPanel(this);
        m_plot->loadXML(plot);
    }
    m_upgradeIcons.clear();
    for (Engine::IXmlNode* upgrade : childrenOf(const_cast<Engine::IXmlNode*>(node), "Upgrades")) {
        const std::vector<Engine::IXmlNode*> variants = childrenOf(upgrade, "Variants");
        // An upgrade without variants keeps an empty icon, so the icons stay in upgrade order.
        Engine::cVisual icon;
        Engine::IXmlNode* iconNode = nullptr;
        // The icon of an upgrade is the one in its first variant; getUpgradeIcon reads them by
        // 0-based index.
        if (!variants.empty() && variants.front()->findNode("Icon", iconNode) && iconNode)
            icon.loadXML(iconNode);
        m_upgradeIcons.push_back(icon);
    }
}

const Engine::cVisual& cUnitView::getUpgradeIcon(int32_t index) const {
    if (m_upgradeIcons.empty())
        throw Engine::cStringA("cUnitView::getUpgradeIcon(): number of variants in 0");
    if (index < 0 || index >= int32_t(m_upgradeIcons.size()))
        throw Engine::cStringA("cUnitView::getUpgradeIcon(): wrong upgrade level: " + std::to_string(index));
    return m_upgradeIcons[size_t(index)];
}

// Levels count from 1: with three upgrades, level 2 gives the second element and level 4 throws. A
// file without upgrades gives null, and the callers then return quietly.
Engine::IXmlNode* cUnitView::upgradeElement(Engine::IXmlNode* root, int32_t level, const char* where) const {
    const std::vector<Engine::IXmlNode*> upgrades = childrenOf(root, "Upgrades");
    if (upgrades.empty())
        return nullptr;
    if (level < 1 || level > int32_t(upgrades.size()))
        throw Engine::cStringA(std::string("cUnitView::") + where + "(): skins for upgrade number = " +
                               std::to_string(level) + " was not found for unit with id = " + std::to_string(m_id));
    return upgrades[size_t(level - 1)];
}

// At level 0 the plot is shown instead, so there is no skin to load. The layout file is opened
// again on each call, and the unit's variant picks the skin within the level's list, counting from
// 0.
void cUnitView::updateUpgradeSkin(bool withoutParts) {
    const int32_t level = m_unit ? m_unit->getLevel() : 0;
    if (level == 0)
        return;
    if (!m_currentVariant)
        m_currentVariant = new cUpgradeVariant(this);
    const Engine::cDocumentHold document(getXmlFilePath(m_id));
    Engine::IXmlNode* upgrade = upgradeElement(document.get(), level, "updateUpgradeSkin");
    if (!upgrade)
        return;
    const std::vector<Engine::IXmlNode*> variants = childrenOf(upgrade, "Variants");
    if (variants.empty())
        return;
    const int32_t variant = m_unit->getVariant();
    if (variant < 0 || variant >= int32_t(variants.size()))
        throw Engine::cStringA("cUnitView::updateUpgradeSkin(): skins for upgrade number = " + std::to_string(level) +
                               " and variant number " + std::to_string(variant) +
                               " was not found for unit with id = " + std::to_string(m_id));
    // withoutParts is true only on a restore, where the skin is shown whole at once instead of
    // dropping in.
    m_currentVariant->load(variants[size_t(variant)], withoutParts);
    // The skins lie on the screen, not under this view: only the view's own point moves.
    m_position = m_currentVariant->getPosition();
    invalidate();
}

void cUnitView::removeCurrentVariant() {
    // Deleted later, so a variant still in the middle of its own frame is not freed under itself.
    if (m_currentVariant)
        Engine::deleteWidgetLater(m_currentVariant);
    m_currentVariant = nullptr;
}

// Loads every variant of the current level as separate previews, each with its parts, so they can
// be shown one at a time.
void cUnitView::loadAllVariants() {
    const int32_t level = m_unit ? m_unit->getLevel() : 0;
    if (level == 0)
        return;
    if (!m_previewVariants.empty())
        throw Engine::cStringA("cUnitView::loadAllVariants(): garbage in unit's variants");
    const Engine::cDocumentHold document(getXmlFilePath(m_id));
    Engine::IXmlNode* upgrade = upgradeElement(document.get(), level, "loadAllVariants");
    if (!upgrade)
        return;
    Engine::IXmlNode* list = nullptr;
    if (!upgrade->findNode("Variants", list) || !list)
        return;
    const int count = list->getChildCount();
    const std::vector<Engine::IXmlNode*> variants = ModelXml::children(list);
    // The count comes from the element itself, while the variants are read through
    // ModelXml::children; an index past the read list throws.
    for (int i = 0; i < count; ++i) {
        if (size_t(i) >= variants.size())
            throw Engine::cStringA("cUnitView::loadAllVariants(): skins for upgrade number = " + std::to_string(level) +
                                   " and variant number " + std::to_string(i) +
                                   " was not found for unit with id = " + std::to_string(m_id));
        auto* preview = new cUpgradeVariant(this);
        m_previewVariants.push_back(preview);
        preview->load(variants[size_t(i)], false);
    }
}

void cUnitView::process() {
    cPanel::process();
    if (!m_unit)
        return;
    const float dt = Engine::frameDelta();
    // While dropping, updateDrop returns true on the frame the drop ends; the animals move only
    // once the drop is over.
    if (m_dropping) {
        if (m_currentVariant && m_currentVariant->updateDrop(dt))
            onDropFinished();
    } else if (m_currentVariant) {
        m_currentVariant->updateAnimals(dt);
    }
}

void cUnitView::onUnitUpgraded(cMeadowUnit* unit) {
    const int32_t variant = unit->getVariant();
    // A variant of -1, as the preview copy raises in cUpgradeButton::makePreview, loads all
    // variants of the level as previews instead of dropping a single one in.
    if (variant == -1) {
        loadAllVariants();
        return;
    }
    // A level bought while the one before still drops in: the older skin goes now, or it would
    // stay drawn with nobody to release it.
    if (m_previousVariant)
        Engine::deleteWidgetLater(m_previousVariant);
    // With the current pointer cleared, updateUpgradeSkin makes a new variant for the new level
    // while the old one stays drawn underneath until onDropFinished.
    m_previousVariant = m_currentVariant;
    m_currentVariant = nullptr;
    updateUpgradeSkin(false);
    // Set after the skin is loaded and before updatePlot, so the plot shows during the drop.
    m_dropping = true;
    updatePlot();
    if (m_currentVariant)
        m_currentVariant->resetDrop();
    if (m_screen) {
        m_screen->setUnitUpgrading(true);
        // The cat's voice plays only when the screen actually made a cat view for this unit; the
        // variant number picks the sound, e.g. "cat_voice2".
        if (m_screen->createCatView(unit))
            if (IGameSounds* s = sounds())
                s->play("cat_voice" + std::to_string(variant));
    }
    if (m_id == DOGS_FACTORY)
        if (IGameSounds* s = sounds())
            s->play("dog_voice" + std::to_string(variant));
}

void cUnitView::onUnitRestored(cMeadowUnit* unit) {
    removeCurrentVariant();
    // No drop on a restore: the skin is loaded without parts, shown fully and its animals placed
    // by one step right away.
    updateUpgradeSkin(true);
    if (m_currentVariant) {
        m_currentVariant->setShown(true, 1);
        m_currentVariant->updateAnimals(Engine::frameDelta());
    }
    updatePlot();
    if (m_screen)
        m_screen->createCatView(unit);
}

void cUnitView::updatePlot() {
    if (!m_plot)
        return;
    // Shown at level 0 and during a drop; hidden once the unit is released or the drop ends.
    if (m_unit && (m_unit->getLevel() == 0 || m_dropping))
        m_plot->show();
    else
        m_plot->hide();
}

// Clears the drop first so updatePlot hides the plot, and tells the screen the upgrade is over.
void cUnitView::onDropFinished() {
    m_dropping = false;
    updatePlot();
    if (m_screen)
        m_screen->setUnitUpgrading(false);
    playUnitSound();
    if (m_previousVariant)
        Engine::deleteWidgetLater(m_previousVariant);
    m_previousVariant = nullptr;
    if (m_currentVariant) {
        // The new skin is shown fully and its animals take one step at once, so they appear in
        // place on the first frame.
        m_currentVariant->setShown(true, 1);
        m_currentVariant->updateAnimals(Engine::frameDelta());
    }
    if (m_screen)
        if (cMeadowController* controller = m_screen->getController())
            if (m_unit && m_unit->getModel())
                controller->checkUnitsAward(m_unit->getModel()->getUnitsFeature());
    // Only the seed bed brings up the screen's "show all" tip when its drop ends.
    if (m_id == SEED_BED && m_screen)
        m_screen->showShowAllTip();
}

void cUnitView::playUnitSound() {
    // A building without "unit_sound" stays silent.
    if (m_unitSound.empty())
        return;
    if (IGameSounds* s = sounds())
        s->playSingle(m_unitSound, m_silenceTimer.x, m_silenceTimer.y);
}

void cUnitView::setWorking(bool on) {
    // The bird house and the dogs factory never start or stop work; nothing happens either without
    // a loaded skin.
    if (m_id == BIRD_HOUSE || m_id == DOGS_FACTORY || !m_currentVariant)
        return;
    if (on)
        m_currentVariant->startWork();
    else
        m_currentVariant->stopWork();
}

// 0 while no skin is loaded, e.g. at level 0.
float cUnitView::getWorkTime() const {
    return m_currentVariant ? m_currentVariant->getWorkTime() : 0.0f;
}

void cUnitView::playVoices() {
    if (m_currentVariant)
        m_currentVariant->playVoices();
}
