/*
 * The main menu screen. The constructor wires the button callbacks and reads the layout, and
 * loadXML builds the shared sky once and fills the child widgets. onUpdate adds up run time and
 * play time, and after setNextScreen it also gathers frame-rate samples. Start hands the menu and
 * the map's screen to a cScreenSwitcher, which calls back onScreenCovered, then onScreenHidden
 * (where the map opens), then onScreenShown. The other buttons fade the menu out behind a dialog,
 * and the file-level callbacks bring it back through comeBack.
 */
#include "game/shell/MainMenu.h"

#include "engine/core/Constants.h"
#include "engine/core/DocumentHold.h"
#include "engine/core/FrameManager.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/ProfileManager.h"
#include "engine/core/String.h"
#include "engine/core/WidgetSets.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/InputFront.h"
#include "engine/gui/Label.h"
#include "engine/gui/LayoutFile.h"
#include "engine/gui/TextButton.h"
#include "engine/media/GraphicsDevice.h"
#include "engine/media/SoundChannel.h"
#include "engine/media/SoundSystem.h"
#include "engine/platform/KeyCodes.h"
#include "game/model/GameServices.h"
#include "game/shell/Clouds.h"
#include "game/shell/Credits.h"
#include "game/shell/ExitDialog.h"
#include "game/shell/FrontEnd.h"
#include "game/shell/GameSounds.h"
#include "game/shell/MatchStatistics.h"
#include "game/shell/Options.h"
#include "game/shell/ScreenSwitcher.h"

using namespace Engine;

namespace {

// Shared by the menu and its dialogs; made by the first loadXML and deleted with the menu.
cBackground* s_fixedBackground = nullptr;

// Reads without adding the property: a missing one must not be written into the profile.
template <class T> T readProp(const tPropTable<T>& table, const char* name, T fallback) {
    auto it = table.find(name);
    return it == table.end() ? fallback : it->second;
}

// Returns at once when the sky exists, so loading the menu again does not make a second one;
// clouds are added only when the file has a "Clouds" node.
void makeFixedBackground() {
    if (s_fixedBackground)
        return;
    s_fixedBackground = new cBackground(nullptr);
    const cDocumentHold document("Ui/FixedBack.xml");
    s_fixedBackground->loadXML(document.get());
    IXmlNode* element = nullptr;
    if (document->findNode("Clouds", element)) {
        auto* clouds = new cClouds(s_fixedBackground);
        clouds->loadXML(element);
        clouds->createStartClouds();
    }
}

// The global is cleared before the delete, so getFixedBackground gives null from here on; with no
// background this deletes null and does nothing.
void deleteFixedBackground() {
    cBackground* background = s_fixedBackground;
    s_fixedBackground = nullptr;
    delete background;
}

// A missing node leaves the widget with its defaults instead of failing.
void readChild(const IXmlNode* node, const char* name, cWidget* widget) {
    IXmlNode* element = nullptr;
    if (node->findNode(name, element))
        widget->loadXML(element);
}

// The OK handler given to cOptions: the menu returns first, then the dialog goes, and cOptions'
// destructor writes the volumes into the profile.
void onOptionsClosed(cWidget* dialog) {
    if (cMainMenu* menu = getMainMenu())
        menu->comeBack();
    dialog->fadeOutAndDelete();
}

void onExitYes(cExitDialog*) {
    getFrameManager()->closeMainWindow();
}

// The menu was disabled by onExitClicked; comeBack enables it again.
void onExitNo(cExitDialog* dialog) {
    static_cast<cWidget*>(dialog)->fadeOutAndDelete();
    if (cMainMenu* menu = getMainMenu())
        menu->comeBack();
}

} // namespace

cBackground* getFixedBackground() {
    return s_fixedBackground;
}

cMainMenu* getMainMenu() {
    return cSingleton<cMainMenu>::getInstance();
}

// The children are created before loadLayoutFile because the layout reaches them by name through
// loadXML. DEFAULT_LOW_FPS stays the threshold unless the constants table gives "low_fps_value".
cMainMenu::cMainMenu()
    : cBackground(nullptr), m_startButton(new cTextButton(this)), m_exitButton(new cTextButton(this)),
      m_optionsButton(new cTextButton(this)), m_awardsButton(new cTextButton(this)),
      m_creditsButton(new cTextButton(this)), m_changeUserButton(new cTextButton(this)), m_userName(new cLabel(this)),
      m_userText(new cLabel(this)) {
    setInputLayer(INPUT_LAYER_SCREEN);
    loadLayoutFile(*this, "UI/MainMenu.xml");
    if (cConstants* constants = getConstants())
        constants->getValue(L"game", L"low_fps_value", m_lowFpsValue);
    m_startButton->setClickCallback(onStartClicked);
    m_exitButton->setClickCallback(onExitClicked);
    m_changeUserButton->setClickCallback(onChangeUserClicked);
    m_optionsButton->setClickCallback(onOptionsClicked);
    m_awardsButton->setClickCallback(onAwardsClicked);
    m_creditsButton->setClickCallback(onCreditsClicked);
    // Play time carries on from the player's stored "Timer".
    loadPlayTime();
    // The clocks run while the menu is hidden too.
    enableAbsolute();
    GameServices::setMainMenu(this);
}

