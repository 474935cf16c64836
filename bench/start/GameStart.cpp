// The program's own start and memory against floor programs, in the same run, in interleaved pairs:
// - exec to the main menu (logos off, the loading screen's key pressed as soon as it asks), wall
//   time and process CPU, against bench_StartFloor's start floor: the same pictures in the same
//   EGL context, decoded by the program's decoders on as many threads as the program's picture
//   decoders, uploaded, and one frame;
// - peak resident memory at the main menu, and after a played level (the first level: cascades,
//   its end, the results, back on the map), against the drawing floor with the pictures the
//   program had loaded by then (one at a time, each drawn once: the least memory that shows them);
// - the map's frame: the game thread's CPU per frame on the map after the level, 400 frames (the
//   mean, and the median frame), with the process's CPU and the wall time per frame beside it.
// The program is the game's own: its application, services and frame loop, its real sound system
// mixing on a thread of its own at the output's pace (as the sound card's callback would), on the
// shipped data folder (with the logos off) drawn on Mesa's headless EGL by the software renderer.
// Only the input devices are scripted, and a frame hook plays the part of the player.
//   bench_GameStart [RUNS]    each figure's median, spread and ratio over RUNS runs (default 5)
// Internal: bench_GameStart --program menu|level DATA_DIR RESULT_FILE

#include "game/shell/GameStart.h"
#include "app/GameWiring.h"
#include "engine/core/Application.h"
#include "engine/core/FrameManager.h"
#include "engine/core/InputLink.h"
#include "engine/core/ProfileManager.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/ServiceFactory.h"
#include "engine/core/WidgetSets.h"
#include "engine/gui/TextButton.h"
#include "engine/media/InputSystem.h"
#include "engine/media/MediaServices.h"
#include "engine/media/SoundMixer.h"
#include "engine/media/SoundSample.h"
#include "engine/media/SoundSystem.h"
#include "engine/media/Texture.h"
#include "engine/platform/Cursor.h"
#include "engine/platform/KeyCodes.h"
#include "engine/platform/headless/ScriptedInputDevices.h"
#include "game/development/DevelopmentView.h"
#include "game/development/MapScreen.h"
#include "game/level/MeadowView.h"
#include "game/level/field/MeadowFieldView.h"
#include "game/level/results/AchievementsView.h"
#include "game/model/CellModel.h"
#include "game/model/MeadowModel.h"
#include "game/shell/CommonHelpTip.h"
#include "game/shell/FrontEnd.h"
#include "game/shell/LoadingScreen.h"
#include "game/shell/MainMenu.h"
#include "game/shell/ScreenSwitcher.h"
#include "game/shell/TutorialManager.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads CLOCK_MONOTONIC, one clock for every process on the machine. A time taken in the child can
// therefore be subtracted from one taken in the parent before the fork, as runAll does with
// menu_ns and the launch start.
long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

// CPU time of the calling thread only. Called from the frame hook, it measures the thread that
// runs the frame loop, so the difference between two readings is that thread's CPU across one
// frame.
double threadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// User plus system time of the whole process, all threads included (the sound thread and the
// renderer's). The microsecond parts are added before scaling, so a sum past 1e6 still comes out
// right as a double.
double processCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// ru_maxrss is the peak resident size in kilobytes on Linux, so dividing by 1024 gives megabytes.
// Being a peak, it never goes down between readings.
double peakRssMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// ---- the program ----

// The sound card as SDL's callback thread drives it: a block of 1024 frames pulled at the
// output's pace.
class cPacedAudioOutput : public Platform::IAudioOutput {
public:
    // Stopping in the destructor joins the thread before m_thread is destroyed; destroying a
    // joinable std::thread would call std::terminate.
    ~cPacedAudioOutput() override { stop(); }
    void start(Platform::IAudioSource& source) override {
        // Any earlier thread is joined first, so assigning a new thread never overwrites a
        // joinable one.
        stop();
        m_running = true;
        // The source is captured by reference and must outlive the thread, until stop() has joined
        // it.
        m_thread = std::thread([this, &source] {
            constexpr int BLOCK = 1024;
            std::vector<int16_t> frames(BLOCK * Platform::AUDIO_CHANNELS);
            // The time one block lasts at the output's rate. For example, at 44100 frames a
            // second: 1000000 * 1024 / 44100 = 23219 microseconds per fill.
            const auto period = std::chrono::microseconds(1000000LL * BLOCK / Platform::AUDIO_SAMPLE_RATE);
            auto next = std::chrono::steady_clock::now();
            while (m_running) {
                source.fillAudio(frames.data(), BLOCK);
                // The deadline advances from the previous deadline rather than from now, so the
                // time spent in fillAudio does not add up into drift.
                next += period;
                std::this_thread::sleep_until(next);
            }
        });
    }
    // Clearing the flag ends the loop at its next check; the join then waits out at most one sleep
    // period.
    void stop() override {
        m_running = false;
        if (m_thread.joinable())
            m_thread.join();
    }

private:
    // Atomic because the audio thread reads it while stop() writes it from another thread.
    std::atomic<bool> m_running{false};
    std::thread m_thread;
};

