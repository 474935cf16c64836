// The records beside the board: the level records and counters, and the player's progress in
// the current profile's property tables.

#include "game/model/ModelRecords.h"

#include "engine/core/ExceptionLog.h"
#include "engine/core/FileSystem.h"
#include "engine/core/ProfileManager.h"
#include "engine/core/String.h"
#include "game/model/GameServices.h"
#include "game/model/LevelAchievements.h"
#include "game/model/MatchStatisticsLink.h"
#include "game/model/RandomDraw.h"
#include "game/model/Signal.h"
#include "game/model/UnitsFeature.h"
#include "game/model/VehiclesFeature.h"

#include <algorithm>
#include <climits>

using Engine::cStringA;

namespace {

// Written under "Version" on every save.
const char* const kVersion = "v1.10";

// An absent key reads as false.
bool readBoolProperty(const std::string& key) {
    auto it = Engine::gBoolProps.find(key);
    return it != Engine::gBoolProps.end() && it->second;
}

} // namespace

// Both features are given this object; the achievements get nothing.
cModelRecords::cModelRecords() {
    m_units = std::make_unique<cUnitsFeature>(this);
    m_vehicles = std::make_unique<cVehiclesFeature>(this);
    m_achievements = std::make_unique<cLevelAchievements>();
}

cModelRecords::~cModelRecords() {
    // Features refer back to the records; drop them while they are still whole.
    m_vehicles.reset();
    m_units.reset();
    m_levels.clear();
}

// m_currentLevel starts at −1, so this answers null until a level is set. The pointer lives inside
// m_levels and is lost if that vector grows.
cLevelInfo* cModelRecords::getCurrentLevelInfo() {
    if (m_currentLevel < 0 || m_currentLevel >= int32_t(m_levels.size()))
        return nullptr;
    return &m_levels[size_t(m_currentLevel)];
}

// With no levels, or a next level that fits, nothing changes. Example: 10 levels and next level
// 14. The recorded level becomes 14 with the current random flag, the log names the file, and
// level 9 is played. A recorded level already higher is kept.
void cModelRecords::playLastLevelKeepingProgress(const std::string& levelsFile) {
    const int32_t last = getLevelCount() - 1;
    if (last < 0 || m_nextAvailableLevel <= last)
        return;
    if (m_recordedNextLevel < m_nextAvailableLevel) {
        m_recordedNextLevel = m_nextAvailableLevel;
        m_recordedRandom = m_randomLevel;
    }
    std::string shown = levelsFile;
    if (Engine::IFileSystem* files = Engine::getFileSystem())
        if (files->isUserFile(levelsFile))
            shown = Engine::userFilePath(*files, levelsFile);
    Engine::logError("The player's next level " + std::to_string(m_nextAvailableLevel) + " lies past the " +
                     std::to_string(getLevelCount()) + " levels of \"" + shown + "\": level " + std::to_string(last) +
                     " is played and the recorded progress stays");
    m_nextAvailableLevel = last;
}

std::string cModelRecords::describeLevelsFile() const {
    if (Engine::IFileSystem* files = Engine::getFileSystem())
        if (files->isUserFile(m_levelsFile))
            return Engine::userFilePath(*files, m_levelsFile);
    return m_levelsFile;
}

void cModelRecords::completeLevel() {
    // Achievements are updated even when the recorded level is ahead.
    m_achievements->setValue(1, m_vehicles->getProcessedMoney());
    m_achievements->updateSummary();
    // The recorded level is still ahead: winning the last level in play neither ends the levels
    // nor lowers it.
    if (m_recordedNextLevel > m_nextAvailableLevel)
        return;
    m_recordedNextLevel = -1;
    // Example: 10 levels, next level 9. next = 10 equals the count, so random levels start and the
    // next level wraps to 0.
    int32_t next = m_nextAvailableLevel + 1;
    if (next == getLevelCount())
        m_randomLevel = true;
    m_nextAvailableLevel = next < getLevelCount() ? next : 0;
}

int32_t cModelRecords::getNextLevelNumber() {
    if (!m_randomLevel)
        return m_nextAvailableLevel;
    // A negative start counts as 0. Example: 20 levels, start 15 → span 5 → 15 +
    // RandomDraw::index(5).
    const int32_t first = std::max(m_randomLevelsStartNumber, 0);
    const int32_t span = getLevelCount() - first;
    // A start past the last level leaves nothing to draw from: the last level is played.
    if (span <= 0)
        return std::max(getLevelCount() - 1, 0);
    return first + RandomDraw::index(span);
}

void cModelRecords::decNextAvailableLevel() {
    // Going below 0 sets the level count, one past the last index.
    --m_nextAvailableLevel;
    if (m_nextAvailableLevel < 0)
        m_nextAvailableLevel = getLevelCount();
}

