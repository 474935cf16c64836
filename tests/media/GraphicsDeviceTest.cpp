// The graphics device on the recording device: display modes and the 4:3 fit, frames,
// device loss and reset, mode switches, settings, light sets, overlay text and capture.

#include "tests/media/GraphicsFixture.h"

#include "engine/core/FrameManager.h"

#include <cmath>
#include <filesystem>

using namespace Engine;
using namespace Platform;

namespace {

// Returns the number of recorded calls that getCalls gives back for prefix, such as "reset" or
// "reset 1024x768 windowed".
int countCalls(const cRecordingRenderDevice& device, const std::string& prefix) {
    return int(device.getCalls(prefix).size());
}

// A plain function and a file-level counter receive the full screen refusals. askForFullScreen
// zeroes the counter before registering the callback, so each pass of a test counts only its own
// refusals.
int g_refusals = 0;
void countRefusal() {
    ++g_refusals;
}

} // namespace

class GraphicsDevice : public GraphicsFixture {
protected:
    // Full screen asked for by the saved setting at the start, or by a switch once running.
    void askForFullScreen(bool atStart, int desktopWidth, int desktopHeight) {
        // Only the start case puts fullscreen="1" into the saved settings; the later case starts
        // windowed.
        writeConfig("", atStart ? "fullscreen=\"1\"" : "");
        startRecording(desktopWidth, desktopHeight);
        g_refusals = 0;
        graphics().setFullscreenRefusedCallback(countRefusal);
        if (atStart)
            return;
        // The switch follows the setting, as ModeSwitchFollowsTheSettingUnlessBlocked shows, so
        // the setting is turned on before the request. The next beginFrame carries the switch out,
        // and endFrame closes that frame.
        m_settings->setValue(L"graphics", L"fullscreen", true);
        graphics().requestModeSwitch(true);
        graphics().beginFrame();
        graphics().endFrame();
    }
};

// Each desktop gets the largest 4:3 area that fits. 1920 x 1080 is limited by height: 1080 x 4/3 =
// 1440 wide, offset (1920 - 1440) / 2 = 240, scale 1440 / 1024 = 1.40625. 1280 x 1024 is limited
// by width: 1280 x 3/4 = 960 high, offset (1024 - 960) / 2 = 32, scale 1.25. 800 x 600 is already
// 4:3, with scale 800 / 1024 = 0.78125. In every case the back buffer takes the whole desktop and
// the logical width stays 1024.
TEST_F(GraphicsDevice, FullScreenFitsTheLargestCentred43Area) {
    struct Case {
        int desktopWidth, desktopHeight;
        int fittedWidth, fittedHeight;
        float scaleX, offsetX, offsetY;
    };
    const Case cases[] = {{1920, 1080, 1440, 1080, 1.40625f, 240, 0},
                          {1280, 1024, 1280, 960, 1.25f, 0, 32},
                          {800, 600, 800, 600, 0.78125f, 0, 0}};
    for (const Case& c : cases) {
        writeConfig("", "fullscreen=\"1\"");
        startRecording(c.desktopWidth, c.desktopHeight);
        SCOPED_TRACE(c.desktopWidth);
        EXPECT_TRUE(graphics().isFullscreen());
        EXPECT_EQ(c.fittedWidth, graphics().getFittedSize().x);
        EXPECT_EQ(c.fittedHeight, graphics().getFittedSize().y);
        EXPECT_FLOAT_EQ(c.scaleX, graphics().getFitScale().x);
        EXPECT_FLOAT_EQ(c.offsetX, graphics().getFitOffset().x);
        EXPECT_FLOAT_EQ(c.offsetY, graphics().getFitOffset().y);
        int width = 0, height = 0;
        recording().getBackBufferSize(width, height);
        EXPECT_EQ(c.desktopWidth, width);
        EXPECT_EQ(c.desktopHeight, height);
        EXPECT_TRUE(m_window.isFullscreen());
        EXPECT_EQ(1024, graphics().getScreenWidth());
        // Stopping before the next case lets startRecording make a fresh device on the new
        // desktop.
        stop();
    }
}

