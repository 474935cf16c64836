// The particle-effect widget's timing, its layout groups and its lifetime, over a fake particle
// library that records what the widget asks of it.

#include "engine/gui/PyroEffect.h"

#include "engine/core/String.h"
#include "engine/core/System.h"
#include "engine/core/WidgetSets.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/Background.h"
#include "engine/media/ParticleLibrary.h"
#include "engine/media/PyroFileStream.h"
#include "engine/platform/headless/RecordingRenderDevice.h"
#include "tests/support/UiHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Engine;
using TestSupport::UiHarness;

namespace {

// One call recorded by FakeEffect: the time handed over, the step length and, for update, the
// emitter position. advanceTime records 0,0 for the position.
struct Step {
    float time, step;
    float x, y;
};

// Records everything the widget asks of an instance. The z argument of setPosition and the last
// two arguments of update are ignored.
class FakeEffect : public IParticleEffectInstance {
public:
    void setScale(float value) override { scale = value; }
    void setPosition(float x, float y, float) override {
        drawX = x;
        drawY = y;
    }
    void render() override { ++renders; }
    // advanceTime and update are logged in separate vectors, so a test can check that each step
    // reaches both calls with the same length.
    void advanceTime(float time, float step) override { times.push_back({time, step, 0, 0}); }
    void update(float time, float step, float x, float y, float, int) override {
        updates.push_back({time, step, x, y});
    }

    std::vector<Step> times, updates;
    float scale = 0, drawX = 0, drawY = 0;
    int renders = 0;
};

class FakeEmitter : public IParticleEmitter {
public:
    explicit FakeEmitter(uint32_t id) : m_id(id) {}
    uint32_t getId() const override { return m_id; }

private:
    uint32_t m_id;
};

// A file with a single emitter, whose id comes from the library. It counts prepare and unprepare
// calls so tests can see the widget prepared it.
class FakeFile : public IParticleFile {
public:
    explicit FakeFile(uint32_t id) : emitter(id) {}
    void prepare() override { ++prepares; }
    void unprepare() override { ++unprepares; }
    size_t getEmitterCount() const override { return 1; }
    IParticleEmitter* getEmitter(size_t index) override { return index == 0 ? &emitter : nullptr; }

    FakeEmitter emitter;
    int prepares = 0, unprepares = 0;
};

class FakeLibrary : public IParticleLibrary {
public:
    // Files and instances still live when the library is destroyed are freed here. Whatever the
    // widgets gave back has already left the sets.
    ~FakeLibrary() override {
        for (FakeFile* file : files)
            delete file;
        for (FakeEffect* effect : effects)
            delete effect;
    }
    IParticleFile* loadFile(IPyroFileStream& stream, const std::string& name) override {
        char byte = 0;
        stream.read(&byte, 1);
        // The log entry is the name plus the file's first byte. The setup writes "A" and "B", so
        // loading fx/a.pfx logs "fx/a.pfx:A".
        loads.push_back(name + ":" + byte);
        // The emitter id is one more than the number of files held at that moment.
        auto* file = new FakeFile(uint32_t(files.size() + 1));
        files.insert(file);
        return file;
    }
    void destroyFile(IParticleFile* file) override {
        ++destroyedFiles;
        files.erase(static_cast<FakeFile*>(file));
        delete file;
    }
    IParticleEffectInstance* createEffect(uint32_t) override {
        // With refuse set, no instance is made. Tests use this to load a widget that has no effect
        // instance.
        if (refuse)
            return nullptr;
        auto* effect = new FakeEffect;
        effects.insert(effect);
        ++created;
        return effect;
    }
    void destroyEffect(IParticleEffectInstance* effect) override {
        // Erasing from the live set fails the test on an instance this library never made or has
        // already destroyed. ASSERT then returns before the delete.
        ASSERT_EQ(effects.erase(static_cast<FakeEffect*>(effect)), 1u) << "not a live effect";
        delete effect;
    }
    uint32_t getQuadCapacity() const override { return 100; }
    void setGraphicsDevice(IPyroGraphicsDevice*) override {}

