/*
 * Owns the render device and runs each frame on it. A constructor makes an OpenGL device, falls
 * back to a recording device in a headless run, or takes one that is passed in; it sizes the
 * window from the settings and the desktop, then construct() checks stencil support, reads
 * constants, publishes the global pointer and sets the render states. beginFrame presents the
 * previous frame, recovers a lost device, resets on a mode switch and opens the sprite batch; the
 * draw calls queue into that batch; endFrame clears, renders the batch and draws the border bars
 * and statistics text. In full screen the game picture is scaled into a 4:3 area centred on the
 * desktop, and the coordinate helpers and screen capture use the same scale and offset.
 */
#include "engine/media/GraphicsDevice.h"

#include "engine/core/Application.h"
#include "engine/core/Constants.h"
#include "engine/core/ExceptionLog.h"
#include "engine/core/File.h"
#include "engine/core/FileSystem.h"
#include "engine/core/FrameManager.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Settings.h"
#include "engine/core/String.h"
#include "engine/core/WidgetSets.h"
#include "engine/media/DeviceValues.h"
#include "engine/media/ImageOutput.h"
#include "engine/media/ImageReader.h"
#include "engine/media/MeshDrawRecord.h"
#include "engine/media/ParticleDrawRecord.h"
#include "engine/media/ParticleLibrary.h"
#include "engine/media/PyroGraphicsDevice.h"
#include "engine/media/SpriteQuad.h"
#include "engine/media/StatisticsOverlay.h"
#include "engine/media/Texture.h"
#include "engine/platform/Clock.h"
#include "engine/platform/GlContext.h"
#include "engine/platform/System.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowMessages.h"
#include "engine/platform/headless/RecordingRenderDevice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Engine {

using namespace Platform;

namespace {

// Set by construct() and returned by getGraphicsDevice(); the destructor clears it only while it
// still points at the device being destroyed.
IGraphicsDevice* g_graphicsDevice = nullptr;

// One vertex of the border bars; the border buffer is made with BATCH_VERTEX_FORMAT and this
// struct's size as its stride, so the field order has to match that format.
struct cBorderVertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};

// Swaps rows and columns; used only for the view-projection product handed to the batch as its
// shader matrix.
cMatrix4 transposed(const cMatrix4& matrix) {
    cMatrix4 out;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            out.at(row, column) = matrix.at(column, row);
    return out;
}

// Two decimals, so a rate of 59.9 prints as "59.90".
std::wstring floatText(float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", double(value));
    return narrowToWide(text);
}

// Starts from the fallback, which is returned unchanged when there is no constants object.
bool constantBool(const wchar_t* key, bool fallback) {
    bool value = fallback;
    if (cConstants* constants = getConstants())
        constants->getValue(L"graphics", key, value);
    return value;
}

} // namespace

IGraphicsDevice* getGraphicsDevice() {
    return g_graphicsDevice;
}

// Errors of type std::string from creating the context or device are caught and kept as the
// reason; any other exception passes through unchanged.
cGraphicsDevice::cGraphicsDevice(cApplicationDesc& desc) : m_window(desc.hWnd), m_batch(*this) {
    if (!m_window)
        throw "Can't create Direct3D.";
    measureDesktop();
    fillPresentParameters(m_presentParameters);
    std::string reason;
    try {
        m_device = createGlRenderDevice(createGlContext(*m_window), m_presentParameters);
    } catch (const std::string& error) {
        reason = error;
    }
    // A headless run without EGL still runs its frames, on the recording device.
    if (!m_device && Platform::isHeadless() && !m_window->getNativeHandle()) {
        m_device = std::make_unique<cRecordingRenderDevice>();
        m_device->reset(m_presentParameters);
    }
    // Reached when OpenGL failed and the headless fallback did not apply.
    if (!m_device) {
        // The fatal message is the engine's own; the OpenGL reason goes to the error log.
        logError(reason);
        throw "Can't create Direct3D.";
    }
    construct();
}

// The device is passed in, so it is only reset with the computed parameters before the shared
// setup runs.
cGraphicsDevice::cGraphicsDevice(IWindow* window, std::unique_ptr<IRenderDevice> device)
    : m_window(window), m_device(std::move(device)), m_batch(*this) {
    if (!m_window || !m_device)
        throw "Can't create Direct3D.";
    measureDesktop();
    fillPresentParameters(m_presentParameters);
    m_device->reset(m_presentParameters);
    construct();
}

// checkStencil runs first, so a device without stencil throws before it is published as the global
// device. Render states come after the reserve call, and the overlay is made last, from the
// finished device.
void cGraphicsDevice::construct() {
    checkStencil();
    readConstants();
    g_graphicsDevice = this;
    setRenderDevice(m_device.get());
    m_window->show();
    m_defaultMaterial.diffuse = m_defaultMaterial.ambient = {1, 1, 1, 1};
    m_defaultMaterial.specular = m_defaultMaterial.emissive = {1, 1, 1, 1};
    m_defaultMaterial.power = 7.0f;
    setReserveSpriteCount(m_reserveSpriteCount);
    applyRenderState();
    m_overlay = std::make_unique<cStatisticsOverlay>(*m_device);
}