// With offset 240 and scale 1.40625, window (240, 0) is logical (0, 0). Window (1680, 1080) is
// ((1680 - 240) / 1.40625, 1080 / 1.40625) = (1024, 768). clientToScreen maps logical (1024, 768)
// back to window (1680, 1080).
TEST_F(GraphicsDevice, WindowToScreenUndoesTheFitOnlyInFullScreen) {
    writeConfig("", "fullscreen=\"1\"");
    startRecording(1920, 1080);
    cVector2 out;
    graphics().windowToScreen(cVector2(240, 0), out);
    EXPECT_FLOAT_EQ(0, out.x);
    EXPECT_FLOAT_EQ(0, out.y);
    graphics().windowToScreen(cVector2(1680, 1080), out);
    EXPECT_FLOAT_EQ(1024, out.x);
    EXPECT_FLOAT_EQ(768, out.y);
    graphics().clientToScreen(cVector2(1024, 768), out);
    EXPECT_FLOAT_EQ(1680, out.x);
    EXPECT_FLOAT_EQ(1080, out.y);
}

// In a window no fit applies: window coordinates come back unchanged, and the client area is the
// logical 1024 x 768.
TEST_F(GraphicsDevice, WindowKeepsTheLogicalSize) {
    startRecording(1920, 1080);
    cVector2 out;
    graphics().windowToScreen(cVector2(240, 7), out);
    EXPECT_FLOAT_EQ(240, out.x);
    EXPECT_FLOAT_EQ(7, out.y);
    int width = 0, height = 0;
    m_window.getClientSize(width, height);
    EXPECT_EQ(1024, width);
    EXPECT_EQ(768, height);
    EXPECT_TRUE(m_window.isVisible());
}

// On 1920 x 1080 the 1024 x 768 window sits at ((1920 - 1024) / 2, (1080 - 768) / 2) = (448, 156).
// On a 640 x 480 desktop, which is smaller than the window, the top-left corner is kept at (0, 0).
TEST_F(GraphicsDevice, WindowIsCentredInTheWorkAreaAndKeptOnIt) {
    struct Case {
        int desktopWidth, desktopHeight, x, y;
    };
    for (const Case& c : {Case{1920, 1080, 448, 156}, Case{640, 480, 0, 0}}) {
        startRecording(c.desktopWidth, c.desktopHeight);
        float left = -1, top = -1, right = -1, bottom = -1;
        ASSERT_TRUE(graphics().getClientRect(left, top, right, bottom));
        EXPECT_EQ(c.x, int(left)) << c.desktopWidth;
        EXPECT_EQ(c.y, int(top)) << c.desktopWidth;
        EXPECT_EQ(c.x + 1024, int(right)) << c.desktopWidth;
        EXPECT_EQ(c.y + 768, int(bottom)) << c.desktopWidth;
        stop();
    }
}

// Presents lag one frame. None is recorded through the first frame, whose endFrame records one
// clear with black 0xFF000000. One present is recorded once a second frame has run.
TEST_F(GraphicsDevice, FirstFramePresentsNothingAndEachLaterOneThePrevious) {
    startRecording();
    graphics().beginFrame();
    EXPECT_EQ(0, countCalls(recording(), "present"));
    graphics().endFrame();
    EXPECT_EQ(1, countCalls(recording(), "clear 7 0xFF000000"));
    graphics().beginFrame();
    graphics().endFrame();
    EXPECT_EQ(1, countCalls(recording(), "present"));
}

// While the device is lost and can't yet be reset, beginFrame leaves the frame closed, the sprite
// records no drawIndexed, and the clock records one sleep of 10. Once a reset is allowed, the next
// beginFrame resets to a 1024 x 768 window and opens the frame.
TEST_F(GraphicsDevice, LostDeviceSkipsFramesUntilItCanBeReset) {
    startRecording();
    graphics().beginFrame();
    graphics().endFrame();
    recording().clearCalls();
    recording().simulateDeviceLoss(false);
    graphics().beginFrame();
    EXPECT_FALSE(graphics().isFrameOpen());
    graphics().drawSprite(quad(0, 0, 10, 10), nullptr, 0, 0);
    graphics().endFrame();
    EXPECT_EQ(0, countCalls(recording(), "drawIndexed"));
    EXPECT_EQ(std::vector<uint32_t>{10}, m_clock.sleeps());

    recording().simulateDeviceLoss(true);
    graphics().beginFrame();
    EXPECT_TRUE(graphics().isFrameOpen());
    EXPECT_EQ(1, countCalls(recording(), "reset 1024x768 windowed"));
    // The states are set up again after the reset.
    EXPECT_EQ(1u, recording().getRenderState(RS_ALPHA_BLEND_ENABLE));
    graphics().drawSprite(quad(0, 0, 10, 10), nullptr, 0, 0);
    graphics().endFrame();
    EXPECT_EQ(1, countCalls(recording(), "drawIndexed"));
}

