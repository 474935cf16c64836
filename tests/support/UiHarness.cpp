/*
 * Implements a headless UI harness and the recording wrappers around the engine's timer, graphics
 * and sound services. Each draw or play call is logged first and then passed on to the engine's
 * own implementation. The harness writes its configuration files into the data folder at
 * construction. start() or startGl() then creates every service through startServices in a fixed
 * order, and the destructor releases them in exactly the reverse order. The input, step and layout
 * helpers each call start() first, so the first use of any of them starts the services with the
 * recording device.
 */
#include "tests/support/UiHarness.h"

#include "engine/core/Constants.h"
#include "engine/core/File.h"
#include "engine/core/FileSystem.h"
#include "engine/core/FrameManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Settings.h"
#include "engine/core/String.h"
#include "engine/core/WidgetSets.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/Widget.h"
#include "engine/media/InputSystem.h"
#include "engine/media/ParticleLibrary.h"
#include "engine/media/SoundSample.h"
#include "engine/platform/Cursor.h"
#include "engine/platform/GlContext.h"
#include "engine/platform/headless/NullAudioOutput.h"
#include "engine/platform/headless/RecordingRenderDevice.h"
#include "engine/platform/headless/ScriptedInputDevices.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace TestSupport {

// The frame manager reads the cursor through the application's window.
class UiHarness::Application : public Engine::cApplicationBase {
public:
    // The window is only pointed to, not owned; it is the harness's own headless window, which
    // outlives this object.
    explicit Application(Platform::IWindow* window)
        : Engine::cApplicationBase(Engine::cApplicationDesc()), m_window(window) {}
    Platform::IWindow* getWindow() const override { return m_window; }
    void* getInstance() const override { return nullptr; }

private:
    Platform::IWindow* m_window;
};

// Every tick reports exactly one step as the frame's delta and adds it to the clock. With a step
// of 0.0625, four ticks bring getTime() to 0.25.
void FixedStepTimer::tickFrameTimer() {
    m_delta = m_step;
    m_time += m_step;
}

// The clock still moves forward by one step, but the delta is zeroed afterwards, so getDelta() and
// getRealDelta() report no elapsed time for that frame.
void FixedStepTimer::tickAndReset() {
    tickFrameTimer();
    m_delta = 0;
}

RecordingGraphics::RecordingGraphics(Platform::IWindow* window, std::unique_ptr<Platform::IRenderDevice> device)
    : Engine::cGraphicsDevice(window, std::move(device)) {}

// This body runs before the base graphics device is destroyed, so the particle files are released
// while the device still exists.
RecordingGraphics::~RecordingGraphics() {
    Engine::releaseParticleFiles();
}

Engine::IParticleLibrary* RecordingGraphics::getParticleLibrary() {
    // A null override falls back to the base device's library on every call, so setting null
    // restores the default at any time.
    return m_particleLibrary ? m_particleLibrary : Engine::cGraphicsDevice::getParticleLibrary();
}

void RecordingGraphics::beginFrame() {
    // The records are cleared before the base begins the frame. Between frames, draws() therefore
    // still holds everything drawn in the last completed frame.
    m_draws.clear();
    m_meshDraws = 0;
    m_meshRecords.clear();
    m_pyroDraws.clear();
    Engine::cGraphicsDevice::beginFrame();
}

void RecordingGraphics::drawSprite(const Engine::cSpriteQuad& quad, const Engine::cTexture* texture,
                                   uint32_t renderType, uint8_t alphaRef) {
    // The quad is copied by value into the record, so later changes to the caller's quad do not
    // alter it. The texture is kept only as a pointer.
    DrawCall call;
    call.texture = texture;
    call.quad = quad;
    call.renderType = renderType;
    call.alphaRef = alphaRef;
    m_draws.push_back(call);
    Engine::cGraphicsDevice::drawSprite(quad, texture, renderType, alphaRef);
}

void RecordingGraphics::drawMesh(Engine::cMeshDrawRecord* record, uint32_t renderType, uint8_t alphaRef) {
    // Only the count and the record pointer are kept; the record itself is still handed on
    // unchanged to the base device.
    ++m_meshDraws;
    m_meshRecords.push_back(record);
    Engine::cGraphicsDevice::drawMesh(record, renderType, alphaRef);
}