    std::vector<std::string> loads;
    std::set<FakeFile*> files;
    std::set<FakeEffect*> effects;
    int created = 0, destroyedFiles = 0;
    bool refuse = false;
};

// These count finish callbacks and keep the data pointer of the last one. SetUp resets both, and
// tests that loop over cases reset g_finished themselves.
int g_finished = 0;
void* g_finishedData = nullptr;
void onFinished(void* data) {
    ++g_finished;
    g_finishedData = data;
}

class PyroEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_finished = 0;
        g_finishedData = nullptr;
        // The two effect files hold one byte each. That byte shows up in library.loads and tells
        // the two files apart.
        ui.writeFile("fx/a.pfx", "A");
        ui.writeFile("fx/b.pfx", "B");
        ui.start();
        // The library is set once the harness has started, on the harness's graphics.
        ui.graphics().setParticleLibrary(&library);
    }
    // An effect loaded from one element with these attributes.
    cPyroEffect* load(const std::string& attributes, cWidget* parent = nullptr) {
        // Each call writes its own layout file (e0.xml, e1.xml, ...), so effects loaded in one
        // test never share a layout.
        const std::string name = "e" + std::to_string(m_files++) + ".xml";
        // Every loaded element is visible, enabled and points at fx/a.pfx. The attributes passed
        // in add the keys under test.
        ui.writeFile(name, "<E Visible=\"1\" Enable=\"1\" pyro_file=\"fx/a.pfx\" " + attributes + "/>");
        auto* effect = new cPyroEffect(parent, name);
        // Parentless effects are owned by m_owned and deleted when the test ends. A test that
        // expects the widget to delete itself releases the last entry first.
        if (!parent)
            m_owned.emplace_back(effect);
        return effect;
    }
    // Only valid while the widget has an instance, and only because every instance here comes from
    // FakeLibrary.
    static FakeEffect& fake(const cPyroEffect* effect) { return *static_cast<FakeEffect*>(effect->getEffect()); }
    // The sum of step lengths, which is the time handed to the library.
    static float total(const std::vector<Step>& steps) {
        float sum = 0;
        for (const Step& step : steps)
            sum += step.step;
        return sum;
    }

    // The library outlives the harness, which gives the shared files back to it.
    FakeLibrary library;
    // ui is declared after library, so it is destroyed before it.
    UiHarness ui;
    std::vector<std::unique_ptr<cWidget>> m_owned;
    int m_files = 0;
};

} // namespace

TEST_F(PyroEffectTest, LoadReadsItsKeysAndMakesOneInstanceOfEmitterZero) {
    cPyroEffect* effect = load("position=\"30,40\" LiveTime=\"2\" TimeDelta=\"0.25\" Loop=\"1\" StartDelay=\"1\" "
                               "Recreate=\"1\" PyroScale=\"1.5\"");
    EXPECT_EQ(effect->getKind(), WIDGET_KIND_PYRO);
    EXPECT_EQ(effect->getFileName(), "fx/a.pfx");
    EXPECT_EQ(effect->getLiveTime(), 2.0f);
    EXPECT_EQ(effect->getTimeDelta(), 0.25f);
    EXPECT_TRUE(effect->getLoop());
    EXPECT_EQ(effect->getStartDelay(), 1.0f);
    EXPECT_TRUE(effect->getRecreate());
    const cParticleDrawRecord& record = effect->getEmitPositionRef();
    // PyroScale and position go into the emit record, and the record points at the widget's
    // instance.
    EXPECT_EQ(record.scale, 1.5f);
    EXPECT_EQ(record.x, 30.0f);
    EXPECT_EQ(record.y, 40.0f);
    EXPECT_EQ(record.effect, effect->getEffect());
    // A single load: the file's byte "A" was read once.
    EXPECT_EQ(library.loads, std::vector<std::string>{"fx/a.pfx:A"});
    ASSERT_EQ(library.files.size(), 1u);
    EXPECT_EQ((*library.files.begin())->prepares, 1);
    // Idle until played: nothing advances and nothing is drawn.
    ui.steps(2);
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_TRUE(fake(effect).times.empty());
    EXPECT_TRUE(ui.graphics().pyroDraws().empty());
}

