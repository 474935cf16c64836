/*
 * The options dialog and a stand-alone full-screen notice. cOptions builds its children, reads the
 * layout, and keeps its sliders, bars and checkbox in step with the sound system and the
 * ("graphics", "fullscreen") setting. Each frame its process compares that setting with the real
 * window to detect a refused switch. The refusal callback installed by startFullScreenNotice sends
 * a refusal either to the open dialog's note or to a cFullScreenNotice made when first needed and
 * kept in g_notice.
 */
#include "game/shell/Options.h"

#include "engine/core/Application.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/GraphicsLink.h"
#include "engine/core/ProfileManager.h"
#include "engine/core/Settings.h"
#include "engine/core/WidgetSets.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/CheckBox.h"
#include "engine/gui/InputFront.h"
#include "engine/gui/Label.h"
#include "engine/gui/LayoutFile.h"
#include "engine/gui/ProgressBar.h"
#include "engine/gui/Slider.h"
#include "engine/gui/TextButton.h"
#include "engine/media/GraphicsDevice.h"
#include "engine/media/SoundSystem.h"
#include "engine/platform/Window.h"

using namespace Engine;

namespace {

void readChild(const IXmlNode* node, const char* name, cWidget* widget) {
    IXmlNode* element = nullptr;
    if (node->findNode(name, element))
        widget->loadXML(element);
}

// The lid is updated after the value so the drawn bar matches it.
void showOnBar(cProgressBar* bar, float value) {
    bar->setCurrentValue(value);
    bar->updateLid();
}

// Reports 0 when there is no sound system; the destructor stores that 0 as well.
int soundVolume() {
    cSoundSystem* sound = getSoundSystem();
    return sound ? sound->getSoundVolume() : 0;
}

bool windowIsFullScreen() {
    cApplicationBase* application = getApplication();
    Platform::IWindow* window = application ? application->getWindow() : nullptr;
    return window && window->isFullscreen();
}

int musicVolume() {
    cSoundSystem* sound = getSoundSystem();
    return sound ? sound->getMusicVolume() : 0;
}

// Reads only its own "FullScreenNotice" node from the options layout, so both share one file;
// after say it counts SHOWN_SECONDS down in real time.
class cFullScreenNotice : public cLabel {
public:
    cFullScreenNotice() : cLabel(nullptr) { loadLayoutFile(*this, "UI/Options.xml"); }

    void loadXML(const IXmlNode* node) override {
        IXmlNode* element = nullptr;
        if (node->findNode("FullScreenNotice", element))
            cLabel::loadXML(element);
    }
    // A second refusal while it shows starts its time again: it is said once, not twice. No
    // fade: a fading root widget holds every screen's frame hooks, and play goes on under it.
    void say() {
        m_left = SHOWN_SECONDS;
        setAlphaValue(1.0f);
        show();
        enable();
    }
    // Without a frame timer m_left never falls, so the notice stays up.
    void process() override {
        cLabel::process();
        if (IFrameTimer* timer = getFrameTimer())
            m_left -= timer->getRealDelta();
        if (m_left <= 0) {
            hide();
            disable();
        }
    }

private:
    static constexpr float SHOWN_SECONDS = 4.0f;
    float m_left = 0;
};

// Made on the first refusal and deleted by endFullScreenNotice; it is checked with isWidgetAlive
// before each use.
cFullScreenNotice* g_notice = nullptr;

void onFullScreenRefused() {
    // Open options say it under their box, also when the setting went on and off unseen
    // (Alt+Enter while they fade in).
    if (cOptions* options = cOptions::getInstance(); options && options->isVisible()) {
        options->getFullScreenNote()->show();
        return;
    }
    // A sweep of the root widgets may have taken it.
    if (!g_notice || !isWidgetAlive(g_notice))
        g_notice = new cFullScreenNotice();
    g_notice->say();
}

} // namespace

void startFullScreenNotice() {
    if (IGraphicsDevice* graphics = getGraphicsDevice())
        graphics->setFullscreenRefusedCallback(onFullScreenRefused);
}

// The callback is removed first so no refusal can arrive while the notice goes. Only a live notice
// is deleted, and the pointer is nulled either way.
void endFullScreenNotice() {
    if (IGraphicsDevice* graphics = getGraphicsDevice())
        graphics->setFullscreenRefusedCallback(nullptr);
    if (g_notice && isWidgetAlive(g_notice))
        delete g_notice;
    g_notice = nullptr;
}

cLabel* getFullScreenNotice() {
    return g_notice && isWidgetAlive(g_notice) ? g_notice : nullptr;
}

// Stays false when there are no settings.
bool isFullScreenSet() {
    bool on = false;
    if (cSettings* settings = getSettings())
        settings->getValue(L"graphics", L"fullscreen", on);
    return on;
}

