/*
 * Decides when each of the 26 numbered tutorial tips may appear, shows at most one at a time and
 * records each closed tip in the player's profile. Game code calls checkAndShow repeatedly while a
 * situation holds; the first call for an unshown tip only marks it pending, and process counts its
 * delay down to zero so a later call can create the widget. Tips that point at a control also fade
 * in a fader panel placed at that point. The tip widget reports back through onTipClosed, which
 * records the tip, unlocks the owner's input and may start a block during which no tip shows.
 */
#include "game/shell/TutorialManager.h"

#include "engine/core/Constants.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/ProfileManager.h"
#include "engine/core/String.h"
#include "engine/core/WidgetSets.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/InputFront.h"
#include "engine/gui/LayoutFile.h"
#include "engine/gui/Panel.h"
#include "game/model/GameServices.h"
#include "game/model/MeadowController.h"
#include "game/model/MeadowObjectModel.h"
#include "game/model/PieceView.h"
#include "game/shell/ActionTip.h"
#include "game/shell/AwardTipDlg.h"
#include "game/shell/TipManager.h"

#include <string>

using namespace Engine;

namespace {

// Profile key of a tip's shown flag: tip 7 is "tut7".
std::string flagName(int id) {
    return "tut" + std::to_string(id);
}

bool isZero(const cVector2& point) {
    return point.x == 0 && point.y == 0;
}

// A tip's delay is time the player has the screen: none passes while a dialog or another tip lies
// over it, while it fades or during a screen switch.
bool screenHeld() {
    const cWidget* front = InputFront::front();
    // No front widget counts as held only when takesInput rejects null; a front widget on any
    // layer other than the screen's holds the delay.
    return !InputFront::takesInput(front) || (front && front->getInputLayer() != INPUT_LAYER_SCREEN);
}

cVector2 positionOf(cWidget* control) {
    if (auto* sprite = dynamic_cast<cSprite*>(control))
        return sprite->getPosition();
    // A control that is not a sprite yields the zero vector, which the callers treat as "no
    // position".
    return cVector2();
}

} // namespace

cTutorialManager::cTutorialManager() : cWidget(nullptr), m_fader(new cPanel(this)) {
    for (int id = 0; id < TIP_COUNT; ++id) {
        m_tips[id].id = id;
        // State 2 means shown (from the profile flag), 0 means not yet shown; checkAndShow acts
        // only on 0.
        m_tipStates[id] = gBoolProps[flagName(id)] ? 2 : 0;
    }
    loadLayoutFile(*this, "Meadow/View/Tutorial/Tutorial.xml");
    GameServices::setTutorialManager(this);
    setTutorialTips(this);
}

cTutorialManager::~cTutorialManager() {
    // Unregisters only if still the registered instance, so a newer manager's registration
    // survives.
    if (GameServices::getTutorialManager() == this)
        GameServices::setTutorialManager(nullptr);
    if (getTutorialTips() == this)
        setTutorialTips(nullptr);
    // A tip still on screen is a root widget of its own: it must not call back into us.
    if (m_currentTip && isWidgetAlive(m_currentTip)) {
        m_currentTip->hide();
        deleteWidgetLater(m_currentTip);
    }
}

void cTutorialManager::loadXML(const IXmlNode* node) {
    cWidget::loadXML(node);
    if (cConstants* constants = getConstants()) {
        bool enabled = m_enabled;
        // The constants value overrides the default only when the key exists.
        if (constants->getValue(L"Tutorial", L"enable", enabled))
            m_enabled = enabled;
    }
    IXmlNode* tips = nullptr;
    if (node->findNode("Tips", tips)) {
        // The child's index is the tip id; children past the 26th are ignored.
        const int count = std::min(tips->getChildCount(), TIP_COUNT);
        for (int id = 0; id < count; ++id) {
            IXmlNode* element = nullptr;
            if (!tips->getNodeAt(id, element))
                continue;
            sTip& record = m_tips[id];
            element->getValue("Text", record.text);
            parseVector2(record.center, element->getAttribute(L"Center"));
            parseFloat(record.textMultiplier, element->getAttribute(L"TextMult"));
            parseFloat(record.textInterlinear, element->getAttribute(L"TextInterlinear"));
            parseFloat(record.timer, element->getAttribute(L"Timer"));
            // A tip's delay starts full, so its first request waits the whole timer.
            record.countdown = record.timer;
        }
    }
    IXmlNode* fader = nullptr;
    if (node->findNode("Fader", fader))
        m_fader->loadXML(fader);
    // Hidden whatever the XML says: only checkAndShow shows it.
    m_fader->hide();
    parseFloat(m_showFadeTime, node->getAttribute(L"show_fade_time"));
    // Tip 25 counts as done once the owner reports its interface activated, and is then recorded
    // without showing.
    m_tips[25].doneCheck = isInterfaceActivated;
}

bool cTutorialManager::isInterfaceActivated(cWidget*) {
    cTutorialManager* tutorial = getInstance();
    return tutorial && tutorial->m_owner && tutorial->m_owner->isInterfaceActivated();
}

