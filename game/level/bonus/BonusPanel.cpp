/*
 * Builds and keeps the row of bonus buttons. The layout file is read first; loadXML, called
 * through it, takes the icon positions and the named looks into m_states. createButtons then makes
 * one cBonusView per record the records list as available, places them one offset apart and gives
 * each the looks keyed by its bonus type. refresh updates every button, disables the visible ones
 * while the controller holds a bonus effect, and shows the chicken tip when that button can be
 * pressed.
 */
#include "game/level/bonus/BonusPanel.h"

#include "engine/core/LayoutReader.h"
#include "engine/core/String.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/LayoutFile.h"
#include "game/level/bonus/BonusTip.h"
#include "game/level/bonus/BonusView.h"
#include "game/level/field/BoardScreenLink.h"
#include "game/model/GameResource.h"
#include "game/model/MeadowController.h"
#include "game/model/ModelParts.h"
#include "game/model/ModelRecords.h"
#include "game/shell/SubstrateProgressBar.h"
#include "game/shell/TutorialManager.h"

using namespace Engine;

namespace {
// The tutorial tip that points at a charged chicken bonus.
const int CHICKEN_TIP = 16;
} // namespace

cBonusPanel::cBonusPanel(IBoardScreen* board, cMeadowModel* model, IDevelopmentView* owner)
    : cPanel(board ? board->getWidget() : nullptr), m_records(recordsOf(model)), m_owner(owner) {
    // The layout must come first: createButtons uses the positions and looks it loads.
    loadLayoutFile(*this, "Meadow/View/BonusPanel.xml");
    createButtons();
}

cBonusPanel::~cBonusPanel() = default;

void cBonusPanel::loadXML(const IXmlNode* node) {
    cPanel::loadXML(node);
    cLayoutReader::readVector(node, L"first_icon_pos", m_firstIconPos);
    cLayoutReader::readVector(node, L"icons_offset", m_iconsOffset);
    IXmlNode* states = nullptr;
    if (!node->findNode("States", states))
        return;
    // Each look is keyed by its "id" attribute; a repeated id replaces the earlier look.
    for (int i = 0; i < states->getChildCount(); ++i) {
        IXmlNode* element = nullptr;
        if (!states->getNodeAt(i, element))
            continue;
        cVisual look;
        look.loadXML(element);
        m_states[wideToNarrow(element->getAttribute(L"id"))] = look;
    }
}

void cBonusPanel::createButtons() {
    const std::vector<cGameResource*> records = m_records->getAvailableBonuses();
    m_buttons.reserve(records.size());
    cVector2 position = m_firstIconPos;
    for (cGameResource* record : records) {
        auto* button = new cBonusView(this);
        m_buttons.push_back(button);
        button->setRecord(record);
        button->setRecords(m_records);
        if (auto* tip = dynamic_cast<cBonusTip*>(button->getTip()))
            tip->setBonusView(button);
        // With several type 11 records the last one becomes the chicken button.
        if (record->type == 11) {
            m_chickenButton = button;
            m_hasChickenButton = true;
        }
        // Assigned, not compared: looks from one atlas share a texture and compare equal.
        static_cast<cVisual&>(*button) = getVisualState("bonus" + std::to_string(record->type));
        button->invalidate();
        static_cast<cVisual&>(*button->getProgress()) = getVisualState("bonus_progress" + std::to_string(record->type));
        button->getProgress()->invalidate();
        button->setPosition(position);
        // The position advances for hidden buttons too: first (100, 50) and offset (70, 0) give
        // 100, 170, 240 whether or not the middle one shows.
        position += m_iconsOffset;
        // A record with less than one available is built but kept hidden.
        if (record->available >= 1)
            button->show();
        else
            button->hide();
    }
}

const cVisual& cBonusPanel::getVisualState(const std::string& id) const {
    auto found = m_states.find(id);
    if (found == m_states.end())
        throw cStringA("cBonusPanel::getVisualState(): visual state for a given id was not found: id = " + id);
    return found->second;
}

void cBonusPanel::refresh() {
    // Updating comes first, so the disabling below has the last word for this refresh.
    for (cBonusView* button : m_buttons)
        button->update();
    cMeadowController* controller = cMeadowController::getInstance();
    if (controller && controller->getBonusEffect())
        for (cBonusView* button : m_buttons)
            if (button->isVisible())
                button->disable();
    cTutorialManager* tutorial = cTutorialManager::getInstance();
    // The tip shows only while the chicken button is enabled after the update and no live effect
    // has disabled it.
    if (m_chickenButton && tutorial && m_chickenButton->isEnabled())
        tutorial->checkAndShow(CHICKEN_TIP, cTutorialManager::TIP_ARROW, m_chickenButton, nullptr, cVector2(), false);
}

// First button with a record of that type; buttons without a record are skipped, and null means
// none.
cBonusView* cBonusPanel::findButtonByType(int type) const {
    for (cBonusView* button : m_buttons)
        if (button->getRecord() && button->getRecord()->type == type)
            return button;
    return nullptr;
}