void RecordingGraphics::drawPyroEffect(Engine::cParticleDrawRecord* record) {
    m_pyroDraws.push_back(record);
    Engine::cGraphicsDevice::drawPyroEffect(record);
}

// An empty output pointer is passed when the system is not audible.
RecordingSound::RecordingSound(bool audible)
    : Engine::cSoundSystem(audible ? std::make_unique<Platform::cNullAudioOutput>()
                                   : std::unique_ptr<Platform::IAudioOutput>()) {}

// Logging must never stop a play call. A null sample is logged as "(none)", and any exception
// thrown by getName is swallowed and logged as "(unnamed)".
std::string RecordingSound::nameOf(const Engine::cSoundSample* sample) const {
    if (!sample)
        return "(none)";
    try {
        return sample->getName();
    } catch (...) {
        return "(unnamed)";
    }
}

Engine::cSoundChannel* RecordingSound::play(Engine::cSoundSample* sample, bool loop, bool start) {
    // The entry is logged before forwarding, so it is recorded even if the base call then fails.
    m_log.push_back("play " + nameOf(sample));
    return Engine::cSoundSystem::play(sample, loop, start);
}

void RecordingSound::playOnce(Engine::cSoundSample* sample) {
    m_log.push_back("playOnce " + nameOf(sample));
    Engine::cSoundSystem::playOnce(sample);
}

Engine::cSoundChannel* RecordingSound::playMusic(Engine::cSoundSample* sample, bool loop, bool start) {
    m_log.push_back("music " + nameOf(sample));
    return Engine::cSoundSystem::playMusic(sample, loop, start);
}

// These files must exist before start(), because cConstants and cSettings read them while the
// services are being created. The desktop is set larger than the 1024 by 768 window.
UiHarness::UiHarness(float frameTime) : m_frameTime(frameTime) {
    m_folders.writeData("sys/constants.xml", std::string("<constants><game app_directory=\"") +
                                                 DataFolders::APP_DIRECTORY +
                                                 "\" window_title=\"Meadow\"/><graphics/></constants>");
    m_folders.writeData("sys/settings.xml",
                        "<settings><graphics width=\"1024\" height=\"768\" fullscreen=\"0\"/></settings>");
    m_window.setDesktopSize(1280, 1024);
}

UiHarness::~UiHarness() {
    // Widgets handed over for deletion still hold resources of the services below; those they
    // hand over in turn (an emitter its particles) go too.
    while (!Engine::getPendingDeletions().empty())
        Engine::flushDeferredDeletions();
    // This is the exact reverse of the creation order in startServices. The window and folders, as
    // plain members, are destroyed only after all of these.
    m_frameManager.reset();
    m_sound.reset();
    m_timer.reset();
    m_input.reset();
    m_graphics.reset();
    m_settings.reset();
    m_constants.reset();
    m_resources.reset();
    m_fileSystem.reset();
    m_application.reset();
}

void UiHarness::start() {
    // Calling start() again, or after startGl(), does nothing.
    if (m_started)
        return;
    // The engine throws texts of several types; the tests see one with the message.
    try {
        // A raw pointer is kept before the device is moved into the graphics device, which then
        // owns it. It is what recordingDevice() returns.
        auto device = std::make_unique<Platform::cRecordingRenderDevice>();
        m_renderDevice = device.get();
        startServices(std::move(device));
    } catch (const char* text) {
        throw std::runtime_error(text);
    } catch (const std::string& text) {
        throw std::runtime_error(text);
    } catch (const std::wstring& text) {
        throw std::runtime_error(Engine::wideToNarrow(text));
    }
}

// This returns true at once when the services have already started, even if they were started with
// the recording device.
bool UiHarness::startGl(std::string& reason) {
    if (m_started)
        return true;
    // Because the last argument is 0, a value the caller has already set for this variable is
    // kept.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    std::unique_ptr<Platform::IRenderDevice> device;
    try {
        Platform::cPresentParameters parameters;
        parameters.width = 1024;
        parameters.height = 768;
        // Only std::string errors are caught here. In that case no service has been created and
        // m_started stays false, so start() can still be called afterwards.
        device = Platform::createGlRenderDevice(Platform::createHeadlessGlContext(), parameters);
    } catch (const std::string& error) {
        reason = error;
        return false;
    }
    // The wrapper receives the OpenGL device before any service exists. Whatever it returns
    // becomes the device the graphics device uses.
    if (m_glWrap)
        device = m_glWrap(std::move(device));
    startServices(std::move(device));
    return true;
}