TEST_F(PyroEffectTest, TimeIsHandedOverInStepsOfAtMostAFiftiethAndAfterTheTimeDelta) {
    cPyroEffect* effect = load("position=\"5,6\"");
    effect->play();
    ui.step(0.12f);
    const std::vector<Step>& updates = fake(effect).updates;
    // A 0.12 s frame is split here into steps of 0.05, 0.05 and 0.02, starting at 0, 0.05 and 0.1.
    ASSERT_EQ(updates.size(), 3u);
    const float starts[] = {0, 0.05f, 0.1f}, steps[] = {0.05f, 0.05f, 0.02f};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(updates[i].time, starts[i], 1e-6f);
        EXPECT_NEAR(updates[i].step, steps[i], 1e-6f);
        EXPECT_EQ(updates[i].x, 5.0f);
        EXPECT_EQ(updates[i].y, 6.0f);
        // Each update is paired with an advanceTime call of the same length.
        EXPECT_NEAR(fake(effect).times[i].step, steps[i], 1e-6f);
    }

    // A time delta of 0.25 collects four frames of 1/16 s before the library hears of them.
    cPyroEffect* slow = load("TimeDelta=\"0.25\"");
    slow->play();
    std::vector<size_t> counts;
    // Eight default frames. Counts are taken after each one, so counts[3] is after the fourth
    // frame, when 0.25 s has been collected.
    for (int frame = 0; frame < 8; ++frame) {
        ui.step();
        counts.push_back(fake(slow).updates.size());
    }
    EXPECT_EQ(counts[0], 0u);
    EXPECT_EQ(counts[2], 0u);
    // The 0.25 s batch is handed over in at least five steps, none longer than MAX_STEP.
    EXPECT_GE(counts[3], 5u);
    // The fifth frame starts a new batch, so nothing new reaches the library on it.
    EXPECT_EQ(counts[4], counts[3]);
    // Two batches of 0.25 s reach the library in eight frames: 0.5 s in all.
    EXPECT_NEAR(total(fake(slow).updates), 0.5f, 1e-5f);
    for (const Step& step : fake(slow).updates)
        EXPECT_LE(step.step, cPyroEffect::MAX_STEP);
    EXPECT_NEAR(slow->getPlayedTime(), 0.5f, 1e-6f);
}

TEST_F(PyroEffectTest, StartDelayHoldsTheStartAndTheLifeCountsFromItsEnd) {
    int data = 0;
    cPyroEffect* effect = load("StartDelay=\"1\" LiveTime=\"2\"");
    // The arguments are deleteWhenDone true, a life of 0 (the LiveTime of 2 s is used), the
    // callback and its data.
    effect->play(true, 0, onFinished, &data);
    FakeEffect* instance = &fake(effect);
    ui.run(1.0f);
    // During the 1 s start delay nothing is handed to the library.
    EXPECT_TRUE(instance->updates.empty());
    ui.run(2.0f - UiHarness::FRAME_TIME);
    EXPECT_EQ(g_finished, 0);
    // One frame short of the 2 s life, the library has had 2 s minus one frame and no callback has
    // run.
    EXPECT_NEAR(total(instance->updates), 2.0f - UiHarness::FRAME_TIME, 1e-4f);
    ui.step();
    EXPECT_EQ(g_finished, 1);
    // The frame that completes the life runs the callback with the data given to play.
    EXPECT_EQ(g_finishedData, &data);
    // Deleted at the end of the frame that finished it, its instance with it.
    EXPECT_FALSE(isWidgetAlive(effect));
    // The widget deleted itself, so the unique_ptr is released to keep it from deleting the widget
    // again.
    m_owned.back().release();
    // The instance was given back to the library along with the widget.
    EXPECT_TRUE(library.effects.empty());
}