// The callbacks are set before the layout is read, and the bars start at the sound system's
// current volumes.
cOptions::cOptions()
    : cBackground(nullptr), m_back(new cPanel(this)), m_logo(new cPanel(this)), m_podlogka(new cPanel(this)),
      m_okButton(new cTextButton(this)), m_soundVolume(new cSlider(this)), m_musicVolume(new cSlider(this)),
      m_fullScreen(new cCheckBox(this)), m_fullScreenText(new cLabel(this)), m_musicText(new cLabel(this)),
      m_soundText(new cLabel(this)), m_label(new cLabel(this)), m_musicFloat(new cProgressBar(this)),
      m_soundFloat(new cProgressBar(this)), m_fullScreenNote(new cLabel(this)) {
    setInputLayer(INPUT_LAYER_DIALOG);
    m_okButton->setClickCallback(onOk);
    m_fullScreen->setChangeCallback(onFullScreenChecked);
    m_soundVolume->setChangeCallback(onSoundSlider);
    m_musicVolume->setChangeCallback(onMusicSlider);
    loadLayoutFile(*this, "UI/Options.xml");
    showOnBar(m_musicFloat, static_cast<float>(musicVolume()));
    showOnBar(m_soundFloat, static_cast<float>(soundVolume()));
}

// Setting "SaveSettings" makes applySoundSettings use the stored volumes from now on. The values
// saved are the sound system's, not the sliders'.
cOptions::~cOptions() {
    disable();
    hide();
    if (getProfileManager()) {
        gBoolProps["SaveSettings"] = true;
        gUIntProps["MusicVolume"] = static_cast<uint32_t>(musicVolume());
        gUIntProps["SoundVolume"] = static_cast<uint32_t>(soundVolume());
        try {
            getProfileManager()->save();
        } catch (...) {
            // A destructor must not throw; the profile is written again when the game ends.
        }
    }
}

// The note stays hidden until a refusal. With no sound system, or a disabled one, the sliders are
// disabled but still show the volumes.
void cOptions::loadXML(const IXmlNode* node) {
    cBackground::loadXML(node);
    readChild(node, "Back", m_back);
    readChild(node, "Logo", m_logo);
    readChild(node, "Podlogka", m_podlogka);
    readChild(node, "OkButton", m_okButton);
    readChild(node, "SoundVolume", m_soundVolume);
    readChild(node, "MusicVolume", m_musicVolume);
    readChild(node, "FullScreen", m_fullScreen);
    readChild(node, "FullScreenText", m_fullScreenText);
    readChild(node, "MusicText", m_musicText);
    readChild(node, "SoundText", m_soundText);
    readChild(node, "Label", m_label);
    readChild(node, "MusicFloat", m_musicFloat);
    readChild(node, "SoundFloat", m_soundFloat);
    readChild(node, "FullScreenNote", m_fullScreenNote);
    m_fullScreenNote->hide();
    m_fullScreen->setChecked(isFullScreenSet());
    cSoundSystem* sound = getSoundSystem();
    if (!sound || sound->isDisabled()) {
        m_soundVolume->disable();
        m_musicVolume->disable();
    }
    m_musicVolume->setValue(static_cast<float>(musicVolume()));
    m_musicVolume->updateThumb();
    m_soundVolume->setValue(static_cast<float>(soundVolume()));
    m_soundVolume->updateThumb();
    showOnBar(m_soundFloat, static_cast<float>(soundVolume()));
    showOnBar(m_musicFloat, static_cast<float>(musicVolume()));
}

// Example: the box is checked, the setting goes on, and the window is not full yet, so pending
// becomes true. The device then refuses and turns the setting off. On the next frame the box (on)
// differs from the setting (off) while pending is true, so the note shows, the box unchecks and
// pending clears. Had the window gone full first, pending would be false and a later turn-off
// shows nothing.
void cOptions::process() {
    cBackground::process();
    const bool on = isFullScreenSet();
    if (windowIsFullScreen()) {
        m_fullScreenPending = false;
        if (m_fullScreenNote->isVisible())
            m_fullScreenNote->hide();
    } else if (on) {
        m_fullScreenPending = true;
    }
    if (m_fullScreen->isChecked() != on) {
        // Set and turned off again before the window ever went full screen: it was refused.
        if (!on && m_fullScreenPending)
            m_fullScreenNote->show();
        m_fullScreen->setChecked(on);
    }
    if (!on)
        m_fullScreenPending = false;
}

// The handler decides what OK does; this dialog does not close itself.
void cOptions::onOk(cButton* button) {
    auto* dialog = dynamic_cast<cOptions*>(button->getParent());
    if (!dialog || !dialog->m_handler)
        throw "cOptions::onOk(): handler is not specified";
    dialog->m_handler(dialog);
}

// The setting is written before the switch is requested; process then follows whatever the device
// makes of it.
void cOptions::onFullScreenChecked(cCheckBox*, bool on) {
    if (cSettings* settings = getSettings())
        settings->setValue(L"graphics", L"fullscreen", on);
    if (IGraphicsLink* graphics = getGraphicsLink())
        graphics->requestModeSwitch(true);
}

// The bar follows the slider through the singleton, so a slider outside an open dialog still sets
// the volume.
void cOptions::onSoundSlider(float value) {
    if (cSoundSystem* sound = getSoundSystem())
        sound->setSoundVolume(static_cast<int>(value));
    if (cOptions* dialog = getInstance())
        showOnBar(dialog->m_soundFloat, value);
}

void cOptions::onMusicSlider(float value) {
    if (cSoundSystem* sound = getSoundSystem())
        sound->setMusicVolume(static_cast<int>(value));
    if (cOptions* dialog = getInstance())
        showOnBar(dialog->m_musicFloat, value);
}