void cModelRecords::setLevelBonusesAmount(int32_t amount) {
    cLevelInfo* record = getCurrentLevelInfo();
    if (!record)
        throw cStringA("cMeadowModel::setLevelBonusesAmount(): there is no current level");
    record->bonusesAmount = amount;
}

bool cModelRecords::getLevelVehicleAttr() {
    cLevelInfo* record = getCurrentLevelInfo();
    return record && record->vehicleAttr;
}

// A missing key answers fallback unclamped. Example: stored 5 with range [0, 3] → 3 is answered
// and the message is kept or logged.
int32_t cModelRecords::readProfileInt(const std::string& key, int32_t fallback, int32_t low, int32_t high) {
    auto it = Engine::gIntProps.find(key);
    if (it == Engine::gIntProps.end())
        return fallback;
    const int32_t value = std::clamp(it->second, low, high);
    if (value == it->second)
        return value;
    const std::string what = "Profile value \"" + key + "\" = " + std::to_string(it->second) + " is out of range [" +
                             std::to_string(low) + ", " + std::to_string(high) + "]; " + std::to_string(value) +
                             " is used.";
    // The player plays on with the clamped value; the file keeps the one it held until a copy is kept.
    if (Engine::cProfileManager* profiles = Engine::getProfileManager())
        profiles->keepPropsFileAsRead(what);
    else
        Engine::logError(what);
    return value;
}

void cModelRecords::saveProgressToProfile(bool hasBinarySave) {
    if (!m_progressRead)
        return;
    Engine::gStringProps["Version"] = kVersion;
    // Progress past the levels in play is never written back lower.
    const bool ahead = m_recordedNextLevel > m_nextAvailableLevel;
    Engine::gIntProps["NextAvailableLevel"] = ahead ? m_recordedNextLevel : m_nextAvailableLevel;
    Engine::gIntProps["CurrentGroup"] = m_currentGroup;
    Engine::gIntProps["HasBinarySave"] = hasBinarySave ? 1 : 0;
    Engine::gBoolProps["IsRandomLevel"] = ahead ? m_recordedRandom : m_randomLevel;
    // BestCombo is written only when the statistics service exists.
    if (IMatchStatistics* statistics = GameServices::getMatchStatistics())
        Engine::gIntProps["BestCombo"] = statistics->getBestCombo();
    Engine::gIntProps["AnimalsCare"] = m_animalsCare;
    Engine::gIntProps["MatchedObjects"] = m_matchedObjects;
    for (const cGameResource* resource : m_resources)
        Engine::gIntProps[resource->id] = resource->points;
    m_units->saveProgress();
}

void cModelRecords::loadProgressFromProfile() {
    // The editor starts at level 0 and skips the player's level, random flag, resources and unit
    // progress; the counters are still read.
    if (m_editorMode) {
        m_nextAvailableLevel = 0;
        m_currentGroup = 0;
    } else {
        // The next one must still fit; a level past those in play is the levels file's doing.
        m_recordedNextLevel = -1;
        // The bound INT32_MAX − 1 leaves room for the + 1 in completeLevel.
        m_nextAvailableLevel = readProfileInt("NextAvailableLevel", 0, 0, INT32_MAX - 1);
        // 0 is a profile from before groups were counted: the first group.
        m_currentGroup = readProfileInt("CurrentGroup", 0, 0, PROFILE_COUNTER_MAX);
        m_randomLevel = readBoolProperty("IsRandomLevel");
        playLastLevelKeepingProgress(m_levelsFile);
    }
    if (IMatchStatistics* statistics = GameServices::getMatchStatistics())
        statistics->setBestCombo(readProfileInt("BestCombo", 0, 0, PROFILE_COUNTER_MAX));
    m_animalsCare = readProfileInt("AnimalsCare", 0, 0, PROFILE_COUNTER_MAX);
    m_matchedObjects = readProfileInt("MatchedObjects", 0, 0, PROFILE_COUNTER_MAX);
    // A group of 0, from the editor or the profile, becomes group 1.
    if (m_currentGroup == 0)
        m_currentGroup = 1;
    if (!m_editorMode) {
        for (cGameResource* resource : m_resources) {
            resource->points = readProfileInt(resource->id, 0, 0, PROFILE_COUNTER_MAX);
            // Signalled per resource, so the money texts show the loaded points.
            m_resourceChangedSignal(resource->type);
        }
        m_units->loadProgress();
    }
    m_units->addUnitBonuses();
    addUnitTypesToAllowed();
    // Set last, so saves start only after the whole load.
    m_progressRead = true;
}