// Set only when the input system is created in runProgram; click, moveTo and onFrame use it
// without checking for null.
Platform::cScriptedInputDevices* g_devices = nullptr;

// The scripted player's state, shared through g_driver between onFrame, which advances it once a
// frame, and runProgram, which writes its figures to the result file.
struct cDriver {
    // Steps are taken in declaration order. A menu-only run goes from LOADING straight to DONE.
    enum eStep { LOADING, MENU, BOARD, CASCADES, RESULTS, MAP, MAP_FRAMES, DONE };
    bool level = false;
    eStep step = LOADING;
    // Zero means the loading screen has not yet been seen finished.
    long long loadedNs = 0;
    long long menuNs = 0;
    double menuCpu = 0;
    double menuGameThreadCpu = 0;
    int menuFrames = 0;
    double menuRss = 0;
    double levelRss = 0;
    size_t soundBytes = 0;
    std::set<std::string> menuPictures;
    std::set<std::string> levelPictures;
    int cascades = 0;
    // Frames spent on the current wait. waitFor resets it on success, and CASCADES resets it
    // directly once the board is idle.
    int waited = 0;
    int frames = 0;
    double cpuBefore = 0;
    double processBefore = 0;
    long long wallBefore = 0;
    std::vector<double> mapFrameMs;
    double mapProcessMs = 0;
    double mapWallMs = 0;
    // The last cursor position sent, kept unrounded. moveTo sends relative moves from it.
    float cursorX = 0, cursorY = 0;
    // Frames left until the held mouse button is released. While it is above zero, onFrame takes
    // no step.
    int releaseIn = 0;
    bool failed = false;
    std::string failure;
};
// A single global instance, because the frame hook is a plain function with no context argument.
cDriver g_driver;

// The texture files the resource manager holds.
std::set<std::string> loadedPictures() {
    // collectNames fills names; only the picture files among them are kept.
    std::set<std::string> names, pictures;
    Engine::getResourceManager()->collectNames(names);
    for (const std::string& name : names) {
        // A lower-case copy is used for the extension test only; the name is stored as the
        // resource manager gave it.
        const std::string lower = [&] {
            std::string text = name;
            std::transform(text.begin(), text.end(), text.begin(), ::tolower);
            return text;
        }();
        // The size must be above 4, so a bare ".png" with nothing before it is not counted. The
        // match ignores case: "Back.PNG" is kept.
        if (lower.size() > 4 &&
            (lower.compare(lower.size() - 4, 4, ".png") == 0 || lower.compare(lower.size() - 4, 4, ".mpx") == 0))
            pictures.insert(name);
    }
    return pictures;
}

void moveTo(float x, float y) {
    // Deltas are rounded from the float positions. From (10, 10), moveTo(12.6, 9.4) sends dx = 3,
    // dy = -1, while the absolute cursor goes to (13, 9).
    const int dx = int(std::lround(x - g_driver.cursorX));
    const int dy = int(std::lround(y - g_driver.cursorY));
    g_driver.cursorX = x;
    g_driver.cursorY = y;
    Platform::setHeadlessCursorPos(int(std::lround(x)), int(std::lround(y)));
    // A move of zero in both axes is not sent to the scripted mouse.
    if (dx != 0 || dy != 0)
        g_devices->getMouse().move(dx, dy);
}

// Press now, release two frames later.
void click(const Engine::cVector2& at) {
    moveTo(at.x, at.y);
    // Button 0 goes down now. onFrame releases it when releaseIn counts down to zero, two frames
    // later.
    g_devices->getMouse().press(0);
    g_driver.releaseIn = 2;
}

// getMainMenu is checked for null first, because the menu may not exist yet during loading.
bool menuUp() {
    return getMainMenu() && getMainMenu()->isVisible() && getMainMenu()->isEnabled();
}

// Any live cScreenSwitcher among the frame widgets means a screen change is under way.
bool switching() {
    for (Engine::IFrameWidget* widget : Engine::getLiveWidgets())
        if (dynamic_cast<cScreenSwitcher*>(widget))
            return true;
    return false;
}