void UiHarness::startServices(std::unique_ptr<Platform::IRenderDevice> device) {
    // The order matters: the file system must exist before cConstants and cSettings read their
    // files, and the graphics device and input system must exist before the frame manager.
    m_application = std::make_unique<Application>(&m_window);
    m_fileSystem = std::make_unique<Engine::cFileSystem>(m_folders.dataFolder(), "pack");
    m_resources = std::make_unique<Engine::cResourceManager>();
    m_constants = std::make_unique<Engine::cConstants>("sys/constants.xml");
    m_settings = std::make_unique<Engine::cSettings>("sys/settings.xml");
    m_graphics = std::make_unique<RecordingGraphics>(&m_window, std::move(device));
    auto devices = std::make_unique<Platform::cScriptedInputDevices>();
    // The raw pointer lets the mouse and keyboard helpers script input after ownership has moved
    // into the input system.
    m_devices = devices.get();
    m_input = std::make_unique<Engine::cInputSystem>(std::move(devices));
    m_timer = std::make_unique<FixedStepTimer>(m_frameTime);
    if (m_soundSystem) {
        m_sound = std::make_unique<Engine::cSoundSystem>();
        // The check comes after construction because the engine's sound system chooses its output
        // itself.
        if (!Platform::cNullAudioOutput::current())
            throw std::runtime_error("the sound system has no null audio output: is MEADOW_HEADLESS=1 set?");
    } else {
        // In this branch m_recording is set, so sounds() returns its log; otherwise sounds()
        // returns the empty m_noSounds.
        auto recording = std::make_unique<RecordingSound>(m_audible);
        m_recording = recording.get();
        m_sound = std::move(recording);
    }
    m_frameManager = std::make_unique<Engine::cFrameManager>();
    m_window.setClientPosition(0, 0);
    // m_started is set before moveTo because moveTo calls start(), which would otherwise build
    // every service a second time.
    m_started = true;
    moveTo(0, 0);
}

void UiHarness::writeFile(const std::string& name, const std::string& bytes) {
    if (!m_started) {
        m_folders.writeData(name, bytes);
        return;
    }
    // A file written again with the bytes it has keeps what was read from it: the resource
    // manager forgets a written file's resource, and a texture still in use would be lost.
    if (m_fileSystem->exists(name)) {
        std::vector<uint8_t> old;
        m_fileSystem->readFile(name, old);
        // Each byte is compared as uint8_t, because char may be signed: a stored 0xFF must match
        // the char -1.
        if (old.size() == bytes.size() &&
            std::equal(old.begin(), old.end(), bytes.begin(), [](uint8_t a, char b) { return a == uint8_t(b); }))
            return;
    }
    std::unique_ptr<Engine::cFile> file = m_fileSystem->openWrite(name, true);
    if (!file)
        throw std::runtime_error("cannot write " + name);
    // The length is narrowed to int32_t.
    file->write(bytes.data(), int32_t(bytes.size()));
    file->close();
}

void UiHarness::writePicture(const std::string& name, int width, int height, const std::vector<uint32_t>& texels) {
    // This writes an 18-byte TGA header. Width and height are stored little-endian in bytes 12 to
    // 15, so a width of 300 gives 0x2C and then 0x01. Only the low 16 bits of each value are kept.
    std::string bytes(18, '\0');
    bytes[2] = 2; // uncompressed true colour
    bytes[12] = char(width & 0xFF);
    bytes[13] = char(width >> 8);
    bytes[14] = char(height & 0xFF);
    bytes[15] = char(height >> 8);
    bytes[16] = 32;
    bytes[17] = 0x28; // 8 alpha bits, rows top first
    // Each 0xAARRGGBB texel is written low byte first, giving TGA's blue, green, red, alpha order:
    // 0x80FF0000 becomes 00 00 FF 80.
    for (uint32_t texel : texels) {
        bytes += char(texel & 0xFF);
        bytes += char((texel >> 8) & 0xFF);
        bytes += char((texel >> 16) & 0xFF);
        bytes += char((texel >> 24) & 0xFF);
    }
    writeFile(name, bytes);
}