cTutorialManager::sTip* cTutorialManager::tip(int id) {
    return id >= 0 && id < TIP_COUNT ? &m_tips[id] : nullptr;
}

const cTutorialManager::sTip* cTutorialManager::tip(int id) const {
    return id >= 0 && id < TIP_COUNT ? &m_tips[id] : nullptr;
}

bool cTutorialManager::isTipShown(int id) const {
    return id >= 0 && id < TIP_COUNT && m_tipStates[id] == 2;
}

int cTutorialManager::getCurrentTipId() {
    return m_currentTip ? m_currentTip->getTipId() : -1;
}

float cTutorialManager::getTipTimer(int id) const {
    const sTip* record = tip(id);
    return record ? record->timer : 0.0f;
}

float cTutorialManager::getTipCountdown(int id) const {
    const sTip* record = tip(id);
    return record ? record->countdown : 0.0f;
}

bool cTutorialManager::isTipPending(int id) const {
    const sTip* record = tip(id);
    return record && record->pending;
}

const std::wstring& cTutorialManager::getTipText(int id) const {
    static const std::wstring none;
    const sTip* record = tip(id);
    return record ? record->text : none;
}

const cVector2& cTutorialManager::getTipCenter(int id) const {
    static const cVector2 none;
    const sTip* record = tip(id);
    return record ? record->center : none;
}

void cTutorialManager::startTipTimer(int id, float seconds) {
    if (sTip* record = tip(id)) {
        record->countdown = seconds;
        record->pending = true;
        // Clears the shown state too, so a tip already recorded can be requested again.
        m_tipStates[id] = 0;
    }
}

void cTutorialManager::resetTipTimer(int id) {
    if (sTip* record = tip(id))
        record->countdown = record->timer;
}

void cTutorialManager::cancelTip(int id) {
    if (sTip* record = tip(id))
        record->pending = false;
}

void cTutorialManager::writeTipFlag(int id) {
    gBoolProps[flagName(id)] = true;
}

void cTutorialManager::setTipShown(int tipId) {
    sTip* record = tip(tipId);
    // Tip 17 is shown again whenever it is asked for.
    if (!record || tipId == 17)
        return;
    m_tipStates[tipId] = 2;
    record->pending = false;
    writeTipFlag(tipId);
}

void cTutorialManager::lockOwner(bool locked) {
    if (m_owner)
        m_owner->lockInput(locked);
}

void cTutorialManager::hideFader() {
    if (m_fader->isVisible())
        m_fader->hide();
}

void cTutorialManager::holdTips(bool hold) {
    if (hold) {
        ++m_holds;
        return;
    }
    // A release with no hold outstanding is ignored; with two holds, the first release leaves one
    // and only the second replays the request.
    if (m_holds == 0 || --m_holds > 0)
        return;
    const sRequest request = m_heldRequest;
    // Cleared before the replay, since checkAndShow may store a new request.
    m_heldRequest = sRequest();
    // The control may have gone while the tip waited.
    if (request.id >= 0 && (!request.control || isWidgetAlive(request.control)))
        checkAndShow(request.id, request.type, request.control, nullptr, request.position, request.followTarget);
}

bool cTutorialManager::checkAndShow(int id, int type, cWidget* control, void*, const cVector2& position,
                                    bool followTarget) {
    sTip* record = tip(id);
    // During the block time after tips 0, 2 and 25, every request is refused and nothing is
    // remembered.
    if (!record || !m_enabled || m_blockTime > 0)
        return false;
    if (m_holds > 0) {
        // Only the first request for an unshown tip is kept; later ones during the hold are
        // dropped.
        if (m_heldRequest.id < 0 && m_tipStates[id] == 0)
            m_heldRequest = {id, type, control, position, followTarget};
        return false;
    }
    if (cMeadowController* controller = cMeadowController::getInstance())
        if (controller->isInputLocked() || controller->getBonusEffect())
            return false;
    if (cAwardTipDlg* dialog = cAwardTipDlg::getInstance())
        if (dialog->isVisible())
            return false;
    // One tip at a time: a request while another shows is refused but stays unmarked as pending.
    if (m_tipStates[id] != 0 || m_currentTip)
        return false;
    if (record->doneCheck && record->doneCheck(control)) {
        setTipShown(id);
        return false;
    }
    record->pending = true;
    // Pending lets process count the delay down; a later call with countdown 0 gets past this
    // point.
    if (record->countdown > 0)
        return false;
    lockOwner(true);
    // Only x of position is tested here, so a position on x 0 counts as none.
    if ((type == TIP_ARROW || type == TIP_ACTION) && !control && position.x == 0)
        throw "cTutorialManager::checkAndShow(): neither position nor control was specified for showing tip";
    cCommonHelpTip* shown = nullptr;
    switch (type) {
    case TIP_COMMON: {
        shown = new cCommonHelpTip();
        shown->loadLayout();
        shown->setTipPosition(record->center);
        break;
    }
    case TIP_ARROW: {
        auto* arrow = new cArrowHelpTip(this);
        arrow->loadLayout();
        arrow->setTarget(control);
        arrow->setFollowTarget(followTarget);
        // With no position given, the arrow points at the control's sprite position.
        arrow->setFixedPoint(isZero(position) ? positionOf(control) : position);
        shown = arrow;
        break;
    }
    case TIP_ACTION: {
        auto* action = new cActionTip(this);
        action->loadLayout();
        action->setTarget(control);
        action->setDoneCheck(record->doneCheck);
        // An action tip follows its target only when no fixed position was passed; otherwise it
        // stays at position, falling back to the tip's center from the XML.
        action->setFollowTarget(isZero(position));
        action->setFixedPoint(isZero(position) ? record->center : position);
        shown = action;
        break;
    }
    default:
        // Unlike the check above, this throws a std::string.
        throw "cTutorialManager::checkAndShow(): unknown type of tip: " + std::to_string(type);
    }
    shown->setTextLook(record->textMultiplier, record->textInterlinear);
    shown->setTipId(id);
    shown->showTip(record->text);
    m_currentTip = shown;
    // The action tip needs the player to act on its target, so the input locked above is freed
    // again.
    if (type == TIP_ACTION)
        lockOwner(false);
    if (cTipManager* tips = cTipManager::getInstance())
        tips->hideAllClients();
    // Plain tips have no fader; the others fade it in through process.
    if (type == TIP_COMMON)
        return true;
    m_fader->setPosition(position.x == 0 ? positionOf(control) : position);
    m_fader->setAlpha(0);
    m_fader->show();
    m_fadeInLeft = m_showFadeTime;
    return true;
}