cDevelopmentView* mapView() {
    auto* map = dynamic_cast<cMapScreen*>(FrontEnd::getMap());
    return map ? map->getView() : nullptr;
}

// The map counts as shown only once its main-menu button is enabled and no screen change is
// running, so the timed map frames start after the transition.
bool mapShown() {
    cDevelopmentView* view = mapView();
    return view && view->isVisible() && view->getModel() && view->getMainMenuButton()->isEnabled() && !switching();
}

cMeadowView* board() {
    cDevelopmentView* view = mapView();
    return view ? dynamic_cast<cMeadowView*>(view->getLevelScreen()) : nullptr;
}

// The board is ready for scripted moves when it is visible, no switch is running, its field view
// exists and input on it is not locked.
bool boardUp() {
    cMeadowView* shown = board();
    return shown && shown->isVisible() && !switching() && shown->getFieldView() &&
           !shown->getFieldView()->isInputLocked();
}

// Requires a field view. CASCADES only runs after boardUp has confirmed one.
bool boardBusy(cMeadowView* view) {
    return view->getFieldView()->isBusy() || view->getModel()->hasBusyObject();
}

// Takes the pieces of the bottom rows away, as a big match would, and lets the rest fall.
void dropBottomRows(cMeadowView* view, int rows) {
    cMeadowModel* model = view->getModel();
    // The row count is clamped to the model's rows, so asking for more rows than exist clears them
    // all. Empty cells are skipped.
    for (int row = 0; row < std::min(rows, model->getRows()); ++row)
        for (int column = 0; column < model->getColumns(); ++column)
            if (cMeadowObjectModel* piece = model->getObject(row, column)) {
                // The piece's view is hidden before the model drops the piece.
                if (cMeadowObjectView* pieceView = view->getGameObjectView(piece))
                    pieceView->hide();
                model->removeObjectAt(row, column);
            }
    // The model is checked after the removals, and the field view then starts the motions, as
    // after a player's move.
    model->checkAfterMove();
    view->getFieldView()->startObjectMotions();
}

// A tip the tutorial shows is read and closed with its OK, as a player would.
bool closeTip() {
    // Returns false when there is no tutorial or no current tip, letting the caller's step go
    // ahead this frame.
    cTutorialManager* tutorial = cTutorialManager::getInstance();
    if (!tutorial || !tutorial->hasCurrentTip())
        return false;
    cCommonHelpTip* tip = tutorial->getCurrentTip();
    // With a visible OK button the tip is clicked, so the button is held for two frames. Otherwise
    // the tutorial closes the tip directly. Either way the frame's step is skipped.
    if (tip->getOkButton() && tip->getOkButton()->isVisible())
        click(tip->getOkButton()->getPosition());
    else
        tutorial->closeCurrentTip();
    return true;
}

// DONE makes later hook calls do nothing while the frame manager is asked to close the main
// window.
void finish() {
    g_driver.step = cDriver::DONE;
    Engine::getFrameManager()->closeMainWindow();
}

// The reason is kept for runProgram, which prints it and returns 1 once the loop has ended.
void fail(const std::string& why) {
    g_driver.failed = true;
    g_driver.failure = why;
    finish();
}

// Waits for a condition, at most the given frames.
bool waitFor(bool condition, int frames, const char* what) {
    // A met condition resets the counter, so the next wait gets its own budget.
    if (condition) {
        g_driver.waited = 0;
        return true;
    }
    // With frames = 20000, the 20001st unmet call fails the run.
    if (++g_driver.waited > frames)
        fail(std::string("timed out waiting for ") + what);
    return false;
}

