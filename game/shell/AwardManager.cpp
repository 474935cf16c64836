/*
 * Keeps the 21 awards' given flags and thresholds, decides when each is earned, and announces
 * earned awards one at a time through an info panel. Given flags are mirrored in gBoolProps under
 * the names in gAwardTypeNames, so an award's index is both its table slot and its profile key.
 * The check methods compare a controller, record or menu value with the threshold read from
 * Awards/Awards.xml and call giveAward, which queues a hidden cAward. process hands queued awards
 * to the info panel only while the display state is idle, and the panel and dialog callbacks set
 * it back to idle.
 */
#include "game/shell/AwardManager.h"

#include "engine/core/ProfileManager.h"
#include "engine/core/String.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/LayoutFile.h"
#include "game/model/GameResource.h"
#include "game/model/GameServices.h"
#include "game/model/LevelAchievements.h"
#include "game/model/MainMenuLink.h"
#include "game/model/MeadowController.h"
#include "game/model/ModelRecords.h"
#include "game/shell/Award.h"
#include "game/shell/AwardInfoPanel.h"
#include "game/shell/AwardTipDlg.h"

#include <string>

using namespace Engine;

// Position i is award type i, its profile key and the i-th entry of the Awards node, so the order
// must match the file.
const char* const gAwardTypeNames[AWARD_COUNT] = {
    "Award1xMoney",        "Award5xMoney",          "AwardNLevels",     "AwardAllLevels",   "AwardXmoneyOnLevel",
    "AwardXbonusesUsing",  "AwardNoBonusesOnLevel", "AwardNMatches",    "AwardXtimeInGame", "AwardFanOfGame",
    "AwardFiveMinutes",    "AwardChickenBonus",     "AwardAnimalsCare", "AwardBearBonus",   "AwardCatBonus",
    "AwardLightningBonus", "AwardBombBonus",        "AwardMixBonus",    "AwardMaxUpgrade",  "AwardXfiguresSeria",
    "AwardXinRow"};

cAwardManager::cAwardManager(cWidget* parent, cMeadowController* controller)
    : cWidget(parent), m_controller(controller), m_infoPanel(nullptr) {
    // Given flags start from the profile, so an award earned in an earlier session is not given
    // again.
    for (int32_t type = 0; type < AWARD_COUNT; ++type)
        m_awards[type].given = gBoolProps[gAwardTypeNames[type]];
    m_infoPanel = new cAwardInfoPanel(this);
    try {
        loadLayoutFile(*this, "Awards/Awards.xml");
    } catch (...) {
        // The panel has no parent: nothing else would delete it.
        delete m_infoPanel;
        throw;
    }
    // Left shown but disabled; the factory enables its instance after construction.
    show();
    disable();
}

cAwardManager::~cAwardManager() {
    // The queued awards are the panel's children; the panel has no parent and goes with us.
    m_queue.clear();
    delete m_infoPanel;
}

void cAwardManager::registerFactory() {
    GameServices::setAwardManagerFactory([]() -> std::unique_ptr<IAwardManager> {
        // Made without a parent, so the returned unique_ptr is what deletes it.
        auto manager = std::make_unique<cAwardManager>(nullptr, cMeadowController::getInstance());
        manager->enable();
        return manager;
    });
}

void cAwardManager::loadXML(const IXmlNode* root) {
    cWidget::loadXML(root);
    IXmlNode* awards = nullptr;
    if (!root->findNode("Awards", awards))
        throw "cAwardManager::loadXML(): Awards is not found.";
    // A longer list would be written past the table: the file is refused instead.
    const int count = awards->getChildCount();
    if (count > AWARD_COUNT)
        throw std::string("cAwardManager::loadXML(): there are more than 21 awards: ") + std::to_string(count);
    // Entries are matched by position, not by name: the i-th child sets award i's threshold.
    for (int i = 0; i < count; ++i) {
        IXmlNode* entry = nullptr;
        // A child that can't be fetched leaves that award's threshold as it was.
        if (!awards->getNodeAt(i, entry))
            continue;
        float threshold = m_awards[i].threshold;
        parseFloat(threshold, entry->getAttribute(L"AwardData"));
        m_awards[i].threshold = threshold;
    }
}