// Play time is stored before the teardown. GameServices is cleared only while it still points at
// this menu.
cMainMenu::~cMainMenu() {
    savePlayTime();
    silence();
    hide();
    disable();
    m_keys.removeAll();
    deleteFixedBackground();
    if (GameServices::getMainMenu() == this)
        GameServices::setMainMenu(nullptr);
}

// Both pointers are nulled, so calling this twice, or the start functions deleting them later, is
// harmless.
void cMainMenu::silence() {
    delete m_musicChannel;
    m_musicChannel = nullptr;
    delete m_ambientChannel;
    m_ambientChannel = nullptr;
}

// The player's name is set as soon as the label is read.
void cMainMenu::loadXML(const IXmlNode* node) {
    cBackground::loadXML(node);
    readShowHideTimes(node);
    makeFixedBackground();
    readChild(node, "StartButton", m_startButton);
    readChild(node, "ExitButton", m_exitButton);
    readChild(node, "ChangeUserButton", m_changeUserButton);
    readChild(node, "Options", m_optionsButton);
    readChild(node, "AwardsButton", m_awardsButton);
    readChild(node, "CreditsButton", m_creditsButton);
    readChild(node, "UserName", m_userName);
    if (cProfileManager* profiles = getProfileManager())
        m_userName->setText(profiles->getCurrentName());
    readChild(node, "UserText", m_userText);
}

void cMainMenu::readShowHideTimes(const IXmlNode* node) {
    cScreen::readShowHideTimes(node);
}

// Fills the name later when the label was still empty, e.g. if no player was current at load.
void cMainMenu::process() {
    cBackground::process();
    if (cProfileManager* profiles = getProfileManager())
        if (m_userName->getText().empty())
            m_userName->setText(profiles->getCurrentName());
}

// The average used at Start is sum / count: frames at 20, 22 and 24 give 66 / 3 = 22.
void cMainMenu::countFrame(float fps) {
    m_framesCounted += 1;
    m_frameRateSum += fps;
}

void cMainMenu::onUpdate() {
    const float dt = getFrameTimer()->getRealDelta();
    m_runTime += dt;
    m_playTime += dt;
    if (m_measuring)
        if (auto* graphics = dynamic_cast<cGraphicsDevice*>(getGraphicsDevice()))
            countFrame(graphics->getFps());
}

// Escape is added only when no key is hooked, so a repeated start does not register it twice;
// stopProcessing removes all keys, so the next start adds it again.
void cMainMenu::startProcessing() {
    cBackground::startProcessing();
    if (m_keys.empty())
        m_keys.addKey(Platform::KEY_ESCAPE, escapeKey, this);
    if (s_fixedBackground) {
        s_fixedBackground->show();
        s_fixedBackground->enable();
    }
}

void cMainMenu::stopProcessing() {
    m_keys.removeAll();
    cBackground::stopProcessing();
}

// Escape takes the same path as clicking Exit.
void cMainMenu::escapeKey(void* menu) {
    onExitClicked(static_cast<cMainMenu*>(menu)->m_exitButton);
}

// Any earlier channel is released first, so a restart replaces the loop; the channel stays null
// when there is no cGameSounds.
void cMainMenu::startAmbientSound() {
    delete m_ambientChannel;
    m_ambientChannel = nullptr;
    if (cGameSounds* sounds = cGameSounds::getInstance())
        m_ambientChannel = sounds->playLoop("preloader_ambient");
}

void cMainMenu::startMusic() {
    delete m_musicChannel;
    m_musicChannel = nullptr;
    if (cGameSounds* sounds = cGameSounds::getInstance())
        m_musicChannel = sounds->playMusic("main_menu_music");
}

// Measuring runs from here until Start resets it.
void cMainMenu::setNextScreen(IMapScreen* map) {
    m_nextScreen = map;
    m_measuring = true;
}

// The old statistics object is replaced with a fresh one for the new player.
void cMainMenu::startUser() {
    if (cProfileManager* profiles = getProfileManager())
        m_userName->setText(profiles->getCurrentName());
    delete cMatchStatistics::getInstance();
    new cMatchStatistics();
    FrontEnd::startTutorial();
}

// readProp does not insert, so a player with no "Timer" starts at 0 and the profile is not
// touched.
void cMainMenu::loadPlayTime() {
    if (getProfileManager())
        m_playTime = readProp(gFloatProps, "Timer", 0.0f);
}

// operator[] creates "Timer" when it is missing.
void cMainMenu::savePlayTime() {
    if (getProfileManager())
        gFloatProps["Timer"] = m_playTime;
}

void cMainMenu::comeBack() {
    fadeIn();
    enable();
}

// The widget is hidden first so that its fade-in starts from nothing.
void cMainMenu::hideBehind(cWidget* widget) {
    fadeOut();
    widget->hide();
    widget->fadeIn();
}