// A reset that fails 3 times is tried once per beginFrame. The reset count therefore equals the
// frame number while the frame stays closed, and the fourth frame opens. With more failures than
// MAX_RESET_ATTEMPTS, beginFrame throws the text within MAX_RESET_ATTEMPTS + 1 frames.
TEST_F(GraphicsDevice, FailedResetIsTriedOncePerFrameAndGivesUpAtTheBound) {
    startRecording();
    graphics().beginFrame();
    graphics().endFrame();
    recording().clearCalls();
    recording().simulateDeviceLoss(true, 3);
    for (int frame = 1; frame <= 3; ++frame) {
        graphics().beginFrame();
        EXPECT_FALSE(graphics().isFrameOpen());
        EXPECT_EQ(frame, countCalls(recording(), "reset"));
    }
    graphics().beginFrame();
    EXPECT_TRUE(graphics().isFrameOpen());
    graphics().endFrame();

    recording().simulateDeviceLoss(true, cGraphicsDevice::MAX_RESET_ATTEMPTS + 5);
    bool thrown = false;
    for (int frame = 0; frame < cGraphicsDevice::MAX_RESET_ATTEMPTS + 1 && !thrown; ++frame) {
        try {
            graphics().beginFrame();
        } catch (const char* text) {
            EXPECT_STREQ("Can't reset the graphics device.", text);
            thrown = true;
        }
    }
    EXPECT_TRUE(thrown);
}

// With only_fullscreen the device stays full screen, the request stays pending, and no reset to
// 1024x768 is recorded. Without it, the next beginFrame clears the request and resets into a 1024
// x 768 window.
TEST_F(GraphicsDevice, ModeSwitchFollowsTheSettingUnlessBlocked) {
    writeConfig("only_fullscreen=\"1\"", "fullscreen=\"1\"");
    startRecording(1920, 1080);
    m_settings->setValue(L"graphics", L"fullscreen", false);
    graphics().requestModeSwitch(true);
    graphics().beginFrame();
    graphics().endFrame();
    EXPECT_TRUE(graphics().isModeSwitchRequested());
    EXPECT_TRUE(graphics().isFullscreen());
    EXPECT_EQ(0, countCalls(recording(), "reset 1024x768"));
    stop();

    writeConfig("", "fullscreen=\"1\"");
    startRecording(1920, 1080);
    m_settings->setValue(L"graphics", L"fullscreen", false);
    graphics().requestModeSwitch(true);
    graphics().beginFrame();
    EXPECT_FALSE(graphics().isModeSwitchRequested());
    EXPECT_FALSE(graphics().isFullscreen());
    EXPECT_FALSE(m_window.isFullscreen());
    EXPECT_EQ(1, countCalls(recording(), "reset 1024x768 windowed"));
}

// X11 without a window manager leaves the window at its size when full screen is asked for, at
// the start and at a switch later: the device stays windowed (picture and clicks at the
// window's size) and the setting turns off, so the options show it; a switch tells the game.
TEST_F(GraphicsDevice, FullScreenWithoutAWindowManagerStaysWindowed) {
    // Each pass turns the window manager off and restores it after stop, so the second pass and
    // later tests start with one. The refusal callback fires only for the later switch, never at
    // the start.
    for (bool atStart : {true, false}) {
        SCOPED_TRACE(atStart ? "at the start" : "switched later");
        m_window.setWindowManager(false);
        askForFullScreen(atStart, 1280, 1024);
        EXPECT_FALSE(graphics().isFullscreen());
        int width = 0, height = 0;
        recording().getBackBufferSize(width, height);
        EXPECT_EQ(1024, width);
        EXPECT_EQ(768, height);
        m_window.getClientSize(width, height);
        EXPECT_EQ(1024, width);
        cVector2 out;
        graphics().windowToScreen(cVector2(400, 300), out);
        EXPECT_EQ(cVector2(400, 300), out);
        bool fullscreen = true;
        m_settings->getValue(L"graphics", L"fullscreen", fullscreen);
        EXPECT_FALSE(fullscreen);
        EXPECT_EQ(atStart ? 0 : 1, g_refusals);
        stop();
        m_window.setWindowManager(true);
    }
}