// Called once a frame by the frame manager's hook, on the frame loop's thread.
void onFrame() {
    cDriver& d = g_driver;
    // Example: click sets releaseIn to 2. The next frame lowers it to 1 and returns; the frame
    // after lowers it to 0, releases, and goes on to the step.
    if (d.releaseIn > 0 && --d.releaseIn == 0)
        g_devices->getMouse().release(0);
    if (d.releaseIn > 0)
        return;
    switch (d.step) {
    case cDriver::LOADING:
        ++d.menuFrames;
        // A returning player: the menu comes without the new-player dialog (the first run makes her).
        if (!Engine::profilesFileExists()) {
            new Engine::cProfileManager(L"Anna");
            delete Engine::getProfileManager();
        }
        // Space is pressed and released in the same frame, for each finished loading screen whose
        // key is not yet handled. It may repeat on later frames until the screen reports it
        // handled.
        for (Engine::IFrameWidget* widget : Engine::getLiveWidgets())
            if (auto* loading = dynamic_cast<cLoadingScreen*>(widget))
                if (loading->isFinished() && !loading->isKeyHandled()) {
                    // Only the first sight of a finished loading screen is recorded.
                    if (!d.loadedNs)
                        d.loadedNs = monotonicNs();
                    g_devices->getKeyboard().press(Platform::KEY_SPACE);
                    g_devices->getKeyboard().release(Platform::KEY_SPACE);
                }
        // The figures for the menu are all taken in the frame the menu is first visible and
        // enabled.
        if (menuUp()) {
            d.menuNs = monotonicNs();
            d.menuCpu = processCpuSeconds();
            d.menuGameThreadCpu = threadCpuSeconds();
            d.menuRss = peakRssMegabytes();
            d.menuPictures = loadedPictures();
            if (Engine::cSoundSystem* sound = Engine::getSoundSystem())
                if (Engine::cSoundMixer* mixer = sound->getMixer())
                    d.soundBytes = mixer->getSampleMemory();
            d.step = cDriver::MENU;
            // A menu-only run ends here. A level run clicks Start on the next frame.
            if (!d.level)
                finish();
        } else {
            // Counts this frame against the 20000-frame budget for the menu.
            waitFor(false, 20000, "the main menu");
        }
        return;
    case cDriver::MENU:
        // The start button is assumed to exist once the menu is up.
        click(getMainMenu()->getStartButton()->getPosition());
        d.step = cDriver::BOARD;
        return;
    case cDriver::BOARD:
        if (closeTip())
            return;
        // CASCADES starts only when the board accepts input, so the first drop does not meet a
        // locked field.
        if (waitFor(boardUp(), 20000, "the board")) {
            d.step = cDriver::CASCADES;
            d.cascades = 0;
        }
        return;
    case cDriver::CASCADES: {
        cMeadowView* view = board();
        if (!view)
            return fail("the board went away");
        if (closeTip())
            return;
        // While the field animates or the model has a busy object, the frame only counts toward
        // the timeout.
        if (boardBusy(view)) {
            waitFor(false, 20000, "a cascade's end");
            return;
        }
        // Reset here because the busy wait above never calls waitFor with a true condition.
        d.waited = 0;
        // Five drops of four rows each, every one waiting for the previous cascade to settle.
        if (d.cascades < 5) {
            dropBottomRows(view, 4);
            ++d.cascades;
            return;
        }
        // Nothing left to clear: the level ends and the results come.
        cMeadowModel* model = view->getModel();
        // Every complex cell is set to lock 0, type 1 and trigger 0.
        for (cCellModel* cell : model->getComplexCells()) {
            cell->setLocks(0);
            cell->setType(1);
            cell->setTriggerNumber(0);
        }
        // getGoldPrizesLeft returns a reference; the count is set to zero through it.
        model->getGoldPrizesLeft() = 0;
        d.step = cDriver::RESULTS;
        return;
    }
    case cDriver::RESULTS: {
        cMeadowView* view = board();
        if (closeTip())
            return;
        // Continue is clicked only once it is enabled.
        if (view && waitFor(view->getResultsView()->getContinueButton()->isEnabled(), 20000, "the results")) {
            click(view->getResultsView()->getContinueButton()->getPosition());
            d.step = cDriver::MAP;
        }
        return;
    }
    case cDriver::MAP:
        if (closeTip())
            return;
        // Level memory and pictures are read when the map is back. The three clocks then get their
        // first baselines for the timed frames.
        if (waitFor(mapShown(), 20000, "the map")) {
            d.levelRss = peakRssMegabytes();
            d.levelPictures = loadedPictures();
            d.step = cDriver::MAP_FRAMES;
            d.frames = 0;
            d.cpuBefore = threadCpuSeconds();
            d.processBefore = processCpuSeconds();
            d.wallBefore = monotonicNs();
        }
        return;
    case cDriver::MAP_FRAMES: {
        // All three clocks are read together, so each frame's three deltas cover the same span.
        const double now = threadCpuSeconds();
        const double process = processCpuSeconds();
        const long long wall = monotonicNs();
        // The first frames settle what the map starts; then 400 frames are timed.
        if (d.frames++ >= 40) {
            d.mapFrameMs.push_back((now - d.cpuBefore) * 1000.0);
            d.mapProcessMs += (process - d.processBefore) * 1000.0;
            d.mapWallMs += double(wall - d.wallBefore) * 1e-6;
        }
        // Baselines move every frame, so each stored value covers one frame, not a running total.
        d.cpuBefore = now;
        d.processBefore = process;
        d.wallBefore = wall;
        // After 400 stored frames, 440 hook calls in all, the run ends.
        if (d.mapFrameMs.size() >= 400)
            finish();
        return;
    }
    case cDriver::DONE:
        return;
    }
}