void cAwardManager::process() {
    cWidget::process();
    // One award at a time: the state stays ANNOUNCING until onInfoPanelFinished, and DIALOG, while
    // the awards dialog is open, holds the queue too.
    if (m_displayState == DISPLAY_IDLE && !m_queue.empty()) {
        m_displayState = DISPLAY_ANNOUNCING;
        showNextAward();
    }
}

void cAwardManager::showNextAward() {
    // Needs a non-empty queue; process calls it only then.
    cAward* award = m_queue.front();
    m_queue.pop_front();
    m_infoPanel->showAward(award);
}

bool cAwardManager::giveAward(int32_t type) {
    if (type < 0 || type >= AWARD_COUNT)
        return false;
    // In the editor nothing is recorded or queued.
    if (m_controller && m_controller->isEditor())
        return false;
    m_awards[type].given = true;
    // Written to the profile at once, so the award counts as given even before it is announced.
    gBoolProps[gAwardTypeNames[type]] = true;
    // A child of the info panel, waiting hidden and disabled in the queue until showNextAward
    // passes it on.
    auto* award = new cAward(m_infoPanel, type);
    award->hide();
    award->disable();
    m_queue.push_back(award);
    return true;
}

bool cAwardManager::isGiven(int32_t type) const {
    return type >= 0 && type < AWARD_COUNT && m_awards[type].given;
}

float cAwardManager::getThreshold(int awardType) {
    return awardType >= 0 && awardType < AWARD_COUNT ? m_awards[awardType].threshold : 0.0f;
}

void cAwardManager::checkValue(int32_t type, float value) {
    // Compared as floats: a threshold of 100 is reached by a value of 100.
    if (!m_awards[type].given && value >= m_awards[type].threshold)
        giveAward(type);
}

void cAwardManager::checkCount(int32_t type, int32_t count) {
    // The threshold is truncated first, so a threshold of 2.9 is met by a count of 2.
    if (!m_awards[type].given && count >= int32_t(m_awards[type].threshold))
        giveAward(type);
}

float cAwardManager::bonusUses(int32_t bonusType) const {
    return float(m_controller->getRecords()->getBonus(bonusType)->uses);
}

void cAwardManager::checkAward1xMoney() {
    // Both money awards read the same money value and differ only by their thresholds from the
    // file.
    if (!m_awards[0].given)
        checkValue(0, float(m_controller->getMoney()));
}

void cAwardManager::checkAward5xMoney() {
    if (!m_awards[1].given)
        checkValue(1, float(m_controller->getMoney()));
}

void cAwardManager::checkAwardNLevels() {
    if (!m_awards[2].given)
        checkValue(2, float(m_controller->getRecords()->getNextLevelNumber()));
}

void cAwardManager::checkAwardAllLevels() {
    // Given as soon as the records report a random level; its threshold is not used.
    if (!m_awards[3].given && m_controller->getRecords()->isRandomLevel())
        giveAward(3);
}

void cAwardManager::checkAwardXmoneyOnLevel() {
    if (!m_awards[4].given)
        checkCount(4, m_controller->getRecords()->getLevelAchievements()->getValue(0));
}

void cAwardManager::checkAwardXbonusesUsing() {
    if (!m_awards[5].given)
        checkCount(5, m_controller->getBonusesUsed());
}

void cAwardManager::checkAwardNoBonusesOnLevel() {
    // Never given once any bonus has been used; otherwise given on a random level or when the next
    // level number reaches the threshold, e.g. threshold 5 with next level 5.
    if (m_awards[6].given || m_controller->getBonusesUsed() != 0)
        return;
    cModelRecords* model = m_controller->getRecords();
    if (model->isRandomLevel() || float(model->getNextLevelNumber()) >= m_awards[6].threshold)
        giveAward(6);
}

