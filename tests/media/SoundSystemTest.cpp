/*
 * Checks the sound system by playing generated WAV and Ogg files into the headless null audio
 * output and comparing the interleaved stereo samples pulled from it. Each fixture test writes its
 * files into a data folder, builds the file system over it and the sound system, then takes the
 * null output that is current to pull mixed frames on demand. A test that writes files after SetUp
 * rebuilds the file system before loading them. Samples belong to the fixture and are cleared in
 * TearDown before the sound system and file system go. Expected values are the file samples times
 * the applied volume over 100, so 1000 at sound volume 25 (applied 50) comes out as 500.
 */
#include "engine/media/SoundSystem.h"

#include "engine/core/FatalError.h"
#include "engine/core/FileSystem.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/Settings.h"
#include "engine/core/String.h"
#include "engine/media/SoundChannel.h"
#include "engine/media/SoundMixer.h"
#include "engine/media/SoundSample.h"
#include "engine/platform/headless/NullAudioOutput.h"
#include "tests/media/SoundFiles.h"
#include "tests/support/DataFolders.h"
#include "tests/support/FileServices.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace Engine;
using Platform::cNullAudioOutput;

namespace {

// Left and right samples of the test tone; the second half is loud, to show the limiter.
const std::vector<int16_t> kTone = {1000, -1000, 2001, -2001, 30000, -30000, 99, -99};

class SoundSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        // one.wav is a single stereo frame at 10000, and broken.wav is a RIFF/WAVE header followed
        // by junk.
        m_folders.writeData("tone.wav", TestSupport::makeWav(kTone, 2, 44100));
        m_folders.writeData("one.wav", TestSupport::makeWav({10000, 10000}, 2, 44100));
        m_folders.writeData("broken.wav", "RIFF....WAVEjunk");
        m_files = std::make_unique<cFileSystem>(m_folders.dataFolder(), "pack");
        m_sound = std::make_unique<cSoundSystem>();
        // The output a default-constructed sound system made for itself; tests pull from it to
        // drive the mixer.
        m_output = cNullAudioOutput::current();
        ASSERT_NE(m_output, nullptr);
    }
    void TearDown() override {
        m_samples.clear();
        m_sound.reset();
        m_files.reset();
    }

    // The fixture owns each sample, so the pointer stays valid until TearDown clears `m_samples`.
    cSoundSample* sample(const std::string& path) {
        m_samples.push_back(std::make_unique<cSoundSample>(path));
        return m_samples.back().get();
    }
    // The left samples of the next frames.
    std::vector<int> left(int frames) {
        // pull returns two values per frame, left then right; only the even indices are kept.
        std::vector<int16_t> pcm = m_output->pull(frames);
        std::vector<int> out;
        for (int i = 0; i < frames; ++i)
            out.push_back(pcm[size_t(i) * 2]);
        return out;
    }

    TestSupport::DataFolders m_folders;
    std::unique_ptr<cFileSystem> m_files;
    std::unique_ptr<cSoundSystem> m_sound;
    cNullAudioOutput* m_output = nullptr;
    std::vector<std::unique_ptr<cSoundSample>> m_samples;
};

