/*
 * Implements the pause menu as a singleton effect dialog with seven text buttons, all flown by the
 * effect. Replay, main menu and map fade the menu out and open a cYesNoFrame. Its yes callback
 * acts through the owning map, and its no callback brings the menu back. Awards and options also
 * fade the menu out, and it is restored when their dialog closes. Escape and Enter are hooked
 * while the menu processes; with no map, resuming only fades the menu out.
 */
#include "game/shell/GameMenuDlg.h"

#include "engine/core/WidgetSets.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/LayoutFile.h"
#include "engine/gui/TextButton.h"
#include "engine/platform/KeyCodes.h"
#include "game/shell/FrontEnd.h"
#include "game/shell/Options.h"
#include "game/shell/YesNoFrame.h"

using namespace Engine;

cGameMenuDlg* getGameMenu() {
    return cSingleton<cGameMenuDlg>::getInstance();
}

cGameMenuDlg::cGameMenuDlg()
    : cEffectDialog(nullptr), m_resumeButton(new cTextButton(this)), m_replayButton(new cTextButton(this)),
      m_awardButton(new cTextButton(this)), m_mainMenuButton(new cTextButton(this)),
      m_optionsButton(new cTextButton(this)), m_tutorialButton(new cTextButton(this)),
      m_mapButton(new cTextButton(this)) {
    loadLayoutFile(*this, "Meadow/View/GameMenu.xml");
    m_resumeButton->setClickCallback(onResumeClicked);
    m_replayButton->setClickCallback(onReplayClicked);
    m_awardButton->setClickCallback(onAwardClicked);
    m_mainMenuButton->setClickCallback(onMainMenuClicked);
    m_optionsButton->setClickCallback(onOptionsClicked);
    m_tutorialButton->setClickCallback(onTutorialClicked);
    m_mapButton->setClickCallback(onMapClicked);
}

cGameMenuDlg::~cGameMenuDlg() {
    // The key hooks are removed before anything else of the menu is torn down.
    m_keys.removeAll();
    // A question still open when the program ends (its window closed) goes with the menu.
    if (m_question && isWidgetAlive(m_question))
        delete m_question;
}

void cGameMenuDlg::loadXML(const IXmlNode* node) {
    cEffectDialog::loadXML(node);
    IXmlNode* element = nullptr;
    if (node->findNode("ExitCurrentGameString", element))
        m_exitText = element->asWString();
    element = nullptr;
    if (node->findNode("MainMenuString", element))
        m_mainMenuText = element->asWString();
    element = nullptr;
    if (node->findNode("ReplayCurrentGameString", element))
        m_replayText = element->asWString();
    const char* names[] = {"ResumeButton", "ReplayButton",  "AwardButton",   "MainMenuButton",
                           "MapButton",    "OptionsButton", "TutorialButton"};
    cTextButton* buttons[] = {m_resumeButton, m_replayButton,  m_awardButton,   m_mainMenuButton,
                              m_mapButton,    m_optionsButton, m_tutorialButton};
    for (int i = 0; i < 7; ++i) {
        element = nullptr;
        if (node->findNode(names[i], element))
            buttons[i]->loadXML(element);
    }
    // cEffectDialog::loadXML registered the buttons before they had read their nodes. Registering
    // them again takes their homes from the loaded layout, and each keeps a single record.
    for (cTextButton* button : {m_resumeButton, m_replayButton, m_awardButton, m_mainMenuButton, m_mapButton,
                                m_optionsButton, m_tutorialButton})
        addEffectWidget(button);
}

void cGameMenuDlg::startProcessing() {
    cEffectDialog::startProcessing();
    // The empty check keeps a second startProcessing from hooking the keys twice.
    if (m_keys.empty()) {
        m_keys.addKey(Platform::KEY_ESCAPE, resumeKey, this);
        m_keys.addKey(Platform::KEY_ENTER, resumeKey, this);
    }
}

void cGameMenuDlg::stopProcessing() {
    m_keys.removeAll();
    cEffectDialog::stopProcessing();
}

void cGameMenuDlg::resumeKey(void* menu) {
    static_cast<cGameMenuDlg*>(menu)->resume();
}

void cGameMenuDlg::resume() {
    if (m_developmentView)
        m_developmentView->resumeGame();
    else
        fadeOut();
}