// Writes the current size, mode and batch reserve back so the next start reads them in
// readSettings.
cGraphicsDevice::~cGraphicsDevice() {
    if (cSettings* settings = getSettings()) {
        try {
            settings->setValue(L"graphics", L"width", m_screenSize.x);
            settings->setValue(L"graphics", L"height", m_screenSize.y);
            settings->setValue(L"graphics", L"fullscreen", m_fullscreen);
            settings->setValue(L"graphics", L"reserve_sprite_count", m_batch.getReserveCount());
        } catch (...) {
            // The settings log their own write failures; a destructor must not throw.
        }
    }
    // These texture references come from getTexture in setupBorders.
    if (m_leftBorder)
        m_leftBorder->decRef();
    if (m_upBorder)
        m_upBorder->decRef();
    // The GPU resources go before the device itself is reset.
    releaseBorders();
    m_overlay.reset();
    m_batch.releaseBuffers();
    // The shared effect files go before the library that made them, the library before its device.
    releaseParticleFiles();
    m_particleLibrary = nullptr;
    m_ownedParticleLibrary.reset();
    m_pyroDevice.reset();
    setRenderDevice(nullptr);
    m_device.reset();
    if (g_graphicsDevice == this)
        g_graphicsDevice = nullptr;
}

// The current member values serve as defaults. Width and height are clamped to their minimums and
// MAX_SCREEN_SIDE, and the reserve to 1 through MAX_RESERVED_SPRITES.
void cGraphicsDevice::readSettings() {
    cSettings* settings = getSettings();
    if (!settings)
        return;
    settings->getValueWithin(L"graphics", L"width", m_screenSize.x, MIN_SCREEN_WIDTH, MAX_SCREEN_SIDE);
    settings->getValueWithin(L"graphics", L"height", m_screenSize.y, MIN_SCREEN_HEIGHT, MAX_SCREEN_SIDE);
    settings->getValue(L"graphics", L"fullscreen", m_fullscreen);
    // The reserve goes through an int copy because getValueWithin takes an int and the member is
    // unsigned.
    int reserve = int(m_reserveSpriteCount);
    settings->getValueWithin(L"graphics", L"reserve_sprite_count", reserve, 1, int(cSpriteBatch::MAX_RESERVED_SPRITES));
    m_reserveSpriteCount = unsigned(reserve);
}

// Colours are stored as ARGB only when the key is present; the other flags keep their values when
// their keys are absent.
void cGraphicsDevice::readConstants() {
    if (cConstants* constants = getConstants()) {
        cColor color;
        if (constants->getValue(L"graphics", L"sys_font_color", color))
            m_systemFontColor = color.toARGB();
        constants->getValue(L"graphics", L"show_triangles", m_showTriangles);
        constants->getValue(L"graphics", L"show_fps", m_showFps);
        constants->getValue(L"graphics", L"show_cursor_pos", m_showCursorPosition);
        if (constants->getValue(L"graphics", L"back_color", color))
            m_backColor = color.toARGB();
        constants->getValue(L"graphics", L"show_texture_memory", m_showTextureMemory);
        constants->getValue(L"graphics", L"show_memory_usage", m_showMemoryUsage);
    }
    readLightSets();
}

// Rebuilt from scratch on each call. Set n is read from section "lights<n>" and its lights from
// keys like "light_0_type", for as many sets as "lightConfig"/"count" says.
void cGraphicsDevice::readLightSets() {
    m_lightSets.clear();
    cConstants* constants = getConstants();
    if (!constants)
        return;
    int count = 0;
    constants->getValue(L"lightConfig", L"count", count);
    for (int n = 0; n < count; ++n) {
        std::wstring section = L"lights" + std::to_wstring(n);
        cLightSet set;
        unsigned long lights = 0;
        constants->getValue(section, L"count", lights);
        constants->getValue(section, L"ambient", set.ambient);
        // No device takes more lights at once; the rest of a set would never shine.
        lights = std::min<unsigned long>(lights, MAX_LIGHTS);
        for (unsigned long m = 0; m < lights; ++m) {
            std::wstring prefix = L"light_" + std::to_wstring(m) + L"_";
            cLight light;
            unsigned long type = 0;
            constants->getValue(section, prefix + L"type", type);
            light.type = uint32_t(type);
            cColor diffuse, specular, ambient;
            constants->getValue(section, prefix + L"diffuse", diffuse);
            constants->getValue(section, prefix + L"specular", specular);
            constants->getValue(section, prefix + L"ambient", ambient);
            light.diffuse = toDevice(diffuse);
            light.specular = toDevice(specular);
            light.ambient = toDevice(ambient);
            cVector3 position, direction;
            constants->getValue(section, prefix + L"position", position);
            constants->getValue(section, prefix + L"direction", direction);
            light.position[0] = position.x;
            light.position[1] = position.y;
            light.position[2] = position.z;
            // Into the device's frame with y downwards: (x, y, z) becomes (x, -y, z), normalised.
            cVector3 turned(direction.x, -direction.y, direction.z);
            float length = std::sqrt(turned.x * turned.x + turned.y * turned.y + turned.z * turned.z);
            if (length > 0) {
                turned.x /= length;
                turned.y /= length;
                turned.z /= length;
            }
            light.direction[0] = turned.x;
            light.direction[1] = turned.y;
            light.direction[2] = turned.z;
            constants->getValue(section, prefix + L"range", light.range);
            constants->getValue(section, prefix + L"falloff", light.falloff);
            constants->getValue(section, prefix + L"attenuation0", light.attenuation0);
            constants->getValue(section, prefix + L"attenuation1", light.attenuation1);
            constants->getValue(section, prefix + L"attenuation2", light.attenuation2);
            constants->getValue(section, prefix + L"theta", light.theta);
            constants->getValue(section, prefix + L"phi", light.phi);
            set.lights.push_back(light);
        }
        m_lightSets.push_back(set);
    }
}