// The click callback is removed so a second click during the switch does nothing; onScreenShown
// puts it back. With a threshold of 25 and an average of 22 the map gets low detail; an average of
// exactly 25 keeps full detail, because the test is strict.
void cMainMenu::onStartClicked(cButton* button) {
    auto* menu = static_cast<cMainMenu*>(button->getParent());
    if (!menu->m_nextScreen) {
        // Without a map the start has nowhere to go: the menu stays as it is.
        FrontEnd::note("Start: there is no map to go to.");
        return;
    }
    button->setClickCallback(nullptr);
    // Frames counted 0: no measure, the map keeps its detail.
    if (menu->m_framesCounted > 0 && menu->m_lowFpsValue > menu->m_frameRateSum / menu->m_framesCounted)
        menu->m_nextScreen->setLowDetail(true);
    menu->m_frameRateSum = 0;
    menu->m_framesCounted = 0;
    menu->m_measuring = false;
    auto* switcher = new cScreenSwitcher(menu, menu->m_nextScreen->getScreen());
    switcher->setMode(SWITCH_FROM_MENU);
}

// The switcher calls this on every frame once its cover is past 0.75, so the hides repeat.
void cMainMenu::onScreenCovered() {
    hide();
    if (s_fixedBackground)
        s_fixedBackground->hide();
}

// A nonzero "HasBinarySave" opens the map view; otherwise the level starts at once with
// playLevel(false).
void cMainMenu::onScreenHidden(cScreenSwitcher*) {
    if (s_fixedBackground)
        s_fixedBackground->hide();
    hide();
    silence();
    if (!m_nextScreen)
        throw "cMainMenu::onScreenHidden(): map is not created yet";
    m_nextScreen->open();
    if (readProp(gIntProps, "HasBinarySave", 0) != 0)
        m_nextScreen->showMap();
    else
        m_nextScreen->playLevel(false);
}

void cMainMenu::onScreenShown(cScreenSwitcher*) {
    m_startButton->setClickCallback(onStartClicked);
}

// The menu is disabled so its buttons cannot act while the dialog is up; onExitNo enables it
// again.
void cMainMenu::onExitClicked(cButton* button) {
    auto* menu = static_cast<cMainMenu*>(button->getParent());
    menu->disable();
    auto* dialog = new cExitDialog(nullptr);
    dialog->m_onYes = onExitYes;
    dialog->m_onNo = onExitNo;
    menu->hideBehind(dialog);
    dialog->enable();
}

void cMainMenu::onOptionsClicked(cButton* button) {
    auto* menu = static_cast<cMainMenu*>(button->getParent());
    auto* options = new cOptions();
    options->setHandler(onOptionsClosed);
    menu->hideBehind(options);
}

// When the awards dialog does not open, the menu comes back at once; otherwise the lambda brings
// it back when the dialog closes.
void cMainMenu::onAwardsClicked(cButton* button) {
    auto* menu = static_cast<cMainMenu*>(button->getParent());
    menu->fadeOut();
    if (!FrontEnd::openAwardsDialog([] {
            if (cMainMenu* m = getMainMenu())
                m->comeBack();
        }))
        menu->comeBack();
}

void cMainMenu::onCreditsClicked(cButton* button) {
    auto* menu = static_cast<cMainMenu*>(button->getParent());
    // Only one credits screen at a time: a click while one exists is ignored.
    if (cCredits::getInstance())
        return;
    menu->hideBehind(new cCredits());
}

// Play time is stored for the outgoing player before the switch. If the list closes without a
// choice, the lambda recreates the menu when it is gone and brings it back.
void cMainMenu::onChangeUserClicked(cButton* button) {
    auto* menu = static_cast<cMainMenu*>(button->getParent());
    menu->savePlayTime();
    menu->disable();
    menu->fadeOut();
    const bool opened = FrontEnd::openSelectUserDialog(onUserChosen, [] {
        if (!getMainMenu())
            new cMainMenu();
        getMainMenu()->comeBack();
    });
    if (!opened)
        menu->comeBack();
}

// Until cOptions' destructor has set "SaveSettings", both volumes are 50. After that the stored
// volumes apply, and a missing one falls back to 50.
void applySoundSettings() {
    cSoundSystem* sound = getSoundSystem();
    if (!getProfileManager() || !sound)
        return;
    if (!readProp(gBoolProps, "SaveSettings", false)) {
        sound->setMusicVolume(50);
        sound->setSoundVolume(50);
        return;
    }
    sound->setMusicVolume(static_cast<int>(readProp(gUIntProps, "MusicVolume", 50u)));
    sound->setSoundVolume(static_cast<int>(readProp(gUIntProps, "SoundVolume", 50u)));
}

// Order matters: the menu must exist before startUser, and the new player's play time is loaded
// last, after their profile is current.
void onUserChosen() {
    if (!getMainMenu())
        new cMainMenu();
    cMainMenu* menu = getMainMenu();
    menu->comeBack();
    menu->startUser();
    applySoundSettings();
    menu->loadPlayTime();
}