TEST(SoundVolume, AppliedVolumeFollowsTheSquareRootCurve) {
    // Results are rounded down (50 gives 70, not 71, and 64 gives 79), and inputs outside 0 to 100
    // are clamped.
    const std::pair<int, int> cases[] = {{0, 0}, {25, 50}, {50, 70}, {64, 79}, {100, 100}, {-20, 0}, {250, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(cSoundSystem::appliedVolume(c.first), c.second) << c.first;
}

TEST_F(SoundSystemTest, ASamplePlaysAtTheCurvesLevelAndEnds) {
    m_sound->setSoundVolume(25); // applied 50
    EXPECT_EQ(m_sound->getSoundVolume(), 25);
    // The arguments after the sample are loop, then start, as the later tests show.
    std::unique_ptr<cSoundChannel> channel(m_sound->play(sample("tone.wav"), false, true));
    EXPECT_TRUE(channel->isPlaying());

    std::vector<int16_t> pcm = m_output->pull(5);
    // The fifth frame is past the four-frame tone, so it is silent and the channel has ended. The
    // halving truncates: 99 × 50 / 100 gives 49.
    EXPECT_EQ(pcm, (std::vector<int16_t>{500, -500, 1000, -1000, 15000, -15000, 49, -49, 0, 0}));
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_FALSE(channel->isPaused());
}

TEST_F(SoundSystemTest, GroupsHaveTheirOwnVolumesAndChannelsAddUp) {
    cSoundSample* tone = sample("tone.wav");
    m_sound->setSoundVolume(64); // 79
    m_sound->setMusicVolume(25); // 50
    std::unique_ptr<cSoundChannel> effect(m_sound->play(tone, false, true));
    std::unique_ptr<cSoundChannel> music(m_sound->playMusic(tone, false, true));
    EXPECT_EQ(effect->getKind(), cSoundChannel::KIND_EFFECT);
    EXPECT_EQ(music->getKind(), cSoundChannel::KIND_MUSIC);
    // 1000*79/100 + 1000*50/100.
    EXPECT_EQ(left(2), (std::vector<int>{790 + 500, 1580 + 1000}));

    m_sound->setMusicVolume(0); // reaches the playing music channel
    // Third frame: 30000 × 79 / 100 = 23700 from the effect, with the music now adding nothing.
    EXPECT_EQ(left(1), std::vector<int>{23700});
}

// Two loud sounds together would pass full scale: the mix is turned down to the ceiling at once,
// both sides alike, and comes back to the plain sum within a second once the loud part ends.
TEST_F(SoundSystemTest, SoundsThatMeetAreLimitedBelowFullScaleAndTheMixComesBack) {
    // A 441 Hz tone: 2 s of a bed at 10000 in both sides, and 0.1 s of a loud one at 30000 on the
    // left and 15000 on the right.
    const auto tone = [](int frames, double left, double right) {
        std::vector<int16_t> pcm;
        for (int i = 0; i < frames; ++i) {
            const double wave = std::sin(2.0 * M_PI * i / 100.0);
            pcm.push_back(int16_t(std::lround(left * wave)));
            pcm.push_back(int16_t(std::lround(right * wave)));
        }
        return pcm;
    };
    // 88200 frames are 2 s at 44100, and the loud tone's 4410 frames are 0.1 s. Its peaks add to
    // 40000 on the left and 25000 on the right.
    const std::vector<int16_t> bed = tone(88200, 10000, 10000);
    m_folders.writeData("bed.wav", TestSupport::makeWav(bed, 2, 44100));
    m_folders.writeData("loud.wav", TestSupport::makeWav(tone(4410, 30000, 15000), 2, 44100));
    // Files written after SetUp are only seen once the file system is rebuilt.
    m_files.reset();
    m_files = std::make_unique<cFileSystem>(m_folders.dataFolder(), "pack");
    std::unique_ptr<cSoundChannel> music(m_sound->playMusic(sample("bed.wav"), false, true));
    m_sound->playOnce(sample("loud.wav"));

    // Exactly the loud tone's length, so every frame here has both sounds.
    const std::vector<int16_t> together = m_output->pull(4410);
    int peak = 0;
    for (size_t i = 0; i < together.size(); i += 2) {
        peak = std::max({peak, std::abs(int(together[i])), std::abs(int(together[i + 1]))});
        // The right side, 25000 against the left's 40000, takes the same gain.
        EXPECT_NEAR(together[i + 1], together[i] * 25.0 / 40.0, 2.0) << "frame " << i / 2;
    }
    EXPECT_EQ(peak, cSoundMixer::LIMIT_CEILING);

    // The loud tone has ended: the bed comes back, turned down at first, as it is within a second.
    const std::vector<int16_t> after = m_output->pull(88200 - 4410);
    // after[30] is the left sample of frame 15, that is frame 4425 of the bed. With a 100-frame
    // period this is a quarter wave, a crest of 10000.
    EXPECT_LT(after[30], 9000) << "a crest of the bed, 10000 in the file";
    const size_t second = 44100 * 2;
    // The index `second` is 44100 frames past the loud tone's end. From there on the output equals
    // the bed from frame 4410 + 44100 exactly, so the gain has fully recovered.
    EXPECT_TRUE(std::equal(after.begin() + second, after.end(), bed.begin() + 4410 * 2 + second));
}

TEST_F(SoundSystemTest, ChannelVolumeIsScaledByTheGroupVolumeAsSet) {
    m_sound->setSoundVolume(50);
    // Looping keeps the one-frame sample sounding for every pull.
    std::unique_ptr<cSoundChannel> channel(m_sound->play(sample("one.wav"), true, true));
    channel->setVolume(80); // 40 in the mixer
    EXPECT_EQ(channel->getVolume(), 80);
    // 10000 × 40 / 100 = 4000.
    EXPECT_EQ(left(1), std::vector<int>{4000});

    m_sound->setSoundVolume(0);
    // The reported channel volume follows the group volume, going to 0 with it.
    EXPECT_EQ(channel->getVolume(), 0);
}

TEST_F(SoundSystemTest, PauseAndResumeKeepThePlace) {
    std::unique_ptr<cSoundChannel> channel(m_sound->play(sample("tone.wav"), false, true));
    EXPECT_EQ(left(1), std::vector<int>{1000});
    channel->pause();
    EXPECT_TRUE(channel->isPaused());
    EXPECT_FALSE(channel->isPlaying());
    // A paused channel adds silence but keeps its place: resume goes on at frame 2 (2001), not
    // back at 1000.
    EXPECT_EQ(left(2), (std::vector<int>{0, 0}));
    channel->pause(); // already paused: nothing changes
    channel->resume();
    EXPECT_TRUE(channel->isPlaying());
    EXPECT_EQ(left(2), (std::vector<int>{2001, 30000}));
}

// With start false the channel begins paused, and only resume makes it sound.
TEST_F(SoundSystemTest, NotStartedChannelsWaitForResume) {
    std::unique_ptr<cSoundChannel> effect(m_sound->play(sample("tone.wav"), false, false));
    std::unique_ptr<cSoundChannel> music(m_sound->playMusic(sample("one.wav"), false, false));
    EXPECT_TRUE(effect->isPaused());
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(left(1), std::vector<int>{0});

    effect->resume();
    music->resume();
    // The effect's 1000 plus the music's 10000, both at the default volume of 100.
    EXPECT_EQ(left(1), std::vector<int>{1000 + 10000});
}

TEST_F(SoundSystemTest, GlobalUnpauseLeavesChannelsPausedOnTheirOwn) {
    cSoundSample* one = sample("one.wav");
    std::unique_ptr<cSoundChannel> held(m_sound->play(one, true, true));
    std::unique_ptr<cSoundChannel> running(m_sound->playMusic(one, true, true));
    held->pause();

    // The global pause pauses every channel; unpausing resumes only those not paused by their own
    // call.
    m_sound->setPaused(true);
    EXPECT_TRUE(m_sound->isPaused());
    EXPECT_TRUE(running->isPaused());
    EXPECT_EQ(left(1), std::vector<int>{0});

    m_sound->setPaused(false);
    EXPECT_TRUE(held->isPaused());
    EXPECT_TRUE(running->isPlaying());
    EXPECT_EQ(left(1), std::vector<int>{10000});
}

TEST_F(SoundSystemTest, LoopingMusicStartsOverAndAnEndedChannelReplaysOnResume) {
    std::unique_ptr<cSoundChannel> music(m_sound->playMusic(sample("tone.wav"), true, true));
    // The four-frame tone repeats, so nine frames take it round twice and into a third pass.
    EXPECT_EQ(left(9), (std::vector<int>{1000, 2001, 30000, 99, 1000, 2001, 30000, 99, 1000}));
    EXPECT_TRUE(music->isPlaying());

    std::unique_ptr<cSoundChannel> once(m_sound->playMusic(sample("one.wav"), false, true));
    // Two frames run the one-frame sample past its end.
    m_output->pull(2);
    EXPECT_FALSE(once->isPlaying());
    once->resume();
    EXPECT_TRUE(once->isPlaying());
}

TEST_F(SoundSystemTest, PlayOnceRunsToItsEndWithoutAChannel) {
    cSoundSample* tone = sample("tone.wav");
    m_sound->playOnce(tone);
    // playOnce keeps a mixer channel that the caller never sees; it is removed on the pull after
    // its last frame.
    EXPECT_EQ(m_sound->getMixer()->getChannelCount(), 1u);
    EXPECT_EQ(left(4), (std::vector<int>{1000, 2001, 30000, 99}));
    m_output->pull(1);
    EXPECT_EQ(m_sound->getMixer()->getChannelCount(), 0u);
}

TEST_F(SoundSystemTest, DeletingAChannelStopsItAndReleasesTheSample) {
    cSoundSample* tone = sample("tone.wav");
    cSoundChannel* channel = m_sound->play(tone, true, true);
    // One reference is the fixture's own sample and one is held by the channel.
    EXPECT_EQ(tone->getRefCount(), 2);
    delete channel;
    EXPECT_EQ(tone->getRefCount(), 1);
    EXPECT_EQ(left(1), std::vector<int>{0});
}

// As a broken particle effect: the game goes on without the sound, and the log names it once.
TEST_F(SoundSystemTest, MissingOrBrokenFilesAreSkippedAndLoggedOnce) {
    // The log file is read from the working directory. The text before the test is set aside so
    // only new lines are searched.
    auto errorLog = [] { return std::filesystem::exists("error.log") ? TestSupport::readFileBytes("error.log") : ""; };
    const std::string before = errorLog();
    // Two rounds, so that "logged once" covers repeated loads of the same failing file.
    for (int round = 0; round < 2; ++round)
        for (const char* path : {"missing.wav", "broken.wav"}) {
            SCOPED_TRACE(path);
            cSoundSample* skipped = sample(path);
            EXPECT_EQ(skipped->getHandle(), 0);
            EXPECT_EQ(m_sound->play(skipped, false, true), nullptr);
            EXPECT_EQ(m_sound->playMusic(skipped, true, true), nullptr);
            m_sound->playOnce(skipped);
        }
    EXPECT_EQ(left(1), std::vector<int>{0});
    const std::string log = errorLog().substr(before.size());
    for (const char* line : {"Sound file \"missing.wav\" cannot be loaded (File \"missing.wav\" not found.); the game "
                             "plays without it.",
                             "Sound file \"broken.wav\" cannot be loaded ("}) {
        const size_t at = log.find(line);
        EXPECT_NE(at, std::string::npos) << line << "\n" << log;
        EXPECT_EQ(log.find(line, at + 1), std::string::npos) << "logged once: " << line;
    }
    // Sounds that load still play.
    std::unique_ptr<cSoundChannel> channel(m_sound->play(sample("tone.wav"), false, true));
    EXPECT_EQ(left(1), std::vector<int>{1000});
}

TEST_F(SoundSystemTest, PrefetchedSamplesLoadAsTheFilesDoAndKeepTheirErrors) {
    m_folders.writeData("sine.ogg", TestSupport::makeOgg(TestSupport::makeSine(4410, 8000, 100), 1, 44100));
    m_files.reset();
    m_files = std::make_unique<cFileSystem>(m_folders.dataFolder(), "pack");
    // The memory one decoded sine takes, measured alone before the prefetch.
    const size_t before = m_sound->getMixer()->getSampleMemory();
    sample("sine.ogg");
    const size_t sineMemory = m_sound->getMixer()->getSampleMemory() - before;
    m_samples.clear();

    // The list mixes letter case ("Tone.wav") and includes both a broken file and a missing file.
    m_sound->prefetchSamples({"Tone.wav", "sine.ogg", "broken.wav", "missing.wav"});
    cSoundSample* tone = sample("tone.wav");
    m_sound->playOnce(tone);
    EXPECT_EQ(left(4), (std::vector<int>{1000, 2001, 30000, 99}));
    sample("sine.ogg");
    // After loading, memory holds the tone (4 frames × 2 channels × 2 bytes = 16) plus the sine,
    // and nothing from the failed files.
    EXPECT_EQ(m_sound->getMixer()->getSampleMemory() - before - 4 * 2 * 2, sineMemory);
    // A file the prefetch could not decode is skipped at its load as without the prefetch.
    auto errorLog = [] { return std::filesystem::exists("error.log") ? TestSupport::readFileBytes("error.log") : ""; };
    const std::string logged = errorLog();
    for (const char* path : {"missing.wav", "broken.wav"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(sample(path)->getHandle(), 0);
        EXPECT_NE(errorLog().find(std::string("Sound file \"") + path + "\" cannot be loaded (", logged.size()),
                  std::string::npos);
    }
    // one.wav was not in the prefetch list and still loads after it ends.
    m_sound->endPrefetch();
    EXPECT_NE(sample("one.wav")->getHandle(), 0);
}

TEST_F(SoundSystemTest, AFailedPlayThrowsTheChannelError) {
    try {
        // The channel is deleted in case play returns, before FAIL reports it.
        delete m_sound->play(nullptr, false, true);
        FAIL();
    } catch (const cStringA& text) {
        EXPECT_EQ(text, "Error sound channel creating. Error code:-1");
        EXPECT_EQ(errorCallStack(), text);
    }
    m_sound->playOnce(nullptr); // ignores the failure
}

TEST_F(SoundSystemTest, UnloadedSampleStillPlaysOutOnItsChannel) {
    auto tone = std::make_unique<cSoundSample>("tone.wav");
    std::unique_ptr<cSoundChannel> channel(m_sound->play(tone.get(), false, true));
    // The sample is unloaded by handle while its channel plays; the channel keeps sounding.
    m_sound->unloadSample(tone->getHandle());
    EXPECT_EQ(left(2), (std::vector<int>{1000, 2001}));
}

TEST_F(SoundSystemTest, SamplesAreResourcesOfTheManager) {
    cResourceManager manager;
    // Both names give the same resource, so the manager matches names regardless of letter case.
    // Two lookups make two references.
    cSoundSample* first = manager.getSoundSample("Tone.WAV");
    cSoundSample* second = manager.getSoundSample("tone.wav");
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->getKind(), RESOURCE_SOUND);
    EXPECT_EQ(first->getRefCount(), 2);
    EXPECT_NE(first->getHandle(), 0);
}

TEST_F(SoundSystemTest, AChannelKeptPastItsSoundSystemNeverStopsTheNextOnesSounds) {
    std::unique_ptr<cSoundChannel> stale(m_sound->play(sample("one.wav"), true, true));
    m_sound.reset();
    // The old output went with the old system, so `m_output` is fetched again.
    m_sound = std::make_unique<cSoundSystem>(std::make_unique<cNullAudioOutput>());
    m_output = cNullAudioOutput::current();
    cSoundSample* fresh = sample("one.wav");
    std::unique_ptr<cSoundChannel> current(m_sound->play(fresh, true, true));
    // Destroying the channel left from the old system must not touch the new system's channel.
    stale.reset();
    EXPECT_TRUE(current->isPlaying());
    EXPECT_EQ(left(1), std::vector<int>{10000});
}

TEST_F(SoundSystemTest, ChannelsOutlivingTheSoundSystemDoNothing) {
    cSoundSample* tone = sample("tone.wav");
    std::unique_ptr<cSoundChannel> channel(m_sound->play(tone, false, true));
    m_sound.reset();
    // Once its system is gone, a channel reports paused and ignores resume. Destroying it still
    // releases its sample reference, back to 1.
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_TRUE(channel->isPaused());
    channel->resume();
    channel.reset();
    EXPECT_EQ(tone->getRefCount(), 1);
}

TEST(SoundSystemSettings, VolumesComeFromTheSettingsAndGoBack) {
    TestSupport::FileServices services;
    // The volumes live in the Music and Sound attributes of the Sound element.
    services.writeData("sys/settings.xml", "<settings><Sound Music=\"36\" Sound=\"49\"/></settings>");
    services.start();
    cSettings settings("sys/settings.xml");
    {
        cSoundSystem sound;
        EXPECT_EQ(sound.getMusicVolume(), 36);
        EXPECT_EQ(sound.getSoundVolume(), 49);
        sound.setMusicVolume(81);
        sound.setSoundVolume(4);
    }
    // The settings are read back after the system is destroyed, so this shows the values were
    // written by then.
    int music = 0, effects = 0;
    EXPECT_TRUE(settings.getValue(L"Sound", L"Music", music));
    EXPECT_TRUE(settings.getValue(L"Sound", L"Sound", effects));
    EXPECT_EQ(music, 81);
    EXPECT_EQ(effects, 4);

    // A disabled system neither reads nor writes them.
    {
        cSoundSystem silent(nullptr);
        EXPECT_EQ(silent.getMusicVolume(), 100);
        silent.setMusicVolume(5);
    }
    EXPECT_TRUE(settings.getValue(L"Sound", L"Music", music));
    EXPECT_EQ(music, 81);
}

TEST(SoundSystemDisabled, EveryCallIsANoOp) {
    // A null output disables the system. Volumes and the pause flag are still kept and reported,
    // but nothing loads or plays, and there is no mixer.
    cSoundSystem sound(nullptr);
    EXPECT_TRUE(sound.isDisabled());
    EXPECT_EQ(sound.getSoundVolume(), 100);
    sound.setSoundVolume(30);
    EXPECT_EQ(sound.getSoundVolume(), 30);
    sound.setMusicVolume(40);
    EXPECT_EQ(sound.getMusicVolume(), 40);
    sound.setPaused(true);
    EXPECT_TRUE(sound.isPaused());

    cSoundSample sample("not/even/there.ogg");
    EXPECT_EQ(sample.getHandle(), 0);
    EXPECT_EQ(sound.play(&sample, true, true), nullptr);
    EXPECT_EQ(sound.playMusic(&sample, true, true), nullptr);
    sound.playOnce(&sample);
    EXPECT_EQ(sound.getMixer(), nullptr);
}

TEST(SoundSystemAbsent, LoadingASampleWithoutASoundSystemIsANoOp) {
    // No sound system exists at this point, and the sample stays at handle 0.
    ASSERT_EQ(getSoundSystem(), nullptr);
    cSoundSample sample("missing.ogg");
    EXPECT_EQ(sample.getHandle(), 0);
}

TEST(SoundSystemSingleton, SecondInstanceThrows) {
    // Even a disabled system registers as the single instance; constructing a second one throws a
    // C string.
    cSoundSystem first(nullptr);
    EXPECT_EQ(getSoundSystem(), &first);
    try {
        cSoundSystem second(nullptr);
        FAIL();
    } catch (const char* text) {
        EXPECT_STREQ(text, "Object already exist.");
    }
}

} // namespace