// Fits a 4:3 area inside the desktop. On 1920x1080: width min(1920, 1440) = 1440, height min(1080,
// 1440) = 1080, offset (240, 0). On 1280x1024: 1280x960 with offset (0, 32).
void cGraphicsDevice::measureDesktop() {
    int width = 0, height = 0;
    m_window->getDesktopSize(width, height);
    m_desktopSize = cIntPair(width, height);
    int x = 0, y = 0;
    m_window->getWorkArea(x, y, width, height);
    m_workArea = cIntPair(width, height);
    m_fittedSize.x = std::min(m_desktopSize.x, int(float(m_desktopSize.y) * 4.0f / 3.0f));
    m_fittedSize.y = std::min(m_desktopSize.y, int(float(m_desktopSize.x) * 3.0f / 4.0f));
    m_fitOffset =
        cVector2(float(m_desktopSize.x - m_fittedSize.x) * 0.5f, float(m_desktopSize.y - m_fittedSize.y) * 0.5f);
}

// Without a device yet, as during the first fillPresentParameters in the constructor, nothing is
// checked.
void cGraphicsDevice::checkStencil() const {
    // Stencil masks are part of the drawing; without them the picture would be wrong.
    if (m_device && !m_device->supportsStencil())
        throw "Default video card dosn't support stensil buffer.";
}

// Re-reads the settings on every call, so each device reset picks up the current size and mode.
// fitScale is the fitted area over the game size: 1440x1080 over 800x600 gives 1.8 on both axes.
void cGraphicsDevice::fillPresentParameters(cPresentParameters& parameters) {
    readSettings();
    m_fitScale = cVector2(float(m_fittedSize.x) / float(m_screenSize.x), float(m_fittedSize.y) / float(m_screenSize.y));
    // The desktop is asked, not the window's size: a window manager makes the window full screen
    // only once it is shown, and answers later still.
    if (m_fullscreen && !m_window->canGoFullscreen()) {
        // Without a window manager the window keeps its size: a full-screen picture would be
        // clipped and every click misplaced. The setting follows, so the options show it.
        logError("Full screen needs a window manager: the game stays in its window.");
        m_fullscreen = false;
        if (cSettings* settings = getSettings())
            settings->setValue(L"graphics", L"fullscreen", false);
        if (m_fullscreenRefused)
            m_fullscreenRefused();
    }
    // In full screen the back buffer takes the whole desktop size, and the game size only enters
    // through fitScale.
    if (m_fullscreen) {
        m_window->setFullscreen(true);
        parameters.width = m_desktopSize.x;
        parameters.height = m_desktopSize.y;
        parameters.windowed = false;
    } else {
        // The desktop is measured again and the scale recomputed, as the resolution can change
        // between resets.
        measureDesktop();
        checkStencil();
        m_fitScale =
            cVector2(float(m_fittedSize.x) / float(m_screenSize.x), float(m_fittedSize.y) / float(m_screenSize.y));
        m_window->setFullscreen(false);
        m_window->setClientSize(m_screenSize.x, m_screenSize.y);
        // Centred in the work area; a window larger than it keeps its top-left corner on it.
        int areaX = 0, areaY = 0, areaWidth = 0, areaHeight = 0;
        m_window->getWorkArea(areaX, areaY, areaWidth, areaHeight);
        // With a 1920-wide work area and an 800-wide window, x = 560. A 2000-wide window gets
        // max(0, -40) = 0.
        m_window->setClientPosition(areaX + std::max(0, int(float(areaWidth - m_screenSize.x) * 0.5f)),
                                    areaY + std::max(0, int(float(areaHeight - m_screenSize.y) * 0.5f)));
        parameters.width = m_screenSize.x;
        parameters.height = m_screenSize.y;
        parameters.windowed = true;
    }
}

