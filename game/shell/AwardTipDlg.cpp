/*
 * Builds the awards dialog. A progress panel prototype comes from AwardTip.xml; the caption,
 * return button, effect prototype and up to 21 award buttons come from Awards.xml, and each button
 * is given the prototype. On fade in, the buttons' given state is refreshed from the profile
 * flags. The return button or Escape removes the effect and the key hook, fades out and calls
 * m_returnCallback. At most one copy of the effect plays at a time.
 */
#include "game/shell/AwardTipDlg.h"

#include "engine/core/ProfileManager.h"
#include "engine/core/WidgetSets.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/InputFront.h"
#include "engine/gui/Label.h"
#include "engine/gui/LayoutFile.h"
#include "engine/gui/PyroEffect.h"
#include "engine/gui/TextButton.h"
#include "engine/media/InputSystem.h"
#include "engine/platform/KeyCodes.h"
#include "game/shell/AwardButton.h"
#include "game/shell/AwardProgressPanel.h"

using namespace Engine;

cAwardTipDlg::cAwardTipDlg(cWidget* parent) : cFader(parent) {
    setInputLayer(INPUT_LAYER_DIALOG);
    // The prototype is loaded before the dialog's own layout, because loadXML hands it to each
    // button.
    m_progressProto = new cAwardProgressPanel(nullptr);
    loadLayoutFile(*m_progressProto, "Awards/AwardTip.xml");
    m_progressProto->hide();
    // The children exist before the layout is read, so loadXML can fill them.
    m_captionText = new cLabel(this);
    m_returnButton = new cTextButton(this);
    m_pyroProto = new cPyroEffect(this, "");
    loadLayoutFile(*this, "Awards/Awards.xml");
    m_returnButton->setClickCallback(onReturnClicked);
}

cAwardTipDlg::~cAwardTipDlg() {
    hide();
    disable();
    removePyro();
    // The prototype has no parent, so it is deleted here.
    delete m_progressProto;
}

void cAwardTipDlg::loadXML(const IXmlNode* root) {
    cFader::loadXML(root);
    IXmlNode* element = nullptr;
    if (root->findNode("ReturnButton", element))
        m_returnButton->loadXML(element);
    element = nullptr;
    if (root->findNode("CaptionText", element))
        m_captionText->loadXML(element);
    element = nullptr;
    if (root->findNode("AwardPyro", element))
        m_pyroProto->loadXML(element);
    // The effect prototype stays hidden; only its copies are shown.
    m_pyroProto->hide();
    IXmlNode* awards = nullptr;
    if (!root->findNode("Awards", awards))
        return;
    // The table has 21 places; further entries are not read.
    const int count = std::min(awards->getChildCount(), int(AWARD_COUNT));
    for (int i = 0; i < count; ++i) {
        IXmlNode* entry = nullptr;
        if (!awards->getNodeAt(i, entry))
            continue;
        auto* button = new cAwardButton(this, i);
        button->loadXML(entry);
        // Every button gets the same prototype.
        button->attachProgressPanel(m_progressProto);
        m_buttons[i] = button;
    }
}

void cAwardTipDlg::onFadedIn() {
    refreshAwards();
}

cAwardButton* cAwardTipDlg::getButton(int index) const {
    return index >= 0 && index < AWARD_COUNT ? m_buttons[index] : nullptr;
}

int cAwardTipDlg::getButtonCount() const {
    int count = 0;
    for (cAwardButton* button : m_buttons)
        count += button ? 1 : 0;
    return count;
}

void cAwardTipDlg::refreshAwards() {
    // A file with fewer awards leaves empty places: refreshing them would touch no button.
    if (getButtonCount() != AWARD_COUNT)
        return;
    for (int i = 0; i < AWARD_COUNT; ++i)
        m_buttons[i]->setGiven(gBoolProps[gAwardTypeNames[i]]);
}

void cAwardTipDlg::onReturn(void*) {
    cAwardTipDlg* dialog = getInstance();
    // A key its opener registered may come while it is not on show, or already goes.
    if (!dialog || !dialog->isVisible() || dialog->isLeaving())
        return;
    dialog->removePyro();
    // Without the hook, another Escape during the fade cannot call back again; listenToEscape adds
    // it the next time.
    dialog->m_escapeHook.removeAll();
    dialog->fadeOut();
    if (dialog->m_returnCallback)
        dialog->m_returnCallback();
}

void cAwardTipDlg::listenToEscape() {
    // Cleared first, so opening the dialog again doesn't register Escape twice.
    m_escapeHook.removeAll();
    m_escapeHook.addKey(Platform::KEY_ESCAPE, onReturn, this);
}

void cAwardTipDlg::onReturnClicked(cButton*) {
    onReturn(nullptr);
}

void cAwardTipDlg::removePyro() {
    if (!m_currentPyro)
        return;
    m_currentPyro->hide();
    deleteWidgetLater(m_currentPyro);
    // Nulled so playPyro and the destructor don't remove the same effect twice.
    m_currentPyro = nullptr;
}

void cAwardTipDlg::playPyro(cAwardButton* button, bool on) {
    removePyro();
    if (!on || !button)
        return;
    // A copy of the prototype, reparented to the dialog and set at the button's position.
    m_currentPyro = new cPyroEffect(*m_pyroProto);
    m_currentPyro->setParent(this);
    m_currentPyro->setPosition(button->getPosition());
    m_currentPyro->play();
    m_currentPyro->show();
}