void UiHarness::writePicture(const std::string& name, int width, int height, uint32_t color) {
    // The product is formed in size_t, so width times height cannot overflow int.
    writePicture(name, width, height, std::vector<uint32_t>(size_t(width) * size_t(height), color));
}

Engine::IXmlNode* UiHarness::layout(const std::string& name) {
    start();
    // getXml hands back a node with a reference added. Releasing it at once leaves the resource
    // manager's cache as the node's holder, so the caller must not release the node.
    Engine::IXmlNode* node = m_resources->getXml(name);
    node->decRef();
    return node;
}

void UiHarness::step(float dt) {
    start();
    // A dt of 0 or less runs a frame of the harness's frame time. The step is set again on every
    // call, so a custom dt lasts one frame only.
    m_timer->setStep(dt > 0 ? dt : m_frameTime);
    m_frameManager->updateFrame();
    // The number of audio frames pulled follows the real delta, not the speed-scaled one. If the
    // sample rate were 44100, a 0.0625 s frame would pull lround(2756.25) = 2756 frames.
    if (m_soundSystem)
        if (Platform::cNullAudioOutput* output = Platform::cNullAudioOutput::current())
            m_heard.push_back(
                output->pull(int(std::lround(double(m_timer->getRealDelta()) * Platform::AUDIO_SAMPLE_RATE))));
}

void UiHarness::steps(int frames) {
    for (int i = 0; i < frames; ++i)
        step();
}

void UiHarness::run(float seconds) {
    // The small tolerance stops float error from adding a frame. At 0.0625 per frame, 0.25 s runs
    // 4 frames and 0.3 s runs ceil(4.8) = 5. The harness's frame time is used, not the step last
    // given to step().
    const int frames = int(std::ceil(seconds / m_frameTime - 1e-4f));
    steps(frames);
}

void UiHarness::moveTo(float x, float y) {
    start();
    // The mouse receives a relative move rounded from the float difference, while m_cursor keeps
    // the exact position. Moving from 0.4 to 1.4 gives dx = 1. A move that rounds to zero sends no
    // mouse event but still sets the absolute cursor position.
    const int dx = int(std::lround(x - m_cursor.x));
    const int dy = int(std::lround(y - m_cursor.y));
    m_cursor = Engine::cVector2(x, y);
    Platform::setHeadlessCursorPos(int(std::lround(x)), int(std::lround(y)));
    if (dx != 0 || dy != 0)
        m_devices->getMouse().move(dx, dy);
}

void UiHarness::press(int button) {
    start();
    m_devices->getMouse().press(button);
}

void UiHarness::release(int button) {
    start();
    m_devices->getMouse().release(button);
}

void UiHarness::click(float x, float y, int button) {
    moveTo(x, y);
    press(button);
    step();
    // The release is queued after the step, so the frame that sees the press does not see the
    // release.
    release(button);
}

void UiHarness::hoverClick(float x, float y, int button) {
    moveTo(x, y);
    step();
    press(button);
    step();
    release(button);
    step();
}

void UiHarness::deleteRootWidgets() {
    // A root deleted first may take another with it: the list is taken before, each checked alive.
    std::vector<Engine::cWidget*> roots;
    // Only cWidget roots, widgets with no parent, are collected; other frame widgets are left
    // alone.
    for (Engine::IFrameWidget* widget : Engine::getLiveWidgets())
        if (auto* root = dynamic_cast<Engine::cWidget*>(widget); root && !root->getParent())
            roots.push_back(root);
    for (Engine::cWidget* root : roots)
        if (Engine::isWidgetAlive(root))
            delete root;
}

void UiHarness::keyDown(int keyCode) {
    start();
    m_devices->getKeyboard().press(keyCode);
}

void UiHarness::keyUp(int keyCode) {
    start();
    m_devices->getKeyboard().release(keyCode);
}

void UiHarness::tapKey(int keyCode) {
    keyDown(keyCode);
    keyUp(keyCode);
}

void UiHarness::type(const std::wstring& text) {
    start();
    // Each element of the string is queued in order as one character. An empty string queues
    // nothing.
    for (wchar_t unit : text)
        m_input->pushChar(int(unit));
}

} // namespace TestSupport