// Standard alpha blending; the alpha test drops pixels with alpha 0. Depth, culling and
// fixed-function lighting are off because the 2D drawing is ordered by the batch. Clamped
// addressing is the default, and drawBorders switches to wrap for its repeats.
void cGraphicsDevice::applyRenderState() {
    setRenderStateIfChanged(*m_device, RS_ALPHA_BLEND_ENABLE, 1);
    setRenderStateIfChanged(*m_device, RS_SRC_BLEND, BLEND_SRC_ALPHA);
    setRenderStateIfChanged(*m_device, RS_DEST_BLEND, BLEND_INV_SRC_ALPHA);
    setRenderStateIfChanged(*m_device, RS_BLEND_OP, BLEND_OP_ADD);
    setRenderStateIfChanged(*m_device, RS_ALPHA_TEST_ENABLE, 1);
    setRenderStateIfChanged(*m_device, RS_ALPHA_FUNC, CMP_GREATER);
    setRenderStateIfChanged(*m_device, RS_ALPHA_REF, 0);
    setRenderStateIfChanged(*m_device, RS_LIGHTING, 0);
    setRenderStateIfChanged(*m_device, RS_CULL_MODE, CULL_NONE);
    setRenderStateIfChanged(*m_device, RS_Z_ENABLE, 0);
    setRenderStateIfChanged(*m_device, RS_Z_WRITE_ENABLE, 0);
    setRenderStateIfChanged(*m_device, RS_FILL_MODE, m_wireframe ? FILL_WIREFRAME : FILL_SOLID);
    setSamplerStateIfChanged(*m_device, SS_ADDRESS_U, ADDRESS_CLAMP);
    setSamplerStateIfChanged(*m_device, SS_ADDRESS_V, ADDRESS_CLAMP);

    float width = float(m_presentParameters.width), height = float(m_presentParameters.height);
    const float zNear = -8000.0f, zFar = 8000.0f;
    // An orthographic projection in pixels with y pointing down. Across an 800-wide buffer x = 0
    // maps to -1 and x = 800 to 1, y = 0 maps to 1, and z from -8000 to 8000 maps to 0 through 1.
    m_projection = cMatrix4(2.0f / width, 0, 0, 0, 0, -2.0f / height, 0, 0, 0, 0, 1.0f / (zFar - zNear), 0, -1.0f, 1.0f,
                            zNear / (zNear - zFar), 1.0f);
    if (m_fullscreen) {
        cMatrix4 scale, translation;
        scale.setScale(cVector3(m_fitScale.x, m_fitScale.y, 1));
        translation.setTranslation(cVector3(m_fitOffset.x, m_fitOffset.y, 0));
        // Scale first, then translation. With a scale of 1.8 and an offset of (240, 0), game pixel
        // (100, 50) lands at (420, 90).
        m_screenTransform = scale * translation;
        setupBorders();
    } else {
        m_screenTransform.setIdentity();
    }
    m_view.setIdentity();
    m_device->setMaterial(m_defaultMaterial);
    m_device->setTransform(TRANSFORM_PROJECTION, toDevice(m_projection));
    m_device->setTransform(TRANSFORM_VIEW, toDevice(m_view));
    m_device->setTransform(TRANSFORM_WORLD, cDeviceMatrix());
    m_shaderMatrix = transposed(m_view * m_projection);
    // The particle library is made once, with the first render states; resets keep it, as its
    // buffers and textures live in the managed pool.
    if (!m_particleLibrary) {
        m_ownedParticleLibrary = std::make_unique<cParticleLibrary>();
        m_pyroDevice = std::make_unique<cPyroGraphicsDevice>(*m_device, m_ownedParticleLibrary->getQuadCapacity());
        m_ownedParticleLibrary->setGraphicsDevice(m_pyroDevice.get());
        m_particleLibrary = m_ownedParticleLibrary.get();
    }
    // Tells the next batch render that the states were just set again; endFrame clears the flag
    // after one render.
    m_particleDeviceFresh = true;
}

void cGraphicsDevice::setReserveSpriteCount(unsigned n) {
    m_reserveSpriteCount = n;
    m_batch.reserve(n);
}

// Default-pool resources (the border buffer, the overlay and the batch buffers) are released
// before the reset and rebuilt after it: the border buffer through applyRenderState and the batch
// buffers through setReserveSpriteCount.
bool cGraphicsDevice::resetDevice() {
    m_particleDeviceFresh = true;
    releaseBorders();
    m_overlay->release();
    m_batch.releaseBuffers();
    fillPresentParameters(m_presentParameters);
    if (m_device->reset(m_presentParameters) != RESULT_OK) {
        // One attempt per frame, so the message loop keeps running between attempts.
        m_resetPending = true;
        // The device stays pending and is retried by beginFrame until MAX_RESET_ATTEMPTS failures
        // in a row.
        if (++m_failedResets >= MAX_RESET_ATTEMPTS)
            throw "Can't reset the graphics device.";
        getClock().sleepMs(100);
        return false;
    }
    m_failedResets = 0;
    m_resetPending = false;
    applyRenderState();
    setReserveSpriteCount(m_reserveSpriteCount);
    m_modeSwitchRequested = false;
    m_window->restore();
    m_window->show();
    m_window->bringToFront();
    return true;
}