// Runs the game in this process, with onFrame as the player. Writes key=value lines to resultFile
// and returns 0, or 1 on failure.
int runProgram(bool level, const std::string& dataFolder, const std::string& resultFile) {
    g_driver.level = level;
    Engine::registerMediaServices();
    Engine::cServiceFactory factory = Engine::getServiceFactory();
    // The input system factory also registers the sound sample loader on the resource manager,
    // when one exists, and records the scripted devices in g_devices.
    factory.createInputSystem = [](Engine::cApplicationDesc&) -> Engine::IInputLink* {
        if (Engine::IResourceManager* resources = Engine::getResourceManager())
            Engine::registerSoundSampleLoader(*resources);
        auto devices = std::make_unique<Platform::cScriptedInputDevices>();
        g_devices = devices.get();
        return new Engine::cInputSystem(std::move(devices));
    };
    // The sound system mixes through a paced output thread, not a sound card.
    factory.createSoundSystem = []() -> Engine::ISoundLink* {
        return new Engine::cSoundSystem(std::make_unique<cPacedAudioOutput>());
    };
    Engine::setServiceFactory(factory);

    Engine::cApplicationDesc desc;
    desc.onCreate = onCreateGame;
    desc.onDestroy = onDestroyGame;
    // The data folder is named relative to the executable's folder.
    const std::string relative = fs::relative(dataFolder, fs::canonical("/proc/self/exe").parent_path()).string();
    // desc keeps a pointer into relative, which lives until runProgram returns, past the
    // application's deletion.
    desc.dataFolder = relative.c_str();
    desc.singleInstance = true;
    wireGame();
    Engine::cApplication* application = nullptr;
    // A std::exception, a thrown std::string or anything else each prints a message and returns 1.
    try {
        application = Engine::createApplication(&desc);
        // The hook is set after createApplication and before the main loop, so every frame of the
        // loop reaches onFrame.
        Engine::getFrameManager()->setFrameHook(&onFrame);
        application->runMainLoop();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_GameStart: the program failed: %s\n", error.what());
        return 1;
    } catch (const std::string& error) {
        std::fprintf(stderr, "bench_GameStart: the program failed: %s\n", error.c_str());
        return 1;
    } catch (...) {
        std::fprintf(stderr, "bench_GameStart: the program failed\n");
        return 1;
    }
    delete application;

    // menuNs of zero means the menu was never reached; failure may be empty then.
    if (g_driver.failed || !g_driver.menuNs) {
        std::fprintf(stderr, "bench_GameStart: %s\n", g_driver.failure.c_str());
        return 1;
    }
    std::ofstream out(resultFile);
    out << "loaded_ns=" << g_driver.loadedNs << "\nmenu_ns=" << g_driver.menuNs << "\nmenu_cpu_s=" << g_driver.menuCpu
        << "\nmenu_game_cpu_s=" << g_driver.menuGameThreadCpu << "\nmenu_frames=" << g_driver.menuFrames
        << "\nmenu_rss_MB=" << g_driver.menuRss << "\nsound_MB=" << double(g_driver.soundBytes) / 1048576.0 << "\n";
    if (level) {
        // The mean is taken over all frames. The median is the upper middle value: with 400
        // frames, frames[200].
        std::vector<double> frames = g_driver.mapFrameMs;
        std::sort(frames.begin(), frames.end());
        double sum = 0;
        for (double ms : frames)
            sum += ms;
        const double count = double(frames.size());
        // The process and wall totals are divided by the same frame count, giving per-frame means.
        out << "level_rss_MB=" << g_driver.levelRss << "\nmap_frame_ms=" << sum / count
            << "\nmap_frame_median_ms=" << frames[frames.size() / 2]
            << "\nmap_process_ms=" << g_driver.mapProcessMs / count << "\nmap_wall_ms=" << g_driver.mapWallMs / count
            << "\n";
    }
    for (const std::string& name : g_driver.menuPictures)
        out << "menu_picture=" << name << "\n";
    // After the level: every picture loaded by then, at the menu or since.
    std::set<std::string> session = g_driver.levelPictures;
    if (level)
        session.insert(g_driver.menuPictures.begin(), g_driver.menuPictures.end());
    for (const std::string& name : session)
        out << "level_picture=" << name << "\n";
    return 0;
}

// ---- the runs, side by side ----

using tValues = std::map<std::string, std::vector<std::string>>;

