/*
 * Implements the game's sound table as a hidden, disabled widget. It reads
 * "Meadow/Sounds/GameSounds.xml" into a map from id to path, and loads each sample from the
 * resource manager the first time it is played. play, playLoop and playMusic go through find,
 * which throws on an unknown id. playSingle gives a sound a random cool-down, which onUpdate
 * counts down through a list of pointers into the records.
 */
#include "game/shell/GameSounds.h"

#include "engine/core/FrameTimer.h"
#include "engine/core/Resource.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/String.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/LayoutFile.h"
#include "engine/media/SoundSample.h"
#include "engine/media/SoundSystem.h"
#include "game/shell/RandomFloat.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace Engine;

cGameSounds::cGameSounds() : cWidget(nullptr) {
    loadLayoutFile(*this, "Meadow/Sounds/GameSounds.xml");
    m_soundSystem = getSoundSystem();
    hide();
    disable();
    enableAbsolute();
}

cGameSounds::~cGameSounds() {
    clearSounds();
}

void cGameSounds::clearSounds() {
    // The cooling list points into the records, so it is emptied before the records are deleted.
    m_cooling.clear();
    m_loaded = 0;
    for (auto& entry : m_sounds) {
        // Only samples that were actually loaded hold a reference to release; a sound never played
        // has none.
        if (entry.second->sample)
            entry.second->sample->decRef();
        delete entry.second;
    }
    m_sounds.clear();
}

void cGameSounds::loadXML(const IXmlNode* root) {
    clearSounds();
    IXmlNode* sounds = nullptr;
    if (!root || !root->findNode("Sounds", sounds))
        return;
    // Only the table is read here: a sound is loaded when it is first played, so that the start
    // never waits for sounds the menu does not play. A missing file is named now all the same.
    std::vector<std::string> paths;
    for (int i = 0; i < sounds->getChildCount(); ++i) {
        IXmlNode* node = nullptr;
        if (!sounds->getNodeAt(i, node))
            continue;
        std::string id = wideToNarrow(node->getAttribute(L"id"));
        // A duplicate throws after the earlier records are already in the table; they stay there
        // until the next clearSounds.
        if (m_sounds.count(id))
            throw std::string("cGameSounds::loadXML(): duplicated sound id: ") + id;
        auto* sound = new tSound;
        sound->path = wideToNarrow(node->getAttribute(L"path"));
        m_sounds[id] = sound;
        // An id with no path stays in the table but is never loaded, so its sample remains null.
        if (!sound->path.empty())
            paths.push_back(sound->path);
    }
    // All the listed paths are checked in one call, before any sound is loaded.
    if (cSoundSystem* system = getSoundSystem())
        system->checkSampleFiles(paths);
}

cSoundSample* cGameSounds::sampleOf(tSound& sound) {
    if (!sound.sample && !sound.path.empty()) {
        sound.sample = static_cast<cSoundSample*>(getResourceManager()->getResource(sound.path, RESOURCE_SOUND));
        // m_loaded counts each load and is reset to 0 by clearSounds.
        ++m_loaded;
    }
    return sound.sample;
}

cSoundSample* cGameSounds::find(const std::string& id) {
    auto it = m_sounds.find(id);
    if (it == m_sounds.end())
        throw std::string("Unknown sound id: ") + id;
    return sampleOf(*it->second);
}

void cGameSounds::play(const std::string& id) {
    cSoundSample* sample = find(id);
    // Without a sound system, the sample is still loaded on first use but nothing plays.
    if (m_soundSystem)
        m_soundSystem->playOnce(sample);
}

cSoundChannel* cGameSounds::playLoop(const std::string& id) {
    cSoundSample* sample = find(id);
    return m_soundSystem ? m_soundSystem->play(sample, true, true) : nullptr;
}

cSoundChannel* cGameSounds::playMusic(const std::string& id) {
    cSoundSample* sample = find(id);
    return m_soundSystem ? m_soundSystem->playMusic(sample, true, true) : nullptr;
}

void cGameSounds::playSingle(const std::string& id, float minimum, float spread) {
    auto it = m_sounds.find(id);
    if (it == m_sounds.end())
        throw std::string("cGameSounds::playSingle(): unknown sound id: ") + id;
    tSound* sound = it->second;
    // While a sound is cooling down, further calls are dropped silently. With minimum 0.5 and
    // spread 0.3, the next play can come 0.5 s plus randomFloat(0, 0.3) s later.
    if (sound->coolDown > 0)
        return;
    if (m_soundSystem)
        m_soundSystem->playOnce(sampleOf(*sound));
    // The cool-down starts even when no sound system is present.
    sound->coolDown = minimum + randomFloat(0, spread);
    // A cool-down of 0 leaves the record listed until the next update: list it once.
    if (std::find(m_cooling.begin(), m_cooling.end(), &sound->coolDown) == m_cooling.end())
        m_cooling.push_back(&sound->coolDown);
}

float cGameSounds::getCoolDown(const std::string& id) const {
    auto it = m_sounds.find(id);
    // An unknown id reads as no cool-down instead of throwing, unlike the playing calls.
    return it == m_sounds.end() ? 0.0f : it->second->coolDown;
}

void cGameSounds::onUpdate() {
    cWidget::onUpdate();
    if (m_cooling.empty())
        return;
    const float dt = frameDelta();
    for (auto it = m_cooling.begin(); it != m_cooling.end();) {
        **it -= dt;
        if (**it <= 0) {
            **it = 0;
            it = m_cooling.erase(it);
        } else {
            ++it;
        }
    }
}