void cTutorialManager::releaseHeldPiece(cCommonHelpTip* closing) {
    cWidget* target = closing->getTarget();
    // The piece may have left the board while its tip showed: a dead view is not touched.
    if (!target || !isWidgetAlive(target))
        return;
    if (auto* held = dynamic_cast<ITutorialHeldPiece*>(target))
        held->releaseFromTip();
    if (auto* view = dynamic_cast<IPieceView*>(target))
        if (cMeadowObjectModel* piece = view->getObject()) {
            piece->setState(0);
            piece->setFlagB(false);
        }
}

void cTutorialManager::onTipClosed(cCommonHelpTip* closing, bool closed) {
    hideFader();
    // The fader hides on every call, but the tip is recorded only when it really closed and is
    // still the current one.
    if (!closed || !closing || !m_currentTip || closing->getTipId() != m_currentTip->getTipId())
        return;
    const int id = closing->getTipId();
    switch (id) {
    case 18:
    case 19:
    case 21:
    case 22:
    case 23:
    case 24:
        // These tips held the piece they pointed at; it is let go before the tip is recorded.
        releaseHeldPiece(closing);
        break;
    default:
        break;
    }
    setTipShown(id);
    m_currentTip = nullptr;
    lockOwner(false);
    if (id == 0 || id == 2 || id == 25)
        m_blockTime = 3.0f;
}

void cTutorialManager::closeCurrentTip() {
    if (!m_currentTip)
        return;
    cCommonHelpTip* closing = m_currentTip;
    setTipShown(closing->getTipId());
    // Cleared before the widget is deleted, so getCurrentTipId and the tip's own close path no
    // longer see it.
    m_currentTip = nullptr;
    if (isWidgetAlive(closing)) {
        closing->hide();
        deleteWidgetLater(closing);
    }
    lockOwner(false);
    hideFader();
}

void cTutorialManager::withdrawCurrentTip() {
    if (!m_currentTip)
        return;
    cCommonHelpTip* withdrawn = m_currentTip;
    m_currentTip = nullptr;
    if (isWidgetAlive(withdrawn)) {
        // Not recorded and not made pending again: the tip returns only when game code asks for it
        // once more.
        releaseHeldPiece(withdrawn);
        withdrawn->hide();
        deleteWidgetLater(withdrawn);
    }
    lockOwner(false);
    hideFader();
}

void cTutorialManager::process() {
    if (!m_owner || !m_owner->hasBoardModel())
        return;
    const float dt = frameDelta();
    if (m_fadeInLeft > 0) {
        m_fadeInLeft -= dt;
        if (m_fadeInLeft <= 0) {
            m_fadeInLeft = 0;
            m_fader->setAlpha(1);
        } else {
            // With show_fade_time 0.5, after 0.2 s m_fadeInLeft is 0.3 and alpha is 1 - 0.3/0.5 =
            // 0.4.
            m_fader->setAlpha(1 - m_fadeInLeft / m_showFadeTime);
        }
    }
    if (m_blockTime > 0)
        m_blockTime -= dt;
    // Delays stand still while a tip points at a target or the screen is held; the fade and block
    // time above still run.
    if ((m_currentTip && m_currentTip->getTarget()) || screenHeld())
        return;
    for (sTip& record : m_tips)
        if (record.pending && record.countdown > 0) {
            record.countdown -= dt;
            // Clamped so checkAndShow's test of countdown > 0 sees exactly 0 once the delay is
            // over.
            if (record.countdown < 0)
                record.countdown = 0;
        }
}