TEST_F(PyroEffectTest, LifeEndsWithTheCallbackOnlyWhenTheWidgetDeletesItself) {
    struct Case {
        bool deleteWhenDone;
        float lifeTime;
        int frames;
        int calls;
        bool alive;
    };
    // LiveTime 2 unless play gives a life; 1.5 s is 24 frames, 2 s 32.
    const Case cases[] = {{false, 0, 32, 0, true}, {true, 1.5f, 24, 1, false}, {true, 0, 32, 1, false}};
    for (const Case& c : cases) {
        g_finished = 0;
        cPyroEffect* effect = load("LiveTime=\"2\"");
        effect->play(c.deleteWhenDone, c.lifeTime, onFinished, nullptr);
        // One frame before the life ends, the effect is still playing.
        ui.steps(c.frames - 1);
        EXPECT_TRUE(effect->isPlaying());
        ui.step();
        EXPECT_EQ(g_finished, c.calls) << c.lifeTime;
        EXPECT_EQ(isWidgetAlive(effect), c.alive) << c.lifeTime;
        if (!c.alive) {
            m_owned.back().release();
            continue;
        }
        // A widget that is kept stops playing, and from the next frame it is not drawn.
        EXPECT_FALSE(effect->isPlaying());
        ui.step();
        EXPECT_TRUE(ui.graphics().pyroDraws().empty());
    }
}

TEST_F(PyroEffectTest, LoopCallsBackEveryLifeAndStartsAgainFromTimeZero) {
    cPyroEffect* effect = load("Loop=\"1\" LiveTime=\"0.5\"");
    effect->play(true, 0, onFinished, nullptr);
    for (int life = 1; life <= 3; ++life) {
        ui.run(0.5f);
        // Each 0.5 s life ends with a callback. Even with deleteWhenDone set, a looping widget
        // stays alive and its played time returns to 0.
        EXPECT_EQ(g_finished, life);
        EXPECT_TRUE(isWidgetAlive(effect));
        EXPECT_TRUE(effect->isPlaying());
        EXPECT_EQ(effect->getPlayedTime(), 0.0f);
    }
    // Each life hands the library time from 0 again.
    const std::vector<Step>& updates = fake(effect).updates;
    // Three updates start at time 0, one for each of the three lives played.
    EXPECT_EQ(std::count_if(updates.begin(), updates.end(), [](const Step& s) { return s.time == 0; }), 3);
}

TEST_F(PyroEffectTest, PlayingEffectsHandTheirRecordToTheDeviceWhichPlacesAndScalesThem) {
    cPyroEffect* effect = load("position=\"100,50\" PyroScale=\"2\"");
    effect->play();
    ui.step();
    ASSERT_EQ(ui.graphics().pyroDraws().size(), 1u);
    // The device receives the widget's own record, not a copy of it.
    EXPECT_EQ(ui.graphics().pyroDraws()[0], &effect->getEmitPositionRef());
    EXPECT_EQ(fake(effect).scale, 2.0f);
    EXPECT_EQ(fake(effect).renders, 1);
    // Scaled about the origin and moved back: the emitter stays where it is.
    EXPECT_EQ(fake(effect).drawX, -100.0f);
    EXPECT_FALSE(effect->getEmitPositionRef().dirty);
    effect->setPosition(cVector2(10, 20));
    // Drawing clears the dirty flag and setPosition raises it again. The next update then carries
    // the new x of 10.
    EXPECT_TRUE(effect->getEmitPositionRef().dirty);
    ui.step();
    EXPECT_EQ(fake(effect).updates.back().x, 10.0f);
    // Disabled or hidden: not drawn.
    effect->disable();
    // A disabled effect is not drawn.
    ui.step();
    EXPECT_TRUE(ui.graphics().pyroDraws().empty());
    effect->enable();
    effect->hide();
    // A hidden effect is not drawn either.
    ui.step();
    EXPECT_TRUE(ui.graphics().pyroDraws().empty());
}

