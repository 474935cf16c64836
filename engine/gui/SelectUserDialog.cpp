/*
 * Runs the player-choice dialog. The constructor connects the buttons, list and edit box to static
 * trampolines. Each trampoline casts the sender's parent, or the key hook's pointer, back to the
 * dialog and calls its on* handler. loadXML reads the captions and child layouts and fills the
 * list from the profile manager, and startProcessing registers Enter and Escape and puts the
 * current profile name in the edit box. Editing or picking a row shows and hides OK, Delete and
 * Cancel. OK, Exit and Cancel fade the dialog out and call the hooks, while Delete hides the
 * dialog behind a yes/no question that finds the dialog again through the singleton accessor.
 */
#include "engine/gui/SelectUserDialog.h"

#include "engine/core/ProfileManager.h"
#include "engine/core/WidgetSets.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/EditBox.h"
#include "engine/gui/InputFront.h"
#include "engine/gui/LayoutFile.h"
#include "engine/gui/ListBox.h"
#include "engine/gui/NewUserDialog.h"
#include "engine/gui/TextButton.h"
#include "engine/gui/YesNoDialog.h"
#include "engine/platform/KeyCodes.h"

#include <list>

namespace Engine {

// The delete question's callbacks go through this accessor instead of capturing the dialog, and
// they check for null before use.
cSelectUserDialog* getSelectUserDialog() {
    return cSingleton<cSelectUserDialog>::getInstance();
}

// Every child is given this dialog as parent, and the static trampolines depend on that because
// they cast getParent() back to cSelectUserDialog.
cSelectUserDialog::cSelectUserDialog(bool hideExit, bool loadNow)
    : cBackground(nullptr), m_userList(new cListBox(this)), m_nameEdit(new cEditBox(this)),
      m_okButton(new cTextButton(this)), m_exitButton(new cTextButton(this)), m_deleteButton(new cTextButton(this)),
      m_cancelButton(new cTextButton(this)), m_background(new cPanel(this)), m_bigLogo(new cPanel(this)),
      m_backing(new cPanel(this)), m_enterNameText(new cLabel(this)), m_hideExit(hideExit) {
    setInputLayer(INPUT_LAYER_DIALOG);
    m_deleteButton->setClickCallback(deleteClicked);
    m_okButton->setClickCallback(okClicked);
    m_exitButton->setClickCallback(exitClicked);
    m_cancelButton->setClickCallback(cancelClicked);
    m_nameEdit->setChangeCallback([this](cEditBox*) { onSelectNameEdited(); });
    // For each typed character, acceptNameChar's answer is handed back to the edit box.
    m_nameEdit->setCharFilter([this](wchar_t character) { return acceptNameChar(m_nameEdit, character); });
    m_userList->setSelectCallback(rowSelected);
    // Without loadNow no layout is read here, and reloadLayout can be called later.
    if (loadNow)
        reloadLayout();
    // startProcessing fills the edit box only once this is set, so work done during the
    // constructor's layout load leaves the name alone.
    m_ready = true;
}

cSelectUserDialog::~cSelectUserDialog() {
    // The key hooks are dropped first, so Enter and Escape no longer reach a dialog being
    // destroyed.
    m_keys.removeAll();
    // A question still open (the program closed over it) deletes itself only once answered.
    if (m_question && isWidgetAlive(m_question))
        delete m_question;
}

void cSelectUserDialog::reloadLayout() {
    loadLayoutFile(*this, "UI/SelectUser.xml");
}

void cSelectUserDialog::refillUserList() {
    // The list is cleared before the manager check, so with no manager the list ends empty rather
    // than keeping old rows.
    m_userList->clear();
    cProfileManager* profiles = getProfileManager();
    if (!profiles)
        return;
    std::list<std::wstring> names;
    profiles->getProfileNames(names);
    for (const std::wstring& name : names)
        m_userList->addString(name);
}

void cSelectUserDialog::loadXML(const IXmlNode* node) {
    cBackground::loadXML(node);
    m_stringOk = node->getAttribute(L"StringOK");
    m_stringNew = node->getAttribute(L"StringNew");
    m_stringConfirm = node->getAttribute(L"StringConfirm");
    // These children only load their node, and a missing node leaves that widget as constructed.
    const std::pair<const char*, cWidget*> children[] = {
        {"Background", m_background},       {"BigLogo", m_bigLogo},   {"PodlogkaPodImia", m_backing},
        {"EnterNameText", m_enterNameText}, {"NameEdit", m_nameEdit}, {"OkButton", m_okButton},
    };
    IXmlNode* child = nullptr;
    for (const auto& [name, widget] : children)
        if (node->findNode(name, child))
            widget->loadXML(child);
    if (node->findNode("ExitButton", child))
        m_exitButton->loadXML(child);
    if (m_hideExit)
        m_exitButton->hide();
    if (node->findNode("DeleteButton", child))
        m_deleteButton->loadXML(child);
    // Delete and Cancel always start hidden whatever the layout says; onSelectNameEdited and
    // onUserSelected show them.
    m_deleteButton->hide();
    if (node->findNode("CancelButton", child))
        m_cancelButton->loadXML(child);
    m_cancelButton->hide();
    if (node->findNode("UserList", child)) {
        m_userList->loadXML(child);
        // Rows show player names, which are never translated.
        m_userList->getRowTemplate()->getCaption()->setLocalized(false);
        // The list is filled only after the row template's caption is unlocalized, so new rows
        // take that setting.
        refillUserList();
    }
}

bool cSelectUserDialog::nameExists(const std::wstring& name) const {
    // Exact comparison over every row, so "ann" does not match "Ann", and an empty list gives
    // false.
    for (int i = 0; i < m_userList->getCount(); ++i)
        if (m_userList->getString(i) == name)
            return true;
    return false;
}

// Three states. Empty text disables OK, hides Delete and shows Cancel. A listed name sets OK to
// StringOK, shows Delete and hides Cancel. A new name sets StringNew, hides Delete and shows
// Cancel. With rows {"Ann"}, typing "An" gives StringNew, and "Ann" gives StringOK plus Delete.
void cSelectUserDialog::onSelectNameEdited() {
    const std::wstring& text = m_nameEdit->getText();
    if (text.empty()) {
        m_okButton->disable();
        m_deleteButton->hide();
        m_cancelButton->show();
        return;
    }
    m_okButton->show();
    m_okButton->enable();
    if (nameExists(text)) {
        m_okButton->setText(m_stringOk);
        if (!m_deleteButton->isVisible())
            m_deleteButton->show();
        m_cancelButton->hide();
    } else {
        m_okButton->setText(m_stringNew);
        m_deleteButton->hide();
        m_cancelButton->show();
    }
}

void cSelectUserDialog::process() {
    cBackground::process();
    // Each frame the OK state is set again from the text, so OK follows the text even when it
    // changed without the change callback running.
    if (m_nameEdit->getText().empty())
        m_okButton->disable();
    else if (!m_okButton->isEnabled())
        m_okButton->enable();
}

void cSelectUserDialog::onUserSelected(int row) {
    // Out-of-range rows, -1 included, are ignored. A valid row makes that player current at once,
    // before OK is pressed.
    if (row < 0 || row >= m_userList->getCount())
        return;
    const std::wstring name = m_userList->getString(row);
    m_nameEdit->setText(name);
    m_selectedRow = row;
    switchProfile(name);
    m_deleteButton->show();
    m_deleteButton->enable();
    m_okButton->show();
    m_okButton->setText(m_stringOk);
    m_cancelButton->hide();
}

void cSelectUserDialog::onSelectOk() {
    const std::wstring name = m_nameEdit->getText();
    // A second OK in the frame of the first (button and Enter) must not act again.
    if (name.empty() || getFadeMode() == FADE_OUT_DELETE)
        return;
    // The profile is switched before the fade and the hook, so the hook already sees the new
    // current player.
    switchProfile(name);
    disable();
    fadeOutAndDelete();
    if (m_onOk)
        m_onOk(this);
}

void cSelectUserDialog::leave() {
    // Disabling first stops further clicks and keys from being handled while the fade runs.
    disable();
    fadeOutAndDelete();
    if (m_onExit)
        m_onExit(this);
}

void cSelectUserDialog::onSelectCancel() {
    // With no players both Cancel and Exit do nothing, so only OK with a typed name can leave an
    // empty dialog.
    if (m_userList->getCount() == 0 || getFadeMode() == FADE_OUT_DELETE)
        return;
    leave();
}

void cSelectUserDialog::onSelectExit() {
    // Escape comes here too, so a hidden or disabled Exit button also blocks Escape.
    if (m_userList->getCount() == 0 || !m_exitButton->isEnabled() || !m_exitButton->isVisible() ||
        getFadeMode() == FADE_OUT_DELETE)
        return;
    leave();
}

void cSelectUserDialog::onDeleteClicked() {
    disable();
    hide();
    // The question has no parent. m_question keeps it so the destructor can delete it if it is
    // never answered.
    auto* question = new cYesNoDialog(nullptr);
    m_question = question;
    question->setYesCallback([](cYesNoDialog* dialog) {
        if (cSelectUserDialog* owner = getSelectUserDialog())
            owner->onDeleteConfirmed(dialog);
        else
            deleteWidgetLater(dialog);
    });
    question->setNoCallback([](cYesNoDialog* dialog) {
        if (cSelectUserDialog* owner = getSelectUserDialog())
            owner->onDeleteRefused(dialog);
        else
            deleteWidgetLater(dialog);
    });
    question->setText(m_stringConfirm);
    question->show();
    question->enable();
}

void cSelectUserDialog::onDeleteConfirmed(cYesNoDialog* question) {
    // The profile removed is the one named in the edit box, not m_selectedRow. Afterwards the
    // manager's current name, or an empty string without a manager, is switched to.
    const std::wstring name = m_nameEdit->getText();
    if (!name.empty()) {
        if (cProfileManager* profiles = getProfileManager())
            profiles->deleteProfile(name);
        refillUserList();
        m_deleteButton->hide();
        m_nameEdit->setText(L"");
        // The Exit button stays as it was while players are left: Escape and Exit still close.
        if (m_userList->getCount() == 0)
            m_exitButton->hide();
        const std::wstring current = getProfileManager() ? getProfileManager()->getCurrentName() : std::wstring();
        switchProfile(current);
    }
    forgetQuestion(question);
    enable();
    show();
    // When the last player is gone, Cancel stays visible but disabled and Delete stays hidden, so
    // only a new name and OK remain.
    if (m_userList->getCount() == 0) {
        m_deleteButton->hide();
        m_cancelButton->show();
        m_cancelButton->disable();
    }
}

void cSelectUserDialog::onDeleteRefused(cYesNoDialog* question) {
    forgetQuestion(question);
    enable();
    show();
}

void cSelectUserDialog::forgetQuestion(cYesNoDialog* question) {
    // m_question is cleared only when it is this question. Deletion is deferred because this runs
    // inside the question's own callback.
    if (question == m_question)
        m_question = nullptr;
    deleteWidgetLater(question);
}

void cSelectUserDialog::startProcessing() {
    cBackground::startProcessing();
    // Clearing first keeps a repeated startProcessing from registering Enter and Escape twice.
    m_keys.removeAll();
    m_keys.addKey(Platform::KEY_ENTER, enterKey, this);
    m_keys.addKey(Platform::KEY_ESCAPE, escapeKey, this);
    if (getProfileManager() && m_ready) {
        m_nameEdit->setText(getProfileManager()->getCurrentName());
        onSelectNameEdited();
        // Cancel is enabled again here after onDeleteConfirmed may have disabled it on an empty
        // list.
        m_cancelButton->enable();
    }
}

void cSelectUserDialog::stopProcessing() {
    cBackground::stopProcessing();
    m_keys.removeAll();
}

void cSelectUserDialog::deleteClicked(cButton* button) {
    static_cast<cSelectUserDialog*>(button->getParent())->onDeleteClicked();
}

void cSelectUserDialog::okClicked(cButton* button) {
    static_cast<cSelectUserDialog*>(button->getParent())->onSelectOk();
}

void cSelectUserDialog::exitClicked(cButton* button) {
    static_cast<cSelectUserDialog*>(button->getParent())->onSelectExit();
}

void cSelectUserDialog::cancelClicked(cButton* button) {
    static_cast<cSelectUserDialog*>(button->getParent())->onSelectCancel();
}

void cSelectUserDialog::rowSelected(int row, cListBox* list) {
    static_cast<cSelectUserDialog*>(list->getParent())->onUserSelected(row);
}

// The pointer is the one passed to addKey in startProcessing.
void cSelectUserDialog::enterKey(void* dialog) {
    static_cast<cSelectUserDialog*>(dialog)->onSelectOk();
}

// Escape behaves as the Exit button, with the same checks.
void cSelectUserDialog::escapeKey(void* dialog) {
    static_cast<cSelectUserDialog*>(dialog)->onSelectExit();
}

} // namespace Engine
