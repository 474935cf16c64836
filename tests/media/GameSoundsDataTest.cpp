// The shipped sounds: every id the game plays is named by "Meadow/Sounds/GameSounds.xml", and
// every file it names decodes through the engine, neither clipped nor silent; loops meet
// themselves without a jump. Loaded by the sound system, the music and the ambience stream and
// the effects are held at their exact size; played together at their loudest they do not clip.

#include "engine/core/File.h"
#include "engine/core/FileSystem.h"
#include "engine/core/String.h"
#include "engine/core/XmlDocument.h"
#include "engine/media/SoundChannel.h"
#include "engine/media/SoundDecoder.h"
#include "engine/media/SoundMixer.h"
#include "engine/media/SoundSample.h"
#include "engine/media/SoundSystem.h"
#include "engine/platform/headless/NullAudioOutput.h"
#include "tests/support/GameSoundIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Engine;

namespace {

const std::string kData = MEADOW_SHIPPED_DATA_DIR;

struct SoundEntry {
    std::string id;
    std::string path;
};

std::vector<SoundEntry> readGameSounds() {
    cFile file(kData + "/Meadow/Sounds/GameSounds.xml", GENERIC_READ, OPEN_EXISTING);
    cXmlDocument document;
    EXPECT_TRUE(document.parseStream(file));
    IXmlNode* sounds = nullptr;
    std::vector<SoundEntry> entries;
    if (!document.findNode("Sounds", sounds))
        return entries;
    for (int i = 0; i < sounds->getChildCount(); ++i) {
        IXmlNode* node = nullptr;
        sounds->getNodeAt(i, node);
        entries.push_back({wideToNarrow(node->getAttribute(L"id")), wideToNarrow(node->getAttribute(L"path"))});
    }
    return entries;
}

// The results view plays "line" + the line's number for each level achievement of the model.
int levelAchievementCount() {
    cFile file(kData + "/Meadow/Model/GameModel.xml", GENERIC_READ, OPEN_EXISTING);
    cXmlDocument document;
    EXPECT_TRUE(document.parseStream(file));
    IXmlNode* achievements = nullptr;
    if (!document.findNode("LevelAchievements", achievements))
        return 0;
    return achievements->getChildCount();
}

// The ids the game plays, and the results' lines.
std::vector<std::string> idsTheGamePlays() {
    std::vector<std::string> ids = TestSupport::soundIdsTheGamePlays();
    const int lines = levelAchievementCount();
    EXPECT_GE(lines, 4);
    for (int n = 1; n <= lines; ++n)
        ids.push_back("line" + std::to_string(n));
    return ids;
}

// Played looped or as music: these must repeat without a seam.
const std::set<std::string> kLooped{"preloader_ambient", "main_menu_music", "game_music", "vehicle_move"};

double decibels(double level) {
    return 20.0 * std::log10(std::max(level, 1e-9) / 32768.0);
}

TEST(GameSoundsData, EveryIdTheGamePlaysIsThereOnce) {
    std::vector<SoundEntry> entries = readGameSounds();
    std::map<std::string, int> count;
    for (const SoundEntry& entry : entries)
        ++count[entry.id];
    for (const auto& [id, times] : count)
        EXPECT_EQ(times, 1) << "duplicated sound id: " << id;
    for (const std::string& id : idsTheGamePlays())
        EXPECT_EQ(count.count(id), 1u) << "missing sound id: " << id;
}

TEST(GameSoundsData, EverySoundDecodesNeitherClippedNorSilent) {
    std::set<std::string> checked;
    for (const SoundEntry& entry : readGameSounds()) {
        if (!checked.insert(entry.path).second)
            continue;
        SCOPED_TRACE(entry.id + " " + entry.path);
        cFile file(kData + "/" + entry.path, GENERIC_READ, OPEN_EXISTING);
        cSoundBuffer buffer = cSoundDecoder::decode(file);
        const std::vector<int16_t>& samples = buffer.getFrames();
        ASSERT_GT(buffer.getFrameCount(), 1000u);
        double peak = 0.0, sum = 0.0;
        size_t fullScale = 0;
        for (int16_t s : samples) {
            peak = std::max(peak, std::fabs(double(s)));
            sum += double(s) * s;
            fullScale += s >= 32767 || s <= -32767;
        }
        double rms = std::sqrt(sum / double(samples.size()));
        EXPECT_EQ(fullScale, 0u) << "clipped samples";
        EXPECT_LT(decibels(peak), -0.5);
        EXPECT_GT(decibels(peak), -24.0) << "hardly audible";
        EXPECT_GT(decibels(rms), -50.0) << "nearly silent";
        EXPECT_LT(decibels(rms), -8.0) << "too loud for its peak";
    }
}

TEST(GameSoundsData, LoopsAreLongEnoughAndHaveNoSeam) {
    for (const SoundEntry& entry : readGameSounds()) {
        if (!kLooped.count(entry.id))
            continue;
        SCOPED_TRACE(entry.id);
        cFile file(kData + "/" + entry.path, GENERIC_READ, OPEN_EXISTING);
        cSoundBuffer buffer = cSoundDecoder::decode(file);
        const std::vector<int16_t>& s = buffer.getFrames();
        size_t frames = buffer.getFrameCount();
        if (entry.id.find("music") != std::string::npos) {
            EXPECT_GE(frames, size_t(44100) * 60) << "music shorter than a minute";
        }
        // The jump from the last frame back to the first is no bigger than the steps the sound
        // takes inside itself.
        for (int c = 0; c < 2; ++c) {
            double steps = 0.0;
            for (size_t i = 1; i < frames; ++i)
                steps += std::fabs(double(s[i * 2 + c]) - s[(i - 1) * 2 + c]);
            double meanStep = steps / double(frames - 1);
            double seam = std::fabs(double(s[size_t(c)]) - s[(frames - 1) * 2 + c]);
            EXPECT_LT(seam, 4.0 * meanStep + 64.0) << "channel " << c;
        }
    }
}

// The RMS level of the sound over the frames [from, to), both channels.
double rmsOf(const std::vector<int16_t>& frames, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from * 2; i < to * 2; ++i)
        sum += double(frames[i]) * frames[i];
    return to > from ? std::sqrt(sum / double((to - from) * 2)) : 0.0;
}