TEST_F(PyroEffectTest, WidgetsShareTheirFileAndASecondLoadFreesTheFirstInstance) {
    cPyroEffect* first = load("");
    cPyroEffect* second = load("");
    // Two widgets on fx/a.pfx share one loaded file but get separate instances.
    EXPECT_EQ(library.loads.size(), 1u);
    EXPECT_EQ(cPyroEffect::getLoadedFileCount(), 1u);
    EXPECT_NE(first->getEffect(), second->getEffect());
    EXPECT_EQ(library.effects.size(), 2u);

    first->play();
    ui.writeFile("again.xml", "<E pyro_file=\"fx/b.pfx\"/>");
    first->loadXML(ui.layout("again.xml"));
    // Loading the played widget again with fx/b.pfx gives back its old instance and makes a new
    // one: still two live instances, and the record follows the new one.
    EXPECT_EQ(library.effects.size(), 2u);
    EXPECT_EQ(first->getEmitPositionRef().effect, first->getEffect());
    EXPECT_EQ(library.loads, (std::vector<std::string>{"fx/a.pfx:A", "fx/b.pfx:B"}));

    // A library without an instance leaves the widget idle with no record effect.
    library.refuse = true;
    first->loadXML(ui.layout("again.xml"));
    // With refuse set, the reload leaves no instance and the record points at nothing.
    EXPECT_EQ(first->getEffect(), nullptr);
    EXPECT_EQ(first->getEmitPositionRef().effect, nullptr);
    first->play();
    // Without an instance, play does not start the widget.
    EXPECT_FALSE(first->isPlaying());
    ui.step();
    // After the reload, only the second widget's instance is still live.
    EXPECT_EQ(library.effects.size(), 1u);

    m_owned.clear();
    // Deleting both widgets gives every instance back.
    EXPECT_TRUE(library.effects.empty());
}

// Without the fixture: it runs a harness of its own.
TEST(PyroEffectFiles, SharedFilesGoBackToTheLibraryWhenTheDeviceEnds) {
    FakeLibrary own;
    {
        UiHarness harness;
        harness.writeFile("fx/a.pfx", "A");
        harness.writeFile("e.xml", "<E pyro_file=\"fx/a.pfx\"/>");
        harness.start();
        harness.graphics().setParticleLibrary(&own);
        // The effect is declared after the harness, so it is destroyed first. The harness's end
        // then returns the shared file to the library.
        cPyroEffect effect(nullptr, "e.xml");
        ASSERT_EQ(own.files.size(), 1u);
    }
    // The library got its one file back, and no file is still counted as loaded.
    EXPECT_EQ(own.destroyedFiles, 1);
    EXPECT_TRUE(own.files.empty());
    EXPECT_EQ(cPyroEffect::getLoadedFileCount(), 0u);
}