void cAwardManager::checkAwardNMatches() {
    if (!m_awards[7].given)
        checkValue(7, float(m_controller->getRecords()->getMatchedObjects()));
}

void cAwardManager::checkAwardXtimeInGame() {
    IMainMenu* menu = GameServices::getMainMenu();
    // Without a main menu nothing is checked, and the award waits for a later call.
    if (!m_awards[8].given && menu)
        checkValue(8, menu->getRunTime());
}

void cAwardManager::checkAwardFanOfGame() {
    IMainMenu* menu = GameServices::getMainMenu();
    if (!m_awards[9].given && menu)
        checkValue(9, menu->getPlayTime());
}

void cAwardManager::checkAwardFiveMinutes() {
    if (!m_awards[10].given)
        checkValue(10, m_controller->getIdleTimer());
}

void cAwardManager::checkAwardAnimalsCare() {
    if (!m_awards[12].given)
        checkValue(12, float(m_controller->getRecords()->getAnimalsCare()));
}

void cAwardManager::checkAwardLightningBonus() {
    if (!m_awards[15].given)
        checkCount(15, m_controller->getLightningsUsed());
}

void cAwardManager::checkAwardBombBonus() {
    if (!m_awards[16].given)
        checkCount(16, m_controller->getBlastsUsed());
}

void cAwardManager::checkAwardMaxUpgrade(bool fullyUpgraded) {
    if (!m_awards[18].given && fullyUpgraded)
        giveAward(18);
}

void cAwardManager::checkAwardXfiguresSeria(int figures) {
    // Play in the editor earns neither figure award.
    if (m_awards[19].given || m_controller->isEditor())
        return;
    checkValue(19, float(figures));
}

void cAwardManager::checkAwardXinRow(int figureSize) {
    if (m_awards[20].given || m_controller->isEditor())
        return;
    checkValue(20, float(figureSize));
}

void cAwardManager::checkBonusAward(int bonusType) {
    int32_t type = -1;
    // Maps bonus types to award slots: 11 or 12 to AwardChickenBonus, 31 or 32 to AwardBearBonus,
    // 41 to AwardCatBonus, 71 to AwardMixBonus. Any other bonus type earns nothing. Uses are
    // counted for the one bonus type passed, not summed over a shared pair.
    switch (bonusType) {
    case 11:
    case 12:
        type = 11;
        break;
    case 31:
    case 32:
        type = 13;
        break;
    case 41:
        type = 14;
        break;
    case 71:
        type = 17;
        break;
    default:
        return;
    }
    if (!m_awards[type].given)
        checkValue(type, bonusUses(bonusType));
}

void cAwardManager::onInfoPanelFinished() {
    // Each callback leaves only its own state, so a late call from the other path cannot end the
    // current display.
    if (m_displayState == DISPLAY_ANNOUNCING)
        m_displayState = DISPLAY_IDLE;
}

void cAwardManager::onAwardTipClosed() {
    if (m_displayState == DISPLAY_DIALOG)
        m_displayState = DISPLAY_IDLE;
}

void cAwardManager::openAwardTip() {
    cAwardTipDlg* dialog = cAwardTipDlg::getInstance();
    // Reuses the one dialog when it already exists.
    if (!dialog)
        dialog = new cAwardTipDlg(nullptr);
    dialog->m_returnCallback = onAwardTipReturn;
    dialog->listenToEscape();
    dialog->fadeIn();
    if (m_controller)
        m_controller->lockInput();
    m_displayState = DISPLAY_DIALOG;
}

// Called by the dialog after it starts fading out; it does nothing when no controller exists.
void onAwardTipReturn() {
    if (cMeadowController* controller = cMeadowController::getInstance())
        controller->resumeAfterAward();
}