// A window manager makes a window full screen only once it is shown, and answers later: the
// device made on the hidden window, or switched on a shown one, trusts the desktop and not the
// window's size of the moment.
TEST_F(GraphicsDevice, FullScreenUnderAWindowManagerThatAnswersLateIsKept) {
    // The window reports full screen only after peekMessage. Before that, the device is already
    // full screen with a 1280 x 1024 back buffer taken from the desktop. Each pass ends by undoing
    // the late application and the window's full screen state.
    for (bool atStart : {true, false}) {
        SCOPED_TRACE(atStart ? "at the start" : "switched later");
        m_window.setAppliesFullscreenLate(true);
        askForFullScreen(atStart, 1280, 1024);
        EXPECT_FALSE(m_window.isFullscreen()) << "not yet answered";
        EXPECT_TRUE(graphics().isFullscreen());
        int width = 0, height = 0;
        recording().getBackBufferSize(width, height);
        EXPECT_EQ(1280, width);
        EXPECT_EQ(1024, height);
        cWindowMessage message;
        m_window.peekMessage(message);
        EXPECT_TRUE(m_window.isFullscreen()) << "answered";
        bool fullscreen = false;
        m_settings->getValue(L"graphics", L"fullscreen", fullscreen);
        EXPECT_TRUE(fullscreen);
        EXPECT_EQ(0, g_refusals);
        stop();
        m_window.setAppliesFullscreenLate(false);
        m_window.setFullscreen(false);
    }
}

// The fixture's device is destroyed first, so getGraphicsDevice shows whether the refused
// construction left a device behind. recording is bound before the move, which lets the stencil be
// removed from the device m_graphics now owns. The requested switch then resets into a window in
// beginFrame, which throws the same text.
TEST_F(GraphicsDevice, BackBufferWithoutStencilIsRefusedAtCreationAndAtAResetIntoAWindow) {
    const std::string refusal = "Default video card dosn't support stensil buffer.";
    startRecording();
    m_graphics.reset();
    auto device = std::make_unique<cRecordingRenderDevice>();
    device->setStencil(false);
    try {
        cGraphicsDevice graphics(&m_window, std::move(device));
        ADD_FAILURE() << "created without a stencil buffer";
    } catch (const char* text) {
        EXPECT_EQ(refusal, text);
    }
    EXPECT_EQ(nullptr, getGraphicsDevice());

    device = std::make_unique<cRecordingRenderDevice>();
    cRecordingRenderDevice& recording = *device;
    m_graphics = std::make_unique<cGraphicsDevice>(&m_window, std::move(device));
    recording.setStencil(false);
    graphics().requestModeSwitch(true);
    try {
        graphics().beginFrame();
        ADD_FAILURE() << "reset into a window without a stencil buffer";
    } catch (const char* text) {
        EXPECT_EQ(refusal, text);
    }
}

// Destroying the device writes its settings: the configured width 1280, the reserve count changed
// at run time to 300, and fullscreen false for this windowed run.
TEST_F(GraphicsDevice, DestructionWritesTheGraphicsSettings) {
    writeConfig("", "width=\"1280\" height=\"800\" reserve_sprite_count=\"100\"");
    startRecording();
    EXPECT_EQ(1280, graphics().getScreenWidth());
    EXPECT_EQ(100u, graphics().getReserveSpriteCount());
    graphics().setReserveSpriteCount(300);
    m_graphics.reset();
    int width = 0;
    unsigned reserve = 0;
    bool fullscreen = true;
    m_settings->getValue(L"graphics", L"width", width);
    m_settings->getValue(L"graphics", L"reserve_sprite_count", reserve);
    m_settings->getValue(L"graphics", L"fullscreen", fullscreen);
    EXPECT_EQ(1280, width);
    EXPECT_EQ(300u, reserve);
    EXPECT_FALSE(fullscreen);
}

// Direction 0;3;4 has length 5, so it becomes (0, 0.6, 0.8), and its y is then negated to -0.6.
// Type 3 reads as LIGHT_DIRECTIONAL. lights1's count of 2 gives two lights even without further
// attributes.
TEST_F(GraphicsDevice, LightSetsAreReadWithTheirDirectionTurned) {
    writeConfig("", "",
                "<lightConfig count=\"2\"/>"
                "<lights0 count=\"1\" ambient=\"FF102030\" light_0_type=\"3\" light_0_diffuse=\"FFFFFFFF\" "
                "light_0_direction=\"0;3;4\" light_0_range=\"100\"/>"
                "<lights1 count=\"2\"/>");
    startRecording();
    const std::vector<cLightSet>& sets = graphics().getLightSets();
    ASSERT_EQ(2u, sets.size());
    ASSERT_EQ(1u, sets[0].lights.size());
    EXPECT_EQ(0xFF102030u, sets[0].ambient.toARGB());
    const cLight& light = sets[0].lights[0];
    EXPECT_EQ(uint32_t(LIGHT_DIRECTIONAL), light.type);
    EXPECT_FLOAT_EQ(0.0f, light.direction[0]);
    EXPECT_FLOAT_EQ(-0.6f, light.direction[1]);
    EXPECT_FLOAT_EQ(0.8f, light.direction[2]);
    EXPECT_FLOAT_EQ(100.0f, light.range);
    EXPECT_EQ(2u, sets[1].lights.size());
}