// Presents the frame ended by the previous endFrame. m_framePresented stays true when a later step
// returns early, so an already presented frame is not presented twice; when present itself fails,
// it is retried next time.
void cGraphicsDevice::beginFrame() {
    if (!m_framePresented) {
        if (m_device->present() == RESULT_DEVICE_LOST) {
            // Any result other than "not reset" means the device cannot be reset yet, so the frame
            // is skipped.
            if (m_device->testCooperativeLevel() != RESULT_DEVICE_NOT_RESET) {
                IFrameManager* frameManager = getFrameManager();
                bool fullscreen = false;
                if (cSettings* settings = getSettings())
                    settings->getValue(L"graphics", L"fullscreen", fullscreen);
                // A game that runs in the background drops to windowed mode rather than waiting.
                // The setting becomes windowed, a mode switch is requested, and the window is told
                // to restore itself.
                if (frameManager && frameManager->m_runInBackground && fullscreen) {
                    getSettings()->setValue(L"graphics", L"fullscreen", false);
                    requestModeSwitch(true);
                    getClock().sleepMs(200);
                    m_window->postMessage({WM_SYSCOMMAND, SC_RESTORE, 0});
                    return;
                }
                getClock().sleepMs(10);
                return;
            }
            if (!resetDevice())
                return;
        }
        m_framePresented = true;
    }
    if (m_resetPending && !resetDevice())
        return;
    // A switch out of full screen is skipped under only_fullscreen, and out of windowed mode under
    // only_windowed; the request then stays set and is checked again each frame.
    if (m_modeSwitchRequested) {
        bool onlyWindowed = constantBool(L"only_windowed", false);
        bool onlyFullscreen = constantBool(L"only_fullscreen", false);
        if ((m_fullscreen && !onlyFullscreen) || (!m_fullscreen && !onlyWindowed)) {
            if (!resetDevice())
                return;
        }
    }
    m_batch.begin();
    m_frameOpen = true;

    double now = 0;
    if (IFrameTimer* timer = getFrameTimer())
        now = timer->getTime();
    // The rate is refreshed at most every 0.2 seconds: 12 frames over 0.21 seconds gives about
    // 57.14. The frame that triggers the update is not counted, and counting restarts from zero.
    if (now - m_lastFpsTime > 0.2) {
        m_fps = float(double(m_framesCounted) / (now - m_lastFpsTime));
        m_lastFpsTime = now;
        m_framesCounted = 0;
    } else {
        ++m_framesCounted;
    }
}

// The light sets go by pointer, so a frame must not outlive this device.
cBatchFrame cGraphicsDevice::makeBatchFrame() const {
    cBatchFrame frame;
    frame.wireframe = m_wireframe;
    frame.fullscreen = m_fullscreen;
    frame.fitScale = m_fitScale;
    frame.fitOffset = m_fitOffset;
    frame.screenTransform = m_screenTransform;
    frame.view = m_view;
    frame.shaderMatrix = m_shaderMatrix;
    frame.defaultMaterial = m_defaultMaterial;
    frame.lightSets = &m_lightSets;
    frame.particleDeviceFresh = m_particleDeviceFresh;
    frame.particles = m_particleLibrary;
    return frame;
}

// Does nothing unless beginFrame opened a frame. Presenting waits for the next beginFrame.
void cGraphicsDevice::endFrame() {
    if (!m_frameOpen)
        return;
    m_batch.end();
    // While triangle counts are shown, the background is opaque black instead of back_color.
    m_device->clear(CLEAR_TARGET | CLEAR_Z_BUFFER | CLEAR_STENCIL, m_showTriangles ? 0xFF000000u : m_backColor, 0, 0);
    m_device->beginScene();
    m_triangleCount += m_batch.render(*m_device, makeBatchFrame());
    m_particleDeviceFresh = false;
    // Stencil is turned off after the batch so that the borders and the overlay are not masked.
    setRenderStateIfChanged(*m_device, RS_STENCIL_ENABLE, 0);
    if (m_fullscreen)
        drawBorders();
    // The statistics are appended after any text added through addOverlayText during the frame.
    std::wstring statistics = buildStatisticsText();
    if (!statistics.empty())
        m_overlayText += statistics + L"\n";
    // The count is cleared only after the text is built, so the overlay shows this frame's
    // triangles.
    m_triangleCount = 0;
    drawOverlay();
    m_overlayText.clear();
    m_device->endScene();
    m_frameOpen = false;
    m_framePresented = false;
}