// Each whitespace-separated word holding '=' adds its value under the text before the first '='. A
// repeated key keeps all its values in order.
tValues readValues(const std::string& text) {
    tValues values;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // line is reused for the words, which is possible because the istringstream has already
        // copied the whole line.
        for (std::istringstream words(line); words >> line;) {
            const size_t equals = line.find('=');
            if (equals != std::string::npos)
                values[line.substr(0, equals)].push_back(line.substr(equals + 1));
        }
    }
    return values;
}

double number(const tValues& values, const std::string& key) {
    auto found = values.find(key);
    // A missing or empty key gives NAN. Only the first value is read, and text that is not a
    // number gives 0.
    return found == values.end() || found->second.empty() ? NAN : std::atof(found->second.front().c_str());
}

// Runs a command; returns its exit code; start gets the clock just before the exec.
int launch(const std::vector<std::string>& command, long long& start, const std::string& output = "") {
    // The pointers point into command's strings, which outlive the execv. The const_cast is there
    // because execv takes char* const[].
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    // Flushed before the fork so the child does not inherit, and later write out, the parent's
    // buffered output.
    std::fflush(stdout);
    // Taken before the fork, so the child's figures include fork and exec time.
    start = monotonicNs();
    const pid_t child = fork();
    if (child == 0) {
        // When the file opens, the child's stdout goes there. The floors' values are read from it
        // afterwards.
        if (!output.empty())
            if (FILE* file = std::freopen(output.c_str(), "w", stdout))
                (void)file;
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips atexit handlers and stdio flushing in the
        // copied process, and the parent sees exit code 127.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal reports 128.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// A missing file yields an empty string.
std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A folder of links to the shipped data, but constants with the logos off.
void makeDataFolder(const fs::path& shipped, const fs::path& folder) {
    // sys is made as a real folder so that constants.xml alone can be replaced. Every other entry,
    // at the top and in sys, is a symlink to the shipped one.
    fs::create_directories(folder / "sys");
    for (const fs::directory_entry& entry : fs::directory_iterator(shipped))
        if (entry.path().filename() != "sys")
            fs::create_symlink(fs::absolute(entry.path()), folder / entry.path().filename());
    for (const fs::directory_entry& entry : fs::directory_iterator(shipped / "sys"))
        if (entry.path().filename() != "constants.xml")
            fs::create_symlink(fs::absolute(entry.path()), folder / "sys" / entry.path().filename());
    std::string constants = readText((shipped / "sys" / "constants.xml").string());
    // Only the first Logo="1" is replaced. 8 is the length of that text, so the attribute keeps
    // its length.
    const size_t logo = constants.find("Logo=\"1\"");
    if (logo != std::string::npos)
        constants.replace(logo, 8, "Logo=\"0\"");
    std::ofstream(folder / "sys" / "constants.xml") << constants;
}

struct cSeries {
    std::vector<double> values;
    double median() const {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        // Odd counts take the middle value; even counts average the two middle ones, so {1, 3, 7,
        // 9} gives 5. Empty gives NAN.
        return n == 0 ? NAN : n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
    }
    double least() const { return values.empty() ? NAN : *std::min_element(values.begin(), values.end()); }
    double most() const { return values.empty() ? NAN : *std::max_element(values.begin(), values.end()); }
};

// A figure's median and spread; with a floor, its median and spread too, the ratio of the medians
// against the goal (none when the goal is 0) and the spread of the ratios of the pairs; without
// one, the median against an upper bound (none when the bound is 0).
void printRow(const char* label, const char* unit, const cSeries& program, const cSeries* floor, double goal,
              const cSeries* pairs = nullptr) {
    std::printf("%-40s %8.3g %-2s [%.3g-%.3g]", label, program.median(), unit, program.least(), program.most());
    if (floor) {
        // The ratio is of the medians, not a median of per-run ratios; pairs shows the per-run
        // ratios' range. Example: medians 3.0 s and 2.5 s give 1.20, met against a goal of 1.5.
        const double ratio = program.median() / floor->median();
        std::printf("   floor %.3g [%.3g-%.3g]   ratio %.2f", floor->median(), floor->least(), floor->most(), ratio);
        if (pairs)
            std::printf(" (pairs %.2f-%.2f)", pairs->least(), pairs->most());
        if (goal > 0)
            std::printf("   goal <= %.3g   %s", goal, ratio <= goal ? "met" : "MISSED");
        std::printf("\n");
    } else if (goal > 0) {
        // Without a floor the goal is an upper bound on the median itself, and must be strictly
        // below it.
        std::printf("   goal < %.2g %s   %s\n", goal, unit, program.median() < goal ? "met" : "MISSED");
    } else {
        std::printf("\n");
    }
}

std::string loadAverage() {
    std::string text = readText("/proc/loadavg");
    std::istringstream in(text);
    std::string a, b, c;
    in >> a >> b >> c;
    return a + " " + b + " " + c;
}

// atof reads the leading number of /proc/loadavg, the one-minute average.
double loadNow() {
    return std::atof(readText("/proc/loadavg").c_str());
}

// The threads the program decodes its pictures on (engine/media/Texture.cpp).
unsigned decoderThreads() {
    // Half the cores, kept between 1 and 4. Examples: 6 cores give 3, 16 give 4, and 1 core or an
    // unknown count (0) give 1.
    return std::min(4u, std::max(1u, std::thread::hardware_concurrency() / 2));
}

// Alternates program runs with floor runs in one work folder under /tmp, then prints each figure's
// median and range.
int runAll(const std::string& self, int runs) {
    const fs::path bin = fs::path(self).parent_path();
    const std::string floorProgram = (bin / "bench_StartFloor").string();
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/meadow-start-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path work = made;
    // The shipped data is found relative to this executable's folder; canonical throws when it is
    // missing.
    const fs::path shipped = fs::canonical(bin / ".." / ".." / "app" / "Data");
    const fs::path data = work / "Data";
    makeDataFolder(shipped, data);
    fs::create_directories(work / "user");
    // Set before any launch so every child inherits them. The user folder inside the work folder
    // keeps the profile out of the real user's files.
    setenv("MEADOW_USER_DIR", (work / "user").c_str(), 1);
    setenv("MEADOW_HEADLESS", "1", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    // Children start in the work folder.
    if (chdir(work.c_str()) != 0)
        return 1;

    const unsigned threads = decoderThreads();
    std::printf("load average before: %s   %u cores   %d runs, program and floors in turn\n", loadAverage().c_str(),
                std::thread::hardware_concurrency(), runs);
    cSeries startProgram, startFloor, startPairs, cpuProgram, cpuFloor, cpuPairs, gameThreadCpu, menuFrames, load;
    cSeries menuRss, menuFloorRss, levelRss, levelFloorRss, mapFrame, mapMedian, mapProcess, mapWall, levelLoad;
    cSeries soundMb, loaded;
    size_t menuCount = 0, levelCount = 0;
    // The resource manager names files in lower case; the floor opens them by their own names.
    std::map<std::string, std::string> realNames;
    // Directory symlinks are followed because data's entries are links. Two files whose names
    // differ only in case leave the later one in the map.
    for (auto it = fs::recursive_directory_iterator(data, fs::directory_options::follow_directory_symlink);
         it != fs::recursive_directory_iterator(); ++it) {
        std::string name = it->path().lexically_relative(data).generic_string();
        std::string lower = name;
        std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
        realNames[lower] = name;
    }
    const std::string result = (work / "result.txt").string();
    const std::string floorOut = (work / "floor.txt").string();
    const std::string list = (work / "pictures.txt").string();
    // Runs a floor on the list; its values, or none when it failed.
    const auto runFloor = [&](const std::vector<std::string>& mode, long long& start, tValues& values) {
        std::vector<std::string> command{floorProgram};
        command.insert(command.end(), mode.begin(), mode.end());
        command.push_back(data.string());
        command.push_back(list);
        if (launch(command, start, floorOut) != 0) {
            std::fprintf(stderr, "bench_GameStart: the floor failed\n");
            return false;
        }
        values = readValues(readText(floorOut));
        return true;
    };
    // The start floor gets --threads N, matching decoderThreads; the drawing floor gets --draw.
    const std::vector<std::string> startMode{"--threads", std::to_string(threads)}, drawMode{"--draw"};
    // The first run of each is a warm-up: it fills the file cache and makes the player.
    for (int run = -1; run < runs; ++run) {
        // Per run, a menu run then a level run. Each is followed by its floors on the pictures it
        // reported.
        for (const char* mode : {"menu", "level"}) {
            const double loadBefore = loadNow();
            long long start = 0;
            // Removed first so each run's values come only from that run's file.
            fs::remove(result);
            if (launch({self, "--program", mode, data.string(), result}, start) != 0) {
                std::fprintf(stderr, "bench_GameStart: the program's %s run failed\n", mode);
                return 1;
            }
            const tValues values = readValues(readText(result));
            const bool menu = std::strcmp(mode, "menu") == 0;
            const char* key = menu ? "menu_picture" : "level_picture";
            std::ofstream pictures(list);
            size_t count = 0;
            if (values.count(key))
                for (const std::string& name : values.at(key)) {
                    std::string lower = name;
                    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
                    // Names are written in their real case so the floor can open them. A name not
                    // found on disk is written as it is.
                    pictures << (realNames.count(lower) ? realNames[lower] : name) << "\n";
                    ++count;
                }
            pictures.close();
            long long floorStart = 0, drawStart = 0;
            tValues floor, drawn;
            // The start floor runs only for menu runs; the drawing floor runs for both.
            if ((menu && !runFloor(startMode, floorStart, floor)) || !runFloor(drawMode, drawStart, drawn))
                return 1;
            if (run < 0)
                continue;
            if (menu) {
                menuCount = count;
                // menu_ns is the child's monotonic clock, start the parent's, so the difference is
                // exec-to-menu time.
                const double programSeconds = (number(values, "menu_ns") - double(start)) * 1e-9;
                const double floorSeconds = (number(floor, "ready_ns") - double(floorStart)) * 1e-9;
                startProgram.values.push_back(programSeconds);
                startFloor.values.push_back(floorSeconds);
                startPairs.values.push_back(programSeconds / floorSeconds);
                cpuProgram.values.push_back(number(values, "menu_cpu_s"));
                cpuFloor.values.push_back(number(floor, "cpu_s"));
                cpuPairs.values.push_back(number(values, "menu_cpu_s") / number(floor, "cpu_s"));
                gameThreadCpu.values.push_back(number(values, "menu_game_cpu_s"));
                menuFrames.values.push_back(number(values, "menu_frames"));
                loaded.values.push_back((number(values, "loaded_ns") - double(start)) * 1e-9);
                menuRss.values.push_back(number(values, "menu_rss_MB"));
                menuFloorRss.values.push_back(number(drawn, "peak_rss_MB"));
                soundMb.values.push_back(number(values, "sound_MB"));
                load.values.push_back(loadBefore);
                // The loads before and after both go into one series, so its range covers both.
                load.values.push_back(loadNow());
            } else {
                levelCount = count;
                levelRss.values.push_back(number(values, "level_rss_MB"));
                levelFloorRss.values.push_back(number(drawn, "peak_rss_MB"));
                mapFrame.values.push_back(number(values, "map_frame_ms"));
                mapMedian.values.push_back(number(values, "map_frame_median_ms"));
                mapProcess.values.push_back(number(values, "map_process_ms"));
                mapWall.values.push_back(number(values, "map_wall_ms"));
                levelLoad.values.push_back(loadBefore);
                levelLoad.values.push_back(loadNow());
            }
        }
    }
    std::printf("%-40s %11s [least-most]\n", "figure", "median");
    std::printf("against the start floor (the same pictures decoded on %u threads, uploaded, one frame):\n", threads);
    // The goals are ratios against the floors. The map frame's 1.0 is an upper bound in
    // milliseconds.
    printRow("exec to the main menu, logos off", "s", startProgram, &startFloor, 1.5, &startPairs);
    printRow("  process CPU to the main menu", "s", cpuProgram, &cpuFloor, 0, &cpuPairs);
    printRow("    of it, the game thread", "s", gameThreadCpu, nullptr, 0);
    printRow("    frames drawn on the way (the loading's)", "", menuFrames, nullptr, 0);
    printRow("  of it, exec to the loading's end", "s", loaded, nullptr, 0);
    std::printf("against the drawing floor (one picture at a time, each drawn once):\n");
    printRow("peak resident memory at the main menu", "MB", menuRss, &menuFloorRss, 1.05);
    printRow("peak resident memory after a played level", "MB", levelRss, &levelFloorRss, 1.10);
    printRow("map frame, game thread CPU", "ms", mapFrame, nullptr, 1.0);
    printRow("  its median frame", "ms", mapMedian, nullptr, 0);
    printRow("  process CPU (the renderer's threads too)", "ms", mapProcess, nullptr, 0);
    printRow("  wall time", "ms", mapWall, nullptr, 0);
    printRow("  sounds held at the main menu", "MB", soundMb, nullptr, 0);
    std::printf("pictures the floors show: %zu at the menu, %zu after the level\n", menuCount, levelCount);
    std::printf("load average (1 min) around the start pairs: %.2f-%.2f, the level's runs: %.2f-%.2f\n", load.least(),
                load.most(), levelLoad.least(), levelLoad.most());
    std::printf("load average after: %s\n", loadAverage().c_str());
    // remove_all removes the symlinks themselves, not the shipped files they point to.
    fs::remove_all(work);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // Exactly four arguments after the name with --program selects the child mode. Any mode but
    // "level" runs as a menu run.
    if (argc == 5 && std::string(argv[1]) == "--program")
        return runProgram(std::string(argv[2]) == "level", argv[3], argv[4]);
    // The run count comes from the first argument; a non-number or 0 becomes 1.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    return runAll(fs::canonical("/proc/self/exe").string(), runs);
}
