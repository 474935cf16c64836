/*
 * Shows the level's goal progress as "taken/total" counters. The constructor reads the totals from
 * the board's records before loading the layout, because loadXML uses those totals to pick the
 * backing picture, the text slots and the icons. formatProgressCounters then rewrites whichever
 * labels loadXML created.
 */
#include "game/level/field/InfoPanel.h"

#include "engine/core/XmlNode.h"
#include "engine/gui/Label.h"
#include "engine/gui/LayoutFile.h"
#include "game/level/field/BoardScreenLink.h"
#include "game/model/ModelRecords.h"
#include "game/model/VehiclesFeature.h"

using namespace Engine;

cInfoPanel::cInfoPanel(IBoardScreen* board)
    : cPanel(board->getWidget()), m_records(board->getRecords()), m_back(new cPanel(this)) {
    // Without records both totals stay 0, so loadXML creates no labels or icons and leaves the
    // backing panel unloaded.
    if (m_records) {
        if (cVehiclesFeature* vehicles = m_records->getVehiclesFeature())
            m_vehiclesCount = vehicles->getLevelVehiclesCount();
        m_goldCount = m_records->getGoldPrizesTotal();
    }
    loadLayoutFile(*this, "Meadow/View/InfoPanel.xml");
}

cInfoPanel::~cInfoPanel() = default;

void cInfoPanel::loadXML(const IXmlNode* node) {
    cPanel::loadXML(node);
    const char* back = nullptr;
    const char* vehicles = nullptr;
    const char* gold = nullptr;
    const char* vehiclesIcon = nullptr;
    const char* goldIcon = nullptr;
    // The layout is chosen by which totals are positive. For example, 3 vehicles and no gold gives
    // "VehicleBack", with the vehicle count in "ShortText" beside "ShortVehIcon". With neither
    // total positive, nothing is loaded.
    if (m_vehiclesCount > 0 && m_goldCount > 0) {
        back = "LongBack";
        vehicles = "VehText";
        gold = "GoldText";
        vehiclesIcon = "VehIcon";
        goldIcon = "GoldIcon";
    } else if (m_vehiclesCount > 0) {
        back = "VehicleBack";
        vehicles = "ShortText";
        vehiclesIcon = "ShortVehIcon";
    } else if (m_goldCount > 0) {
        back = "GoldBack";
        gold = "ShortText";
        goldIcon = "ShortGoldIcon";
    }
    // A bare count would not say what it counts.
    const auto icon = [&](const char* name) -> cPanel* {
        IXmlNode* found = nullptr;
        if (!name || !node->findNode(name, found))
            return nullptr;
        auto* panel = new cPanel(this);
        panel->loadXML(found);
        return panel;
    };
    m_vehiclesIcon = icon(vehiclesIcon);
    m_goldIcon = icon(goldIcon);
    IXmlNode* element = nullptr;
    if (back && node->findNode(back, element))
        m_back->loadXML(element);
    if (vehicles) {
        m_vehiclesText = new cLabel(this);
        element = nullptr;
        if (node->findNode(vehicles, element))
            m_vehiclesText->loadXML(element);
    }
    if (gold) {
        m_goldText = new cLabel(this);
        element = nullptr;
        if (node->findNode(gold, element))
            m_goldText->loadXML(element);
    }
}

// Gold shows taken out of total: a total of 5 with 2 left reads "3/5". Vehicles show the number
// already processed out of the level's count.
void cInfoPanel::formatProgressCounters() {
    if (m_goldText)
        m_goldText->setText(std::to_wstring(m_goldCount - m_records->getGoldPrizesLeft()) + L"/" +
                            std::to_wstring(m_goldCount));
    if (m_vehiclesText) {
        const size_t served = m_records->getVehiclesFeature()->getProcessedVehicles().size();
        m_vehiclesText->setText(std::to_wstring(served) + L"/" + std::to_wstring(m_vehiclesCount));
    }
}