// Builds one line per enabled statistic.
std::wstring cGraphicsDevice::buildStatisticsText() const {
    std::wstring text;
    if (m_showTextureMemory) {
        uint32_t bytes = uint32_t(std::max<int32_t>(0, getTextureMemory()));
        // 500 bytes prints as bytes, up to 0xFFFFF as kilobytes, up to 0x3FFFFFFF as megabytes,
        // and above that as gigabytes. For example, 5,000,000 bytes is over 0xFFFFF and prints as
        // 5000000 >> 20 = 4 MBytes. A negative report is shown as 0.
        if (bytes < 1024)
            text += L"Tex mem: " + std::to_wstring(bytes) + L" Bytes\n";
        else if (bytes <= 0xFFFFF)
            text += L"Tex mem: " + std::to_wstring(bytes >> 10) + L" KBytes\n";
        else if (bytes <= 0x3FFFFFFF)
            text += L"Tex mem: " + std::to_wstring(bytes >> 20) + L" MBytes\n";
        else
            text += L"Tex mem: " + std::to_wstring(bytes >> 30) + L" GBytes\n";
    }
    if (m_showFps) {
        IFrameManager* frameManager = getFrameManager();
        IFrameTimer* timer = getFrameTimer();
        text += L"FPS: " + floatText(m_fps) + L"\n";
        text += L"PPS: " + floatText(frameManager ? frameManager->m_updateRate : 0.0f) + L"\n";
        text += L"TPS: " + floatText(timer ? timer->getFps() : 0.0f) + L"\n";
        text += L"Chunks: " + std::to_wstring(m_batch.getRecords().size()) + L"\n";
    }
    if (m_showViewCount)
        text += L"Views: " + std::to_wstring(getLiveWidgets().size()) + L"\n";
    if (m_showTriangles)
        text += L"Triangles: " + std::to_wstring(m_triangleCount) + L"\n";
    if (m_showCursorPosition) {
        if (IFrameManager* frameManager = getFrameManager()) {
            const cVector2* cursor = frameManager->getCursorPosition();
            text += L"X: " + floatText(cursor->x) + L"\nY: " + floatText(cursor->y) + L"\n";
        }
    }
    // addOverlayText adds the line break after the block.
    if (!text.empty())
        text.pop_back();
    return text;
}

// The world transform is reset first, because the batch may leave its own set. The text is drawn
// in red at the game's screen size.
void cGraphicsDevice::drawOverlay() {
    if (m_overlayText.empty() || !m_overlay)
        return;
    m_device->setTransform(TRANSFORM_WORLD, cDeviceMatrix());
    m_overlay->draw(m_overlayText, 0xFFFF0000u, m_screenSize.x, m_screenSize.y);
}

void cGraphicsDevice::addOverlayText(const std::wstring& text) {
    m_overlayText += text + L"\n";
}

void cGraphicsDevice::setWireframe(bool wireframe) {
    m_wireframe = wireframe;
    setRenderStateIfChanged(*m_device, RS_FILL_MODE, wireframe ? FILL_WIREFRAME : FILL_SOLID);
}

// A zero handle means there is no buffer, so a second call destroys nothing.
void cGraphicsDevice::releaseBorders() {
    if (m_borderBuffer && m_device)
        m_device->destroyBuffer(m_borderBuffer);
    m_borderBuffer = 0;
}