TEST_F(PyroEffectTest, BackgroundLayersAndSpriteEffectsStartAtOnceAndTakeTheirOffsets) {
    ui.writeFile("bg.xml", "<B Visible=\"1\" Enable=\"1\"><BackPyro>"
                           "<P Visible=\"1\" Enable=\"1\" pyro_file=\"fx/a.pfx\" position=\"7,8\" UseOffset=\"1\"/>"
                           "<Q Visible=\"1\" Enable=\"1\" pyro_file=\"fx/b.pfx\" position=\"9,9\"/>"
                           "</BackPyro></B>");
    cBackground background(nullptr);
    background.loadXML(ui.layout("bg.xml"));
    ASSERT_EQ(background.getLayers().size(), 2u);
    int offsets = 0;
    for (cWidget* layer : background.getLayers()) {
        ASSERT_EQ(layer->getKind(), WIDGET_KIND_PYRO);
        auto* effect = static_cast<cPyroEffect*>(layer);
        // Layers built for a BackPyro group are playing as soon as loadXML returns.
        EXPECT_TRUE(effect->isPlaying());
        if (effect->getUseOffset()) {
            ++offsets;
            EXPECT_EQ(effect->getPosition(), cVector2(0, 0));
            EXPECT_EQ(effect->getEmitPositionRef().offsetX, 7.0f);
            // With UseOffset, P's position 7,8 becomes the record's offset: the widget sits at
            // 0,0, offsetX is 7 and the record's x is 0.
            EXPECT_EQ(effect->getEmitPositionRef().x, 0.0f);
        }
    }
    EXPECT_EQ(offsets, 1);

    ui.writeFile("s.xml", "<S Visible=\"1\" Enable=\"1\" position=\"50,50\"><PyroEffects>"
                          "<E Visible=\"1\" Enable=\"1\" pyro_file=\"fx/a.pfx\" position=\"60,50\"/>"
                          "</PyroEffects></S>");
    cSprite sprite(nullptr);
    sprite.loadXML(ui.layout("s.xml"));
    ASSERT_EQ(sprite.getPyroEffects().size(), 1u);
    auto* effect = static_cast<cPyroEffect*>(sprite.getPyroEffects()[0]);
    EXPECT_TRUE(effect->isPlaying());
    sprite.setPosition(cVector2(100, 50));
    // The sprite at 50,50 holds its effect at 60,50, which is 10 to the right. Moving the sprite
    // to 100,50 puts the record at 100 + 10 = 110.
    EXPECT_EQ(effect->getEmitPositionRef().x, 110.0f);
    // A copy of the sprite carries a started copy of its effect.
    std::unique_ptr<cSprite> copy(new cSprite(sprite));
    ASSERT_EQ(copy->getPyroEffects().size(), 1u);
    // The copied sprite holds its own effect widget, parented to the copy and already playing.
    EXPECT_NE(copy->getPyroEffects()[0], effect);
    EXPECT_EQ(copy->getPyroEffects()[0]->getParent(), copy.get());
    EXPECT_TRUE(static_cast<cPyroEffect*>(copy->getPyroEffects()[0])->isPlaying());
}

TEST_F(PyroEffectTest, ARecreatedEffectTakesItsOriginalsPlaceAndGoesWithItsScreen) {
    const size_t before = library.effects.size();
    {
        ui.writeFile("bg.xml", "<B Visible=\"1\" Enable=\"1\"><BackPyro>"
                               "<P Visible=\"1\" Enable=\"1\" pyro_file=\"fx/a.pfx\" position=\"7,8\" "
                               "Recreate=\"1\" LiveTime=\"0.5\" PyroScale=\"3\"/></BackPyro></B>");
        cBackground background(nullptr);
        background.loadXML(ui.layout("bg.xml"));
        cWidget* original = *background.getLayers().begin();
        // After the 0.5 s life, the Recreate effect is deleted and a copy takes its place.
        ui.run(0.5f);
        EXPECT_FALSE(isWidgetAlive(original));
        ASSERT_EQ(background.getLayers().size(), 1u);
        auto* copy = static_cast<cPyroEffect*>(*background.getLayers().begin());
        EXPECT_EQ(std::set<cWidget*>(background.getChildren().begin(), background.getChildren().end()),
                  background.getLayers());
        EXPECT_EQ(copy->getParent(), &background);
        EXPECT_TRUE(copy->isPlaying());
        EXPECT_EQ(copy->getEmitPositionRef().scale, 3.0f);
        // The copy keeps the original's scale of 3 and its x of 7, and it is drawn on the next
        // frame.
        EXPECT_EQ(copy->getEmitPositionRef().x, 7.0f);
        ui.step();
        EXPECT_EQ(ui.graphics().pyroDraws().size(), 1u);

        // Inside a sprite the copy takes the original's place in its effect list.
        ui.writeFile("s.xml", "<S Visible=\"1\" Enable=\"1\"><PyroEffects>"
                              "<E Visible=\"1\" Enable=\"1\" pyro_file=\"fx/a.pfx\" Recreate=\"1\" LiveTime=\"0.5\"/>"
                              "<F Visible=\"1\" Enable=\"1\" pyro_file=\"fx/b.pfx\"/></PyroEffects></S>");
        cSprite sprite(nullptr);
        sprite.loadXML(ui.layout("s.xml"));
        // The second effect has no Recreate, so its widget must keep its slot.
        cWidget* endless = sprite.getPyroEffects()[1];
        ui.run(0.5f);
        ASSERT_EQ(sprite.getPyroEffects().size(), 2u);
        EXPECT_NE(sprite.getPyroEffects()[0], nullptr);
        EXPECT_EQ(sprite.getPyroEffects()[0]->getParent(), &sprite);
        EXPECT_EQ(sprite.getPyroEffects()[1], endless);
        // Two children in all: the copy replaced the original instead of being added next to it.
        EXPECT_EQ(sprite.getChildren().size(), 2u);
    }
    // The screens took their effects with them.
    EXPECT_EQ(library.effects.size(), before);
}