// Subtracting the current total first makes each case's memory exactly its bytes. The line uses
// the largest unit the count reaches at least once and truncates the value, so 1536 bytes shows as
// 1 KBytes.
TEST_F(GraphicsDevice, TextureMemoryLineUsesTheLargestFittingUnit) {
    writeConfig("show_texture_memory=\"1\"", "");
    startRecording();
    const struct {
        int32_t bytes;
        const wchar_t* line;
    } cases[] = {{1023, L"Tex mem: 1023 Bytes"},
                 {1536, L"Tex mem: 1 KBytes"},
                 {0x100000, L"Tex mem: 1 MBytes"},
                 {0x40000000, L"Tex mem: 1 GBytes"}};
    for (const auto& c : cases) {
        graphics().subTextureMemory(graphics().getTextureMemory());
        graphics().addTextureMemory(c.bytes);
        EXPECT_EQ(std::wstring(c.line), graphics().buildStatisticsText());
    }
}

// addOverlayText appends a newline. endFrame draws the text with one recorded drawTriangles 0 2
// call and then empties it.
TEST_F(GraphicsDevice, OverlayTextIsDrawnOnceAndEmptied) {
    startRecording();
    graphics().beginFrame();
    graphics().addOverlayText(L"hello");
    EXPECT_EQ(L"hello\n", graphics().getOverlayText());
    graphics().endFrame();
    EXPECT_EQ(L"", graphics().getOverlayText());
    EXPECT_EQ(1, countCalls(recording(), "drawTriangles 0 2"));
}

// After the empty-path capture, the user folder is searched recursively and no .jpg is found. A
// named capture afterwards does write its file.
TEST_F(GraphicsDevice, CaptureWithAnEmptyPathWritesNothing) {
    startRecording();
    graphics().beginFrame();
    graphics().endFrame();
    graphics().captureScreen("", cRect());
    int pictures = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_services.userPath("")))
        pictures += entry.path().extension() == ".jpg";
    EXPECT_EQ(0, pictures);
    graphics().captureScreen("shot.jpg");
    EXPECT_TRUE(m_services.userExists("shot.jpg"));
}

// With the left border texture empty the borders are not shown, and the frame records a single
// drawTriangles 0 4 call.
TEST_F(GraphicsDevice, FullScreenDrawsBlackBarsWithoutBothBorderTextures) {
    writeConfig("left_border_texture=\"\"", "fullscreen=\"1\"");
    startRecording(1920, 1080);
    EXPECT_FALSE(graphics().areBordersShown());
    graphics().beginFrame();
    graphics().endFrame();
    EXPECT_EQ(1, countCalls(recording(), "drawTriangles 0 4"));
}

// Both draws use the same texture, one with flags 0x20 and one with 0x800. The second frame's
// first destination blend goes back to INV_SRC_ALPHA from the ONE the first frame ended with. This
// shows that the filtering carries over from one frame to the next.
TEST_F(GraphicsDevice, StateChangesAreFilteredAcrossFrames) {
    startRecording();
    cTexture* texture = makeTexture(2, 2, std::vector<uint32_t>(4, 0xFFFFFFFFu));
    auto frame = [&] {
        graphics().beginFrame();
        graphics().drawSprite(quad(0, 0, 10, 10), texture, 0x20, 0);
        graphics().drawSprite(quad(0, 0, 10, 10), texture, 0x800, 0);
        graphics().endFrame();
    };
    frame();
    recording().clearCalls();
    frame();
    // The second frame only switches between the two records' blends and filters.
    std::vector<std::string> states = recording().getCalls("setRenderState");
    std::vector<std::string> expected = {
        "setRenderState " + std::to_string(RS_DEST_BLEND) + " " + std::to_string(BLEND_INV_SRC_ALPHA),
        "setRenderState " + std::to_string(RS_DEST_BLEND) + " " + std::to_string(BLEND_ONE)};
    EXPECT_EQ(expected, states);
    EXPECT_EQ(4, countCalls(recording(), "setSamplerState"));
}