// Each border texture is loaded at most once and kept until the destructor. Bars are drawn with
// texture only when borders are wanted and both textures exist; otherwise they are opaque black
// with zero texture coordinates.
void cGraphicsDevice::setupBorders() {
    cConstants* constants = getConstants();
    cResourceManager* resources = getResourceManager();
    if (constants && resources) {
        std::string left, up;
        constants->getValue(L"graphics", L"left_border_texture", left);
        constants->getValue(L"graphics", L"up_border_texture", up);
        if (!m_leftBorder && !left.empty())
            m_leftBorder = resources->getTexture(left);
        if (!m_upBorder && !up.empty())
            m_upBorder = resources->getTexture(up);
    }
    m_bordersShown = m_bordersWanted && m_leftBorder && m_upBorder;
    // The buffer is built once. Changing its contents takes a releaseBorders first, as in
    // showBorders.
    if (m_borderBuffer)
        return;
    if (createVertexBuffer(12, sizeof(cBorderVertex), BATCH_VERTEX_FORMAT, m_borderBuffer, POOL_DEFAULT) != RESULT_OK)
        return;
    auto* vertices = static_cast<cBorderVertex*>(m_device->lockBuffer(m_borderBuffer, true));
    if (!vertices)
        return;
    std::memset(vertices, 0, 12 * sizeof(cBorderVertex));
    const float width = float(m_desktopSize.x), height = float(m_desktopSize.y);
    const uint32_t color = m_bordersShown ? 0xFFFFFFFFu : 0xFF000000u;
    // One repeat of the texture covers the configured size; without one, the image's own size.
    auto repeatSize = [&](const wchar_t* key, const cTexture* texture) {
        cVector2 size;
        std::wstring text;
        if (constants && constants->getValue(L"graphics", key, text))
            parseVector2(size, text);
        if (texture && size.x <= 0)
            size.x = float(std::max(1, texture->getImageSize().x));
        if (texture && size.y <= 0)
            size.y = float(std::max(1, texture->getImageSize().y));
        return cVector2(std::max(size.x, 1.0f), std::max(size.y, 1.0f));
    };
    auto put = [&](int i, float x, float y, float u, float v) {
        vertices[i] = {x, y, 0, color, m_bordersShown ? u : 0, m_bordersShown ? v : 0};
    };
    // A positive x offset means the desktop is wider than 4:3, so there are bars on the left and
    // right; otherwise the bars are above and below. Each bar is two triangles of three vertices.
    if (m_fitOffset.x > 0) {
        const float ox = m_fitOffset.x, fw = float(m_fittedSize.x);
        const cVector2 s = repeatSize(L"left_border_texture_size", m_leftBorder);
        const float xs[6] = {0, ox, ox, 0, ox, 0}, ys[6] = {0, 0, height, 0, height, height};
        for (int i = 0; i < 6; ++i) {
            // The left bar ends at u = 1 on the picture's edge: with ox = 240 and a repeat of 64,
            // u runs from -2.75 at x = 0 to 1 at x = 240. The right bar mirrors this, so it also
            // has u = 1 at the picture's edge.
            put(i, xs[i], ys[i], (xs[i] - ox) / s.x + 1, ys[i] / s.y);
            float x = xs[i] + fw + ox;
            put(6 + i, x, ys[i], 1 - (x - (fw + ox)) / s.x, ys[i] / s.y);
        }
    } else {
        const float oy = m_fitOffset.y, fh = float(m_fittedSize.y);
        const cVector2 s = repeatSize(L"up_border_texture_size", m_upBorder);
        const float xs[6] = {0, width, width, 0, width, 0}, ys[6] = {0, 0, oy, 0, oy, oy};
        for (int i = 0; i < 6; ++i) {
            put(i, xs[i], ys[i], xs[i] / s.x, (ys[i] - oy) / s.y + 1);
            float y = ys[i] + fh + oy;
            put(6 + i, xs[i], y, xs[i] / s.x, 1 - (y - (fh + oy)) / s.y);
        }
    }
    m_device->unlockBuffer(m_borderBuffer);
}

// Wrap addressing lets the texture repeat across a bar. The sampler's previous states are read
// first and restored after the draw.
void cGraphicsDevice::drawBorders() {
    if (!m_borderBuffer)
        return;
    setRenderStateIfChanged(*m_device, RS_SRC_BLEND, BLEND_SRC_ALPHA);
    setRenderStateIfChanged(*m_device, RS_DEST_BLEND, BLEND_INV_SRC_ALPHA);
    setRenderStateIfChanged(*m_device, RS_ALPHA_BLEND_ENABLE, 1);
    setRenderStateIfChanged(*m_device, RS_ALPHA_REF, 0);
    m_device->setVertexFormat(BATCH_VERTEX_FORMAT);
    const cTexture* texture = nullptr;
    if (m_bordersShown)
        texture = m_fitOffset.x > 0 ? m_leftBorder : m_upBorder;
    m_device->setTexture(texture ? texture->getDeviceTexture() : 0);
    uint32_t addressU = m_device->getSamplerState(SS_ADDRESS_U), addressV = m_device->getSamplerState(SS_ADDRESS_V);
    m_device->setSamplerState(SS_ADDRESS_U, ADDRESS_WRAP);
    m_device->setSamplerState(SS_ADDRESS_V, ADDRESS_WRAP);
    m_device->setStreamSource(m_borderBuffer, sizeof(cBorderVertex));
    // Four triangles, drawn from the twelve vertices of the two bars.
    m_device->drawTriangles(0, 4);
    m_device->setSamplerState(SS_ADDRESS_U, addressU);
    m_device->setSamplerState(SS_ADDRESS_V, addressV);
}

// In windowed mode nothing is rebuilt now; the bars are built from the new flags on the next
// full-screen applyRenderState.
void cGraphicsDevice::showBorders(bool show) {
    if (show == m_bordersShown)
        return;
    m_bordersWanted = show;
    m_bordersShown = show;
    if (m_fullscreen) {
        // The bars' colours and texture coordinates are baked into their vertices.
        releaseBorders();
        setupBorders();
    }
}

// On false the outputs are left untouched, so clientToScreen then works with zero origins.
bool cGraphicsDevice::getClientRect(float& left, float& top, float& right, float& bottom) {
    if (!m_window || m_window->isDestroyed())
        return false;
    int x = 0, y = 0, width = 0, height = 0;
    m_window->getClientPosition(x, y);
    m_window->getClientSize(width, height);
    left = float(x);
    top = float(y);
    right = float(x + width);
    bottom = float(y + height);
    return true;
}

// Inverts the full-screen fit: window (420, 90) with scale 1.8 and offset (240, 0) gives game
// position (100, 50).
void cGraphicsDevice::windowToScreen(const cVector2& in, cVector2& out) {
    out = in;
    if (m_fullscreen)
        out = cVector2((in.x - m_fitOffset.x) / m_fitScale.x, (in.y - m_fitOffset.y) / m_fitScale.y);
}