TEST_F(PyroEffectTest, AFinishCallbackMayDeleteItsWidget) {
    cPyroEffect* effect = load("Loop=\"1\" LiveTime=\"0.5\"");
    // The callback deletes the widget, so m_owned gives up ownership first.
    m_owned.back().release();
    effect->play(
        true, 0, [](void* widget) { delete static_cast<cWidget*>(widget); }, effect);
    ui.run(0.5f);
    EXPECT_FALSE(isWidgetAlive(effect));
    EXPECT_TRUE(library.effects.empty());
}

// The device's own library: a file that is not an effect of ours, or none at all, plays as an
// empty effect.
TEST(PyroEffectFiles, AFileNotInOurFormatOrMissingKeepsItsTimingDrawsNothingAndIsLoggedOnce) {
    // The first case writes bytes that are not an effect file. The second (nullptr) writes no file
    // at all. Each line is the text expected in the error log.
    const std::pair<const char*, std::string> cases[] = {
        {"GIF89a, not a particle effect", "Particle effect \"fx/junk.pfx\" is not in our format ("},
        {nullptr, "Particle effect \"fx/junk.pfx\" cannot be read (File \"fx/junk.pfx\" not found.); it draws "
                  "nothing."},
    };
    const std::string logPath = wideToNarrow(getLogFolder()) + "/error.log";
    for (const auto& [bytes, line] : cases) {
        SCOPED_TRACE(line);
        g_finished = 0;
        // Counts the occurrences of line in error.log. It is read before and after, so reports
        // from earlier runs are left out.
        auto reports = [&, line = line] {
            std::ifstream in(logPath, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            size_t count = 0;
            for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
                ++count;
            return count;
        };
        const size_t reportsBefore = reports();
        UiHarness ui;
        if (bytes)
            ui.writeFile("fx/junk.pfx", bytes);
        ui.writeFile("e.xml", "<E Visible=\"1\" Enable=\"1\" pyro_file=\"fx/junk.pfx\" Loop=\"1\" LiveTime=\"0.5\"/>");
        ui.start();
        {
            // Two widgets on the same unreadable file share one loaded entry, and each still gets
            // an instance.
            cPyroEffect first(nullptr, "e.xml"), second(nullptr, "e.xml");
            EXPECT_EQ(cPyroEffect::getLoadedFileCount(), 1u);
            ASSERT_NE(first.getEffect(), nullptr);
            first.play(true, 0, onFinished, &first);
            second.play();
            ui.run(0.5f);
            EXPECT_EQ(g_finished, 1);
            EXPECT_EQ(g_finishedData, &first);
            ui.run(0.5f);
            // The timing is kept: callbacks come at 0.5 s and 1 s with first's data, and both
            // loops go on playing.
            EXPECT_EQ(g_finished, 2);
            EXPECT_TRUE(first.isPlaying());
            EXPECT_TRUE(second.isPlaying());
            // The device's calls are cleared so that only this frame's calls are checked.
            ui.recordingDevice()->clearCalls();
            ui.step();
            // Both records reach the device, which has nothing to draw for them.
            EXPECT_EQ(ui.graphics().pyroDraws().size(), 2u);
            EXPECT_TRUE(ui.recordingDevice()->getCalls("drawIndexedTriangles").empty());
        }
        // Two widgets loaded the file, yet the problem is logged once.
        EXPECT_EQ(reports() - reportsBefore, 1u);
    }
}
