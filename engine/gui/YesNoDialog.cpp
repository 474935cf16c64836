/*
 * Provides a root yes/no dialog panel with yes and no text buttons and a text box, laid out from a
 * layout file and registered as a dialog input layer. While it processes, it keeps an optional
 * blocked widget disabled, and stopProcessing enables that widget again. Enter and Space act as
 * yes and Escape as no, and both answers default to queuing the dialog's deletion. A PauseYes
 * value keeps the yes button disabled for that much frame time after each show.
 */
#include "engine/gui/YesNoDialog.h"

#include "engine/core/FrameTimer.h"
#include "engine/core/String.h"
#include "engine/core/WidgetSets.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/InputFront.h"
#include "engine/gui/LayoutFile.h"
#include "engine/gui/MultilineText.h"
#include "engine/gui/TextButton.h"
#include "engine/platform/KeyCodes.h"

namespace Engine {

namespace {

void deleteDialog(cYesNoDialog* dialog) {
    deleteWidgetLater(dialog);
}

} // namespace

cYesNoDialog::cYesNoDialog(cWidget* blockedWidget, const char* layoutPath)
    : cPanel(nullptr), m_yesButton(new cTextButton(this)), m_noButton(new cTextButton(this)),
      m_textBox(new cMultilineText(this)), m_onYes(deleteDialog), m_onNo(deleteDialog), m_blockedWidget(blockedWidget) {
    setInputLayer(INPUT_LAYER_DIALOG);
    m_yesButton->setClickCallback(onYesClicked);
    m_noButton->setClickCallback(onNoClicked);
    // UI/YesNo.xml is the layout used when none is given.
    loadLayoutFile(*this, layoutPath ? layoutPath : "UI/YesNo.xml");
}

cYesNoDialog::~cYesNoDialog() {
    if (isEnabled())
        stopProcessing();
}

cWidget* cYesNoDialog::blockedWidget() {
    // A blocked widget that is no longer alive is forgotten, so later calls never touch the stale
    // pointer.
    if (m_blockedWidget && !isWidgetAlive(m_blockedWidget))
        m_blockedWidget = nullptr;
    return m_blockedWidget;
}

void cYesNoDialog::process() {
    cPanel::process();
    // This is checked every frame, so a blocked widget that something else enabled is disabled
    // again on the next process.
    if (cWidget* blocked = blockedWidget(); blocked && blocked->isEnabled())
        blocked->disable();
    // A PauseYes of 0 means no delay, and the yes button is left as it is.
    if (m_pauseYes == 0)
        return;
    m_pauseLeft -= frameDelta();
    if (m_pauseLeft < 0) {
        // With PauseYes 2, the yes button stays disabled until the countdown drops below 0. The
        // countdown is then held at -0.1, so the yes button stays enabled until the next show
        // restarts it.
        m_pauseLeft = -0.1f;
        m_yesButton->enable();
    } else {
        m_yesButton->disable();
    }
}

void cYesNoDialog::loadXML(const IXmlNode* node) {
    IXmlNode* child = nullptr;
    if (node->findNode("Background", child))
        cPanel::loadXML(child);
    parseFloat(m_pauseYes, node->getAttribute(L"PauseYes"));
    if (node->findNode("YesButton", child))
        m_yesButton->loadXML(child);
    if (node->findNode("NoButton", child))
        m_noButton->loadXML(child);
    if (node->findNode("Text", child))
        m_textBox->loadXML(child);
}

void cYesNoDialog::onShow() {
    cPanel::onShow();
    // The countdown restarts on every show, not only the first.
    m_pauseLeft = m_pauseYes;
}

void cYesNoDialog::startProcessing() {
    cPanel::startProcessing();
    if (cWidget* blocked = blockedWidget())
        blocked->disable();
    // Clearing first means a repeated startProcessing never registers the keys twice.
    m_keys.removeAll();
    m_keys.addKey(Platform::KEY_ENTER, yesKey, m_yesButton);
    m_keys.addKey(Platform::KEY_SPACE, yesKey, m_yesButton);
    m_keys.addKey(Platform::KEY_ESCAPE, noKey, m_noButton);
}

void cYesNoDialog::stopProcessing() {
    cPanel::stopProcessing();
    if (cWidget* blocked = blockedWidget())
        blocked->enable();
    m_keys.removeAll();
}

void cYesNoDialog::setText(const std::wstring& text) {
    m_textBox->setText(text, true);
}

void cYesNoDialog::onYesClicked(cButton* button) {
    // The cast holds only for buttons whose parent is this dialog, which is how the constructor
    // creates them.
    auto* dialog = static_cast<cYesNoDialog*>(button->getParent());
    if (dialog && dialog->m_onYes)
        dialog->m_onYes(dialog);
}

void cYesNoDialog::onNoClicked(cButton* button) {
    auto* dialog = static_cast<cYesNoDialog*>(button->getParent());
    if (dialog && dialog->m_onNo)
        dialog->m_onNo(dialog);
}

void cYesNoDialog::yesKey(void* button) {
    onYesClicked(static_cast<cButton*>(button));
}

void cYesNoDialog::noKey(void* button) {
    onNoClicked(static_cast<cButton*>(button));
}

} // namespace Engine