cSoundBuffer decodeShipped(const std::string& path) {
    cFile file(kData + "/" + path, GENERIC_READ, OPEN_EXISTING);
    return cSoundDecoder::decode(file);
}

// The menu loops its ambience in the effects group under its music in the music group, both at
// the group volume of the player's settings (full until the player changes them): the ambience
// is a quiet bed well under the music, at every second of its loop, not a second piece.
TEST(GameSoundsData, TheMenuAmbienceIsAQuietBedUnderTheMenuMusic) {
    const double effectsGain = cSoundSystem::appliedVolume(100) / 100.0;
    const double musicGain = cSoundSystem::appliedVolume(100) / 100.0;
    const cSoundBuffer ambience = decodeShipped("Meadow/Sounds/preloader_ambient.ogg");
    const cSoundBuffer music = decodeShipped("Meadow/Sounds/main_menu_music.ogg");
    const double musicLevel = decibels(rmsOf(music.getFrames(), 0, music.getFrameCount()) * musicGain);
    const double bedLevel = decibels(rmsOf(ambience.getFrames(), 0, ambience.getFrameCount()) * effectsGain);
    double loudestSecond = -200.0;
    for (size_t from = 0; from + 44100 <= ambience.getFrameCount(); from += 22050)
        loudestSecond =
            std::max(loudestSecond, decibels(rmsOf(ambience.getFrames(), from, from + 44100) * effectsGain));
    EXPECT_LE(bedLevel, musicLevel - 12.0) << "the ambience as a whole against the music's " << musicLevel << " dB";
    EXPECT_LE(loudestSecond, musicLevel - 6.0)
        << "the ambience's loudest second against the music's " << musicLevel << " dB";
}