void cGameMenuDlg::restoreMenu() {
    fadeIn();
    enable();
}

void cGameMenuDlg::ask(const std::wstring& question, void (*onYes)(cYesNoFrame*)) {
    // The menu fades out first, and while fading it takes no input, so only the question can be
    // answered.
    fadeOut();
    // The frame is a root widget rather than a child of the menu, and it is only found again
    // through m_question.
    m_question = new cYesNoFrame(nullptr, "Meadow/View/YesNoDialog.xml");
    m_question->m_onYes = onYes;
    m_question->m_onNo = answeredNo;
    m_question->setMessage(question);
    m_question->enable();
    m_question->fadeIn();
}

void cGameMenuDlg::answeredNo(cYesNoFrame* frame) {
    frame->fadeOutAndDelete();
    // answeredNo checks that the menu still exists, while the yes callbacks use it directly.
    if (cGameMenuDlg* menu = getGameMenu()) {
        menu->m_question = nullptr;
        menu->restoreMenu();
    }
}

void cGameMenuDlg::replayYes(cYesNoFrame* frame) {
    frame->fadeOutAndDelete();
    cGameMenuDlg* menu = getGameMenu();
    // Cleared before acting, so the menu's destructor never deletes a frame that is already fading
    // away.
    menu->m_question = nullptr;
    if (menu->m_developmentView)
        menu->m_developmentView->replayLevel();
}

void cGameMenuDlg::mainMenuYes(cYesNoFrame* frame) {
    frame->fadeOutAndDelete();
    cGameMenuDlg* menu = getGameMenu();
    menu->m_question = nullptr;
    if (menu->m_developmentView) {
        menu->m_developmentView->setSaveLevelOnDestroy(false);
        menu->m_developmentView->goToMainMenu();
    }
}

void cGameMenuDlg::mapYes(cYesNoFrame* frame) {
    frame->fadeOutAndDelete();
    cGameMenuDlg* menu = getGameMenu();
    menu->m_question = nullptr;
    if (menu->m_developmentView)
        menu->m_developmentView->backToMap();
}

static cGameMenuDlg* menuOf(cButton* button) {
    // This cast is valid because every menu button is a direct child of the menu.
    return static_cast<cGameMenuDlg*>(button->getParent());
}

void cGameMenuDlg::onResumeClicked(cButton* button) {
    menuOf(button)->resume();
}

void cGameMenuDlg::onReplayClicked(cButton* button) {
    cGameMenuDlg* menu = menuOf(button);
    menu->ask(menu->m_replayText, replayYes);
}

void cGameMenuDlg::onAwardClicked(cButton* button) {
    cGameMenuDlg* menu = menuOf(button);
    menu->fadeOut();
    // If the awards dialog does not open, the menu is restored at once. Otherwise the lambda
    // restores it when the dialog closes, provided the menu still exists.
    if (!FrontEnd::openAwardsDialog([] {
            if (cGameMenuDlg* m = getGameMenu())
                m->restoreMenu();
        }))
        menu->restoreMenu();
}

void cGameMenuDlg::onMainMenuClicked(cButton* button) {
    cGameMenuDlg* menu = menuOf(button);
    menu->ask(menu->m_mainMenuText, mainMenuYes);
}

void cGameMenuDlg::onOptionsClosed(cWidget* dialog) {
    if (cGameMenuDlg* menu = getGameMenu())
        menu->restoreMenu();
    // The menu comes back first, and then the options dialog fades out and deletes itself.
    dialog->fadeOutAndDelete();
}

void cGameMenuDlg::onOptionsClicked(cButton* button) {
    menuOf(button)->fadeOut();
    // The options dialog is a new root widget, hidden before its fade-in, the same way the tip
    // does it.
    auto* options = new cOptions();
    options->setHandler(onOptionsClosed);
    options->hide();
    options->fadeIn();
}

void cGameMenuDlg::onTutorialClicked(cButton* button) {
    // The board was locked when the menu opened: leaving without resuming would keep it locked
    // with no menu on screen.
    menuOf(button)->resume();
}

void cGameMenuDlg::onMapClicked(cButton* button) {
    cGameMenuDlg* menu = menuOf(button);
    menu->ask(menu->m_exitText, mapYes);
}