// Adds the client origin, then applies the full-screen fit, the reverse direction of
// windowToScreen.
void cGraphicsDevice::clientToScreen(const cVector2& in, cVector2& out) {
    float left = 0, top = 0, right = 0, bottom = 0;
    getClientRect(left, top, right, bottom);
    out = cVector2(in.x + left, in.y + top);
    if (m_fullscreen)
        out = cVector2(out.x * m_fitScale.x + m_fitOffset.x, out.y * m_fitScale.y + m_fitOffset.y);
}

void cGraphicsDevice::drawPyroEffect(cParticleDrawRecord* record) {
    m_batch.drawParticles(record);
}

void cGraphicsDevice::drawMesh(cMeshDrawRecord* record, uint32_t renderType, uint8_t alphaRef) {
    m_batch.drawMesh(record, renderType, alphaRef);
}

// Sprites drawn outside a beginFrame/endFrame pair are dropped.
void cGraphicsDevice::drawSprite(const cSpriteQuad& quad, const cTexture* texture, uint32_t renderType,
                                 uint8_t alphaRef) {
    if (!m_frameOpen)
        return;
    m_batch.drawSprite(quad, texture, renderType, alphaRef, makeBatchFrame());
}

// An empty path draws without a texture. The reference handed out by getTexture is released once
// the sprite has been queued.
void cGraphicsDevice::drawSpriteByPath(const cSpriteQuad& quad, const std::string& texturePath, uint32_t renderType,
                                       uint8_t alphaRef) {
    if (texturePath.empty()) {
        drawSprite(quad, nullptr, renderType, alphaRef);
        return;
    }
    cResourceManager* resources = getResourceManager();
    cTexture* texture = resources ? resources->getTexture(texturePath) : nullptr;
    drawSprite(quad, texture, renderType, 0);
    if (texture)
        texture->decRef();
}

int cGraphicsDevice::loadAlphaMask(const std::string& path, cBitMask& mask) {
    cImageReader reader;
    return reader.loadAlphaMask(path, mask);
}

int cGraphicsDevice::loadImagePixels(const std::string& path, std::vector<cColor>& pixels, int& width, int& height) {
    cImageReader reader;
    return reader.loadImagePixels(path, pixels, width, height);
}

// A zero-size rectangle means the whole game screen. In full screen the rectangle, given in game
// coordinates, is mapped into the back buffer with the fit scale and offset.
void cGraphicsDevice::captureScreen(const std::string& path, const cRect& rectangle) {
    if (path.empty())
        return;
    cVector2 position = rectangle.topLeft;
    cVector2 size = rectangle.bottomRight - rectangle.topLeft;
    if (size.x == 0 && size.y == 0)
        size = cVector2(float(m_screenSize.x), float(m_screenSize.y));
    IFileSystem* fileSystem = getFileSystem();
    if (!fileSystem)
        return;
    std::wstring fullPath = fileSystem->getUserFolder() + toWideString(path);
    fileSystem->openWrite(path, true).reset();
    if (m_fullscreen) {
        position = cVector2(position.x * m_fitScale.x + m_fitOffset.x, position.y * m_fitScale.y + m_fitOffset.y);
        size = cVector2(size.x * m_fitScale.x, size.y * m_fitScale.y);
    }
    // Only the part inside the back buffer can be read.
    int left = std::max(0, int(position.x)), top = std::max(0, int(position.y));
    int right = std::min(m_presentParameters.width, int(position.x + size.x));
    int bottom = std::min(m_presentParameters.height, int(position.y + size.y));
    int width = right - left, height = bottom - top;
    std::vector<uint32_t> pixels;
    if (width <= 0 || height <= 0 || !m_device->readBackBuffer(left, top, width, height, pixels))
        return;
    // A device-independent bitmap: bottom row first, blue-green-red, rows padded to 4 bytes.
    const size_t rowBytes = (size_t(width) * 3 + 3) & ~size_t(3);
    std::vector<uint8_t> bitmap(rowBytes * size_t(height), 0);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = &bitmap[size_t(height - 1 - y) * rowBytes];
        const uint32_t* source = &pixels[size_t(y) * size_t(width)];
        for (int x = 0; x < width; ++x) {
            // Blue comes from the lowest byte of each pixel, then green and red; the top byte is
            // dropped.
            row[3 * x] = uint8_t(source[x]);
            row[3 * x + 1] = uint8_t(source[x] >> 8);
            row[3 * x + 2] = uint8_t(source[x] >> 16);
        }
    }
    cBitmapInfoHeader header;
    header.width = width;
    header.height = height;
    header.sizeImage = uint32_t(width) * uint32_t(height) * 3;
    std::string error;
    // Written as JPEG at quality 80 to the path under the user folder.
    writeJpeg(&header, bitmap.data(), 80, fullPath, &error);
}

} // namespace Engine