// The board's loudest moment: a cascade's match tone with its chime, a crate's knock and a seed
// bomb's blast at once, over the game music, everything at full volume. The shipped sounds met at
// their worst (the takes whose sum peaks highest, on the music's highest peak) add up past full
// scale (by 8.7 dB); the sound system's output stays below it, yet peaks within a dB of it and
// loses less than 3 dB of the sum's loudness. A sound alone goes out sample for sample.
class GameSoundsHeadroom : public ::testing::Test {
protected:
    static std::vector<int32_t> monoOf(const std::string& id) {
        const cSoundBuffer buffer = decodeShipped("Meadow/Sounds/" + id + ".ogg");
        std::vector<int32_t> out;
        for (size_t i = 0; i < buffer.getFrames().size(); i += 2)
            out.push_back(buffer.getFrames()[i]);
        return out;
    }
    static void addTo(std::vector<int32_t>& sum, const std::vector<int32_t>& sound) {
        if (sum.size() < sound.size())
            sum.resize(sound.size(), 0);
        for (size_t i = 0; i < sound.size(); ++i)
            sum[i] += sound[i];
    }
    static int32_t peakOf(const std::vector<int32_t>& samples) {
        int32_t peak = 0;
        for (int32_t s : samples)
            peak = std::max(peak, std::abs(s));
        return peak;
    }
    // Pulls frameCount frames from the output, in blocks as a sound card would.
    static std::vector<int16_t> pull(size_t frameCount) {
        std::vector<int16_t> out;
        while (out.size() < frameCount * 2) {
            const int block = int(std::min<size_t>(1024, frameCount - out.size() / 2));
            const std::vector<int16_t> heard = Platform::cNullAudioOutput::current()->pull(block);
            out.insert(out.end(), heard.begin(), heard.end());
        }
        return out;
    }

    cFileSystem m_files{narrowToWide(kData), "pack"};
    cSoundSystem m_sound;
};

TEST_F(GameSoundsHeadroom, TheLoudestThingsTheBoardPlaysAtOnceStayBelowFullScale) {
    ASSERT_EQ(m_sound.getSoundVolume(), 100);
    ASSERT_EQ(m_sound.getMusicVolume(), 100);
    std::map<std::string, std::vector<int32_t>> decoded;
    const auto sound = [&](const std::string& id) -> const std::vector<int32_t>& {
        auto found = decoded.find(id);
        return found != decoded.end() ? found->second : decoded[id] = monoOf(id);
    };
    std::vector<std::string> loudest;
    std::vector<int32_t> effects;
    for (int match = 1; match <= 17; ++match)
        for (int chime = 0; chime <= 5; ++chime)
            for (const char* knock : {"wood_cell_crash", "wood_cell_crash2", "wood_cell_crash3"}) {
                std::vector<std::string> ids{"match" + std::to_string(match), knock, "bomb_explosion"};
                if (chime > 0)
                    ids.push_back("match_add" + std::to_string(chime));
                std::vector<int32_t> sum;
                for (const std::string& id : ids)
                    addTo(sum, sound(id));
                if (peakOf(sum) > peakOf(effects)) {
                    effects = sum;
                    loudest = ids;
                }
            }

    // The music's highest peak of the same sign as the effects', met by the effects' peak.
    const cSoundBuffer music = decodeShipped("Meadow/Sounds/game_music.ogg");
    const std::vector<int16_t>& m = music.getFrames();
    const size_t effectsPeak = size_t(std::max_element(effects.begin(), effects.end(),
                                                       [](int32_t a, int32_t b) { return std::abs(a) < std::abs(b); }) -
                                      effects.begin());
    const int sign = effects[effectsPeak] < 0 ? -1 : 1;
    size_t musicPeak = effectsPeak * 2;
    for (size_t i = effectsPeak * 2; i + effects.size() * 2 < m.size(); ++i)
        if (sign * m[i] > sign * m[musicPeak])
            musicPeak = i;
    const size_t side = musicPeak % 2;
    const size_t start = musicPeak / 2 - effectsPeak;
    std::vector<int32_t> unlimited(effects.size());
    for (size_t i = 0; i < effects.size(); ++i)
        unlimited[i] = effects[i] + m[(start + i) * 2 + side];
    ASSERT_GT(peakOf(unlimited), 32767) << "the sum of the shipped sounds passes full scale";

    std::unique_ptr<cSoundSample> song = std::make_unique<cSoundSample>("Meadow/Sounds/game_music.ogg");
    std::unique_ptr<cSoundChannel> channel(m_sound.playMusic(song.get(), true, true));
    pull(start);
    std::vector<std::unique_ptr<cSoundSample>> samples;
    for (const std::string& id : loudest) {
        samples.push_back(std::make_unique<cSoundSample>("Meadow/Sounds/" + id + ".ogg"));
        m_sound.playOnce(samples.back().get());
    }
    const std::vector<int16_t> heard = pull(effects.size());
    std::vector<int32_t> out;
    for (size_t i = side; i < heard.size(); i += 2)
        out.push_back(heard[i]);
    int32_t fullScale = 0;
    for (int16_t s : heard)
        fullScale += s >= 32767 || s <= -32767;
    SCOPED_TRACE(::testing::PrintToString(loudest) + " on the music at " + std::to_string(start));
    EXPECT_EQ(fullScale, 0);
    EXPECT_GE(decibels(peakOf(out)), -1.0) << "the loudest moment peaks near full scale";
    EXPECT_LT(decibels(peakOf(out)), decibels(32767.0));
    const auto rmsDb = [](const std::vector<int32_t>& samples) {
        double sum = 0.0;
        for (int32_t s : samples)
            sum += double(s) * s;
        return decibels(std::sqrt(sum / double(samples.size())));
    };
    // A fixed gain that kept this moment below full scale would take off as much as the sum's
    // peak passes it, everywhere.
    EXPECT_GE(rmsDb(out), rmsDb(unlimited) - 3.0)
        << "the sum peaks at " << decibels(peakOf(unlimited)) << " dBFS; the limited mix keeps its loudness";
}

