/*
 * Shows up to three logo pictures in turn, then starts the main menu's ambient sound and the
 * loading screen and fades out to its own deletion. The frame update advances on a timer and any
 * key or click skips ahead; both paths go through showNextAfterLogo, which also starts the loading
 * once the last logo is up. With the constant "Logo" off, no logo is shown and the first frame
 * goes straight to loading.
 */
#include "game/shell/LogoScreen.h"

#include "engine/core/Constants.h"
#include "engine/core/DataStream.h"
#include "engine/core/FileSystem.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/WidgetSets.h"
#include "engine/gui/InputFront.h"
#include "engine/gui/Panel.h"
#include "engine/media/InputSystem.h"
#include "engine/media/Texture.h"
#include "game/shell/LoadingScreen.h"
#include "game/shell/MainMenu.h"

#include <algorithm>

using namespace Engine;

// True when there is no file system, the file is absent, cannot be opened, or has size zero or
// less.
bool isFileMissingOrEmpty(const std::string& path) {
    IFileSystem* files = getFileSystem();
    if (!files || !files->exists(path))
        return true;
    std::unique_ptr<IDataStream> stream = files->openRead(path);
    return !stream || stream->getSize() <= 0;
}

cLogoScreen::cLogoScreen() : cWidget(nullptr) {
    // A screen: once it fades out for the loading screen, keys and clicks are the loading's.
    setInputLayer(INPUT_LAYER_SCREEN);
    show();
    enable();
    bool logos = true;
    if (cConstants* constants = getConstants())
        constants->getValue(L"game", L"Logo", logos);
    if (!logos) {
        m_logosOff = true;
        return;
    }
    // The key hook and the frame update share showNextAfterLogo, so a key press and an expired
    // timer lead to the same next logo.
    m_keyHook.addKey(INPUT_ANY, &cLogoScreen::showNextAfterLogo, this);
    m_picture = new cPanel(this);
    m_picture->setPosition(cVector2(512, 384));
    m_picture->setDepth(10000);
    m_picture->setSize(cVector2(0, 0));
    m_picture->show();
    m_picture->enable();
    hide();
    fadeIn();
}

cLogoScreen::~cLogoScreen() = default;

void cLogoScreen::showPicture(const std::string& path) {
    cTexture* texture = getResourceManager()->getTexture(path);
    m_picture->setPictureResource(texture);
    if (texture) {
        const cVector2& uv = texture->getUvScale();
        // Shown size is the texture's size scaled by its UV scale.
        m_picture->setSize(cVector2(texture->getSizeRef().x * uv.x, texture->getSizeRef().y * uv.y));
        texture->decRef();
    }
    // Restarting the timer restarts both the picture's fade-in and its display time.
    m_timer = 0;
}

void cLogoScreen::showNextLogo() {
    switch (m_logoIndex) {
    case 0:
        m_logoIndex = 1;
        // Skipped logos recurse: with both first files missing, index goes 0→1→2 and Logo3 is
        // shown, which is never checked.
        if (isFileMissingOrEmpty("Logo.png"))
            return showNextLogo();
        showPicture("Logo.png");
        break;
    case 1:
        m_logoIndex = 2;
        if (isFileMissingOrEmpty("Logo/Logo2.png"))
            return showNextLogo();
        showPicture("Logo/Logo2.png");
        break;
    case 2:
        m_logoIndex = 3;
        showPicture("Logo/Logo3.png");
        break;
    default:
        break;
    }
}

void cLogoScreen::process() {
    if (m_logosOff) {
        // Setting the last index makes the call below start loading instead of showing a logo.
        m_logoIndex = LAST_LOGO;
        showNextAfterLogo(this);
        hide();
        deleteWidgetLater(this);
        return;
    }
    const float dt = frameDelta();
    if (m_logoIndex == 0)
        showNextLogo();
    else if (m_logoIndex < LAST_LOGO) {
        if (m_timer >= LOGO_TIME)
            showNextLogo();
    } else if (m_timer >= LOGO_TIME) {
        showNextAfterLogo(this);
    }
    if (m_picture)
        m_picture->setAlpha(std::min(m_timer * 0.5f, 1.0f));
    m_timer += dt;
}

void cLogoScreen::showNextAfterLogo(void* logoScreen) {
    const bool act = s_actOnNextCall;
    // The flag flips on every call, so only every second call acts.
    s_actOnNextCall = !s_actOnNextCall;
    if (!act)
        return;
    auto* screen = static_cast<cLogoScreen*>(logoScreen);
    if (!isWidgetAlive(screen))
        return;
    if (screen->m_logoIndex < LAST_LOGO) {
        screen->showNextLogo();
        return;
    }
    // Once loading has started, later calls while the screen fades out do nothing.
    if (screen->m_started)
        return;
    screen->startLoading();
}

void cLogoScreen::startLoading() {
    // The menu's pictures are the loading's too: they decode side by side from here on.
    cLoadingScreen::prefetchPictures("dev_view_log.xml");
    if (!getMainMenu())
        new cMainMenu();
    getMainMenu()->hide();
    getMainMenu()->startAmbientSound();
    // A fifth of the entries a step, one chicken each: the pictures decode ahead on other threads,
    // a step only uploads them, and each frame the software renderer draws costs more than a step.
    new cLoadingScreen("dev_view_log.xml", &onLoadingFinished, 20);
    m_started = true;
    fadeOutAndDelete();
}
