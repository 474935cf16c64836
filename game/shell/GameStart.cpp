#include "game/shell/GameStart.h"

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Constants.h"
#include "engine/core/FrameManager.h"
#include "engine/core/ProfileManager.h"
#include "engine/core/String.h"
#include "engine/core/WidgetSets.h"
#include "engine/gui/Fader.h"
#include "engine/gui/LayoutFile.h"
#include "engine/gui/NewUserDialog.h"
#include "engine/gui/SelectUserDialog.h"
#include "engine/media/InputSystem.h"
#include "engine/media/Texture.h"
#include "engine/platform/KeyCodes.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/Window.h"
#include "game/model/GameServices.h"
#include "game/shell/AwardManager.h"
#include "game/shell/AwardTipDlg.h"
#include "game/shell/Credits.h"
#include "game/shell/ExitDialog.h"
#include "game/shell/FrontEnd.h"
#include "game/shell/GameSounds.h"
#include "game/shell/LoadingScreen.h"
#include "game/shell/LogoScreen.h"
#include "game/shell/MainMenu.h"
#include "game/shell/MatchStatistics.h"
#include "game/shell/Options.h"
#include "game/shell/ScreenSwitcher.h"
#include "game/shell/TipManager.h"
#include "game/shell/TutorialManager.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace Engine;

const char* const GAME_VERSION_TEXT = "v1.10";

namespace {

std::wstring currentPlayerName() {
    cProfileManager* profiles = getProfileManager();
    return profiles ? profiles->getCurrentName() : std::wstring();
}

// The front end's return from the awards dialog; the dialog keeps a plain function, so the
// opener's callback waits here until the player leaves.
std::function<void()>& pendingAwardsReturn() {
    static std::function<void()> closed;
    return closed;
}

void onAwardsLeft() {
    std::function<void()> closed = std::move(pendingAwardsReturn());
    pendingAwardsReturn() = nullptr;
    if (closed)
        closed();
}

void openAwardsDialog(std::function<void()> closed) {
    cAwardTipDlg* dialog = cAwardTipDlg::getInstance();
    if (!dialog)
        dialog = new cAwardTipDlg(nullptr);
    pendingAwardsReturn() = std::move(closed);
    dialog->m_returnCallback = onAwardsLeft;
    dialog->listenToEscape();
    dialog->fadeIn();
}

// Each player who becomes current gets a tutorial of their own, read from their profile.
void startPlayerTutorial() {
    delete cTutorialManager::getInstance();
    new cTutorialManager();
}

bool isFrontEndWindow(IFrameWidget* widget) {
    auto* root = dynamic_cast<cWidget*>(widget);
    return root && !root->getParent() &&
           (dynamic_cast<cLogoScreen*>(root) || dynamic_cast<cLoadingScreen*>(root) ||
            dynamic_cast<cNewUserDialog*>(root) || dynamic_cast<cSelectUserDialog*>(root) ||
            dynamic_cast<cExitDialog*>(root) || dynamic_cast<cOptions*>(root) || dynamic_cast<cCredits*>(root));
}

// A root widget that deletes itself once done and that nothing else holds meanwhile: a screen
// switch under way, a window fading out on its way to deletion (a tip closed, a question answered).
bool isPassingWidget(IFrameWidget* widget) {
    auto* root = dynamic_cast<cWidget*>(widget);
    if (!root || root->getParent())
        return false;
    const auto* fader = dynamic_cast<cFader*>(root);
    return dynamic_cast<cScreenSwitcher*>(root) || root->getFadeMode() == FADE_OUT_DELETE ||
           (fader && fader->getState() == cFader::FADER_CLOSING);
}

// A user folder the game cannot write never stops it: the player is told once, at a frame
// boundary, that what they play now is not kept, and where the game could not write.
// The hook that was set before the game's, still run each frame (a test's player).
IFrameManager::tFrameHook g_previousFrameHook = nullptr;

void tellWhenSavingFails() {
    if (g_previousFrameHook)
        g_previousFrameHook();
    cWriteFailure failure;
    if (!takeWriteFailure(failure))
        return;
    Platform::showMessageBox("Your progress cannot be saved: \"" + failure.path + "\" cannot be written (" +
                                 failure.reason + ").\nYou can play on, but nothing is kept until saving works again.",
                             "Saving", Platform::MessageBoxIcon::WARNING);
}

} // namespace