TEST_F(GameSoundsHeadroom, AnEffectAloneGoesOutAsItIs) {
    m_sound.setMusicVolume(0);
    std::set<std::string> checked;
    for (const SoundEntry& entry : readGameSounds()) {
        if (kLooped.count(entry.id) || !checked.insert(entry.path).second)
            continue;
        SCOPED_TRACE(entry.path);
        const cSoundBuffer decoded = decodeShipped(entry.path);
        cSoundSample sample(entry.path);
        m_sound.playOnce(&sample);
        EXPECT_EQ(pull(decoded.getFrameCount()), decoded.getFrames());
        pull(44100); // the next starts on silence
    }
}

TEST(GameSoundsData, EffectsAreMono) {
    std::set<std::string> checked;
    for (const SoundEntry& entry : readGameSounds()) {
        if (entry.id.find("music") != std::string::npos || !checked.insert(entry.path).second)
            continue;
        cFile file(kData + "/" + entry.path, GENERIC_READ, OPEN_EXISTING);
        cSoundBuffer buffer = cSoundDecoder::decode(file);
        const std::vector<int16_t>& s = buffer.getFrames();
        size_t differing = 0;
        for (size_t i = 0; i + 1 < s.size(); i += 2)
            differing += s[i] != s[i + 1];
        EXPECT_EQ(differing, 0u) << entry.id;
    }
}

TEST(GameSoundsData, TheSoundSystemStreamsTheMusicAndTheAmbienceAndHoldsEffectsAtTheirSize) {
    cFileSystem files(narrowToWide(kData), "pack");
    cSoundSystem sound;
    std::map<std::string, std::unique_ptr<cSoundSample>> samples;
    size_t effectBytes = 0;
    for (const SoundEntry& entry : readGameSounds()) {
        if (samples.count(entry.path))
            continue;
        SCOPED_TRACE(entry.path);
        samples[entry.path] = std::make_unique<cSoundSample>(entry.path);
        const bool streamed = sound.getMixer()->isStreamed(samples[entry.path]->getHandle());
        const bool longLoop = entry.id == "preloader_ambient" || entry.id.find("music") != std::string::npos;
        EXPECT_EQ(streamed, longLoop);
        if (!streamed) {
            cFile file(kData + "/" + entry.path, GENERIC_READ, OPEN_EXISTING);
            effectBytes += cSoundDecoder::decode(file).getFrameCount() * 2; // mono, one channel
        }
    }
    const size_t streamedBytes = sound.getMixer()->getSampleMemory() - effectBytes;
    EXPECT_LT(streamedBytes, size_t(2) << 20) << "the streamed files, compressed";

    // The menu's music across its loop point, as the output pulls it, against the whole decode.
    cSoundSample* music = samples.at("Meadow/Sounds/main_menu_music.ogg").get();
    std::unique_ptr<cSoundChannel> channel(sound.playMusic(music, true, true));
    const int volume = sound.getMixer()->getChannelVolume(channel->getHandle());
    cFile file(kData + "/Meadow/Sounds/main_menu_music.ogg", GENERIC_READ, OPEN_EXISTING);
    const std::vector<int16_t> whole = cSoundDecoder::decode(file).getFrames();
    Platform::cNullAudioOutput* output = Platform::cNullAudioOutput::current();
    size_t at = 0;
    const size_t end = whole.size() + 44100 * 2;
    while (at < end) {
        const std::vector<int16_t> heard = output->pull(1024);
        for (size_t i = 0; i < heard.size(); ++i, ++at)
            ASSERT_EQ(heard[i], int16_t(int32_t(whole[at % whole.size()]) * volume / 100)) << "frame " << at / 2;
    }
}

} // namespace
