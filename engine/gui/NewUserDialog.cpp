/*
 * Implements the single new-player dialog: the constructor makes the OK button and the edit box as
 * its children before the layout is read, so loadXML can configure them, then wires the edit's
 * filter and change callback. The Enter key is registered only between startProcessing and
 * stopProcessing, through hooks owned by the dialog, so it fires only while the dialog takes
 * input. Both the button and Enter end in onNewUserOk.
 */
#include "engine/gui/NewUserDialog.h"

#include "engine/core/ProfileManager.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/EditBox.h"
#include "engine/gui/InputFront.h"
#include "engine/gui/LayoutFile.h"
#include "engine/gui/TextButton.h"
#include "engine/platform/KeyCodes.h"

#include <cwchar>

namespace Engine {

const wchar_t* const NAME_CHARACTERS = L"-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

bool acceptNameChar(const cEditBox* edit, wchar_t character) {
    // Checked before the length limit, so a name at full length can still be shortened.
    if (character == 8)
        return true;
    // Zero and anything outside NAME_CHARACTERS are refused.
    if (character == 160 || character == 0 || !std::wcschr(NAME_CHARACTERS, character))
        return false;
    // Typing stops where the profiles would cut the name.
    if (edit->getText().size() >= cProfileManager::MAX_NAME_LENGTH)
        return false;
    // The font check comes last, after the cheaper tests.
    return edit->canDisplay(character);
}

cNewUserDialog* getNewUserDialog() {
    return cSingleton<cNewUserDialog>::getInstance();
}

cNewUserDialog::cNewUserDialog()
    : cBackground(nullptr), m_okButton(new cTextButton(this)), m_nameEdit(new cEditBox(this)) {
    // As a dialog layer it comes into view over every screen and takes their input while in front.
    setInputLayer(INPUT_LAYER_DIALOG);
    // The static callback finds the dialog through the button's parent, which is this dialog
    // because the button was made with it.
    m_okButton->setClickCallback(okClicked);
    loadLayoutFile(*this, "UI/NewUser.xml");
    m_nameEdit->setCharFilter([this](wchar_t character) { return acceptNameChar(character); });
    m_nameEdit->setChangeCallback([this](cEditBox*) { onNewUserNameChanged(); });
}

cNewUserDialog::~cNewUserDialog() {
    m_keys.removeAll();
}

void cNewUserDialog::loadXML(const IXmlNode* node) {
    cBackground::loadXML(node);
    IXmlNode* child = nullptr;
    if (m_backing && node->findNode("PodlogkaPodImia", child))
        m_backing->loadXML(child);
    if (node->findNode("NameEdit", child))
        m_nameEdit->loadXML(child);
    if (node->findNode("OkButton", child))
        m_okButton->loadXML(child);
    IXmlNode* texts = nullptr;
    if (!node->findNode("Texts", texts))
        return;
    for (int i = 0; i < texts->getChildCount(); ++i) {
        if (!texts->getNodeAt(i, child))
            continue;
        // Each label is made as a child of the dialog and also tracked in m_texts.
        auto* label = new cLabel(this);
        m_texts.insert(label);
        label->loadXML(child);
    }
}

void cNewUserDialog::startProcessing() {
    cBackground::startProcessing();
    // Removing first keeps a repeated startProcessing from registering Enter twice.
    m_keys.removeAll();
    m_keys.addKey(Platform::KEY_ENTER, enterKey, this);
}

void cNewUserDialog::stopProcessing() {
    cBackground::stopProcessing();
    m_keys.removeAll();
}

bool cNewUserDialog::acceptNameChar(wchar_t character) const {
    return Engine::acceptNameChar(m_nameEdit, character);
}

void cNewUserDialog::onNewUserNameChanged() {
    if (m_nameEdit->getText().empty())
        m_okButton->disable();
    else if (!m_okButton->isEnabled())
        m_okButton->enable();
}

void cNewUserDialog::onNewUserOk() {
    const std::wstring name = m_nameEdit->getText();
    // A second OK in the frame of the first (button and Enter) must not make the player again.
    if (name.empty() || getFadeMode() == FADE_OUT_DELETE)
        return;
    // The profile is switched before the fade and the callback, so the owner already sees the new
    // player as current.
    switchProfile(name);
    fadeOutAndDelete();
    if (m_onComplete)
        m_onComplete();
}

void cNewUserDialog::okClicked(cButton* button) {
    static_cast<cNewUserDialog*>(button->getParent())->onNewUserOk();
}

void cNewUserDialog::enterKey(void* dialog) {
    // The user pointer is the dialog, as passed to addKey in startProcessing.
    static_cast<cNewUserDialog*>(dialog)->onNewUserOk();
}

} // namespace Engine