void registerAwardsAndTutorial() {
    cAwardManager::registerFactory();
    FrontEnd::setAwardsDialog(openAwardsDialog);
    FrontEnd::setTutorialStarter(startPlayerTutorial);
}

void registerPlayerDialogs() {
    FrontEnd::setNewUserDialog([](std::function<void()> done) {
        auto* dialog = new cNewUserDialog();
        dialog->setCompleteCallback(std::move(done));
        dialog->hide();
        dialog->fadeIn();
        dialog->enable();
    });
    FrontEnd::setSelectUserDialog([](std::function<void()> chosen, std::function<void()> cancelled) {
        // A row, or deleting the current player, changes the player before the list is left:
        // leaving it then is a choice, or the menu would show the old player over the new one.
        const std::wstring before = currentPlayerName();
        auto* dialog = new cSelectUserDialog(false, true);
        dialog->setOkCallback([chosen](cSelectUserDialog*) { chosen(); });
        dialog->setExitCallback([before, chosen, cancelled](cSelectUserDialog*) {
            if (getProfileManager() && currentPlayerName() != before)
                chosen();
            else
                cancelled();
        });
        dialog->hide();
        dialog->fadeIn();
        dialog->enable();
    });
}

bool onCreateGame(void*) {
    GameServices::setQuitting(false);
    registerPlayerDialogs();
    registerAwardsAndTutorial();
    startFullScreenNotice();
    cLogoScreen::resetKeyPairing();
    new cTipManager();
    // The loading's pictures decode on worker threads from here on: first those the first frame
    // shows (the menu's sky and the loading screen), which the menu loads before the loading's
    // first step.
    std::vector<std::string> firstFrame;
    for (const char* layout : {"Ui/FixedBack.xml", "UI/MainMenu.xml", "Ui/Load.xml"})
        for (std::string& picture : layoutPictures(layout))
            firstFrame.push_back(std::move(picture));
    prefetchTextures(firstFrame);
    cLoadingScreen::prefetchPictures("dev_view_log.xml");
    if (!cGameSounds::getInstance())
        new cGameSounds();
    new cLogoScreen();
    if (IFrameManager* frames = getFrameManager()) {
        g_previousFrameHook = frames->getFrameHook();
        frames->setFrameHook(tellWhenSavingFails);
    }
    return true;
}

bool onDestroyGame(void*) {
    GameServices::setQuitting(true);
    if (IFrameManager* frames = getFrameManager())
        if (frames->getFrameHook() == tellWhenSavingFails)
            frames->setFrameHook(g_previousFrameHook);
    g_previousFrameHook = nullptr;
    endTexturePrefetch();
    endFullScreenNotice();
    FrontEnd::destroyMap();
    delete cTutorialManager::getInstance();
    delete cAwardTipDlg::getInstance();
    pendingAwardsReturn() = nullptr;
    GameServices::setAwardManagerFactory(nullptr);
    FrontEnd::setAwardsDialog(nullptr);
    FrontEnd::setTutorialStarter(nullptr);
    delete cTipManager::getInstance();
    delete cMatchStatistics::getInstance();
    delete getMainMenu();
    delete cProfileManager::getInstance();
    // A program closed during its start leaves the logo or the loading screen, which delete
    // themselves only when they hand over; closed over a dialog of the front end, that dialog,
    // which deletes itself only once answered; closed mid-way, what was passing. Then what the
    // screens handed to the deferred deletion.
    for (IFrameWidget* widget : tWidgetSet(getLiveWidgets()))
        if (isWidgetAlive(widget) && (isFrontEndWindow(widget) || isPassingWidget(widget)))
            delete widget;
    while (!getPendingDeletions().empty())
        flushDeferredDeletions();
    // Last, as the screens and dialogs above may play a sound as they go.
    delete cGameSounds::getInstance();
    return true;
}

void makeWindowTitle(cApplicationDesc& desc) {
    cConstants* constants = getConstants();
    if (!constants || !desc.hWnd)
        return;
    bool showVersion = false;
    constants->getValue(L"game", L"show_version", showVersion);
    if (!showVersion)
        return;
    std::wstring title;
    constants->getValue(L"game", L"window_title", title);
    desc.hWnd->setTitle(title + L" - " + narrowToWide(GAME_VERSION_TEXT));
}
