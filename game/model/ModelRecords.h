#pragma once

// What the board model keeps beside the board: what the model description says (settings,
// piece types, transformation rules, resources and bonuses), the records of every level, the
// level's type lists, and the player's progress with the units, the vehicles and the level
// achievements. The board model (cMeadowModel) is one; the map and the screens' parts that read
// or pay into these records ask this part.

#include "game/model/GameResource.h"
#include "game/model/LevelInfo.h"
#include "game/model/SignalMember.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class IXmlNode;
class cProfileManager;
} // namespace Engine

class cLevelAchievements;
class cMeadowObjectModel;
class cUnitsFeature;
class cVehiclesFeature;

class cModelRecords {
public:
    static constexpr int32_t CATEGORY_COUNT = 12;

    // No description read, no level; the units, the vehicles and the achievements made empty.
    cModelRecords();
    virtual ~cModelRecords();
    cModelRecords(const cModelRecords&) = delete;
    cModelRecords& operator=(const cModelRecords&) = delete;

    // ---- Property pairs ----
    virtual int32_t& getCurrentLevel() { return m_currentLevel; }
    virtual void setCurrentLevel(const int32_t& value) { m_currentLevel = value; }
    virtual int32_t& getCurrentGroup() { return m_currentGroup; }
    virtual void setCurrentGroup(const int32_t& value) { m_currentGroup = value; }
    virtual bool& isEditorMode() { return m_editorMode; }
    virtual void setEditorMode(const bool& value) { m_editorMode = value; }
    virtual bool& getFlag5() { return m_flag5; }
    virtual void setFlag5(const bool& value) { m_flag5 = value; }
    virtual bool& isRandomLevel() { return m_randomLevel; }
    virtual void setRandomLevel(const bool& value) { m_randomLevel = value; }
    virtual bool& isFinished() { return m_finished; }
    virtual void setFinished(const bool& value) { m_finished = value; }
    virtual int32_t& getGoldPrizesTotal() { return m_goldPrizesTotal; }
    virtual void setGoldPrizesTotal(const int32_t& value) { m_goldPrizesTotal = value; }
    virtual int32_t& getGoldPrizesLeft() { return m_goldPrizesLeft; }
    virtual void setGoldPrizesLeft(const int32_t& value) { m_goldPrizesLeft = value; }
    virtual int32_t& getAnimalsCare() { return m_animalsCare; }
    virtual void setAnimalsCare(const int32_t& value) { m_animalsCare = value; }

    // ---- Levels and counters ----
    // Bookkeeping when a level is won: achievements and the next level.
    void completeLevel();
    void incMatchedObjects() { ++m_matchedObjects; }
    int32_t getConstantOne() const { return 1; }
    int32_t getMatchedObjects() const { return m_matchedObjects; }
    void setMatchedObjects(int32_t value) { m_matchedObjects = value; }
    int32_t getNextAvailableLevel() const { return m_nextAvailableLevel; }
    void setNextAvailableLevel(int32_t value) { m_nextAvailableLevel = value; }
    // The player's next level lies past the levels in play (levelsFile holds fewer): the last one
    // is played, and the profile keeps the recorded level until a level is won past it.
    void playLastLevelKeepingProgress(const std::string& levelsFile);
    int32_t getRecordedNextLevel() const { return std::max(m_recordedNextLevel, m_nextAvailableLevel); }
    // The random flag that goes with the recorded next level.
    bool isRecordedRandom() const {
        return m_recordedNextLevel > m_nextAvailableLevel ? m_recordedRandom : m_randomLevel;
    }
    // The levels file in play as the log names it: its path when it lies in the user folder.
    std::string describeLevelsFile() const;
    int32_t getLevelCount() const { return int32_t(m_levels.size()); }
    std::vector<cLevelInfo>& getLevels() { return m_levels; }
    // The record of the current level; none when no level is current.
    cLevelInfo* getCurrentLevelInfo();
    int32_t getNextLevelNumber();
    void decNextAvailableLevel();
    void setLevelBonusesAmount(int32_t amount);
    bool getLevelVehicleAttr();
    bool isNoMoveReported() const { return m_noMoveReported; }
    void setNoMoveReported(bool value) { m_noMoveReported = value; }

    cUnitsFeature* getUnitsFeature() const { return m_units.get(); }
    cVehiclesFeature* getVehiclesFeature() const { return m_vehicles.get(); }
    float getVehicleMoneyParam() const { return m_vehicleMoneyParam; }
    cLevelAchievements* getLevelAchievements() const { return m_achievements.get(); }

    // ---- Model description (GameModel.xml) and the levels file's records ----
    void loadModelSettings(Engine::IXmlNode* root);
    void loadModelResources(Engine::IXmlNode* root);
    void loadModelObjectTypes(Engine::IXmlNode* root);
    // Reads every level record of the levels file's root element.
    void loadAllLevels(Engine::IXmlNode* root);

    // ---- Type lists and random draws ----
    int32_t getRandomAllowedType() const;
    int32_t getRandomLevelType() const;
    bool isLevelType(int32_t type) const;
    bool isLevelTypeListFull() const { return int32_t(m_levelTypes.size()) >= m_maxObjectsOnLevel; }
    // Adds a level type and marks its colour group taken.
    void takeLevelType(std::vector<bool>& groupFlags, int32_t type) {
        m_levelTypes.push_back(type);
        setColourGroupFlag(groupFlags, type);
    }
    int32_t getTypeCategory(int32_t type) const;
    // The type's colour group; -1 for a type "GameObjects" does not list.
    int32_t getColourGroup(int32_t type) const;
    // Sets the flag of the type's colour group when that group is among the flags.
    void setColourGroupFlag(std::vector<bool>& flags, int32_t type) const;
    bool isColourGroupFlagSet(const std::vector<bool>& flags, int32_t type) const;
    int32_t getOrdinaryTypeCount() const { return int32_t(getTypesOfCategory(1).size()); }
    const std::vector<int32_t>& getTypesOfCategory(int32_t category) const;
    std::vector<int32_t>& getAllowedTypes() { return m_allowedTypes; }
    std::vector<int32_t>& getLevelTypes() { return m_levelTypes; }
    std::vector<int32_t>& getUnlockedTypes() { return m_unlockedTypes; }
    std::vector<int32_t>& getLevelBonusTypes() { return m_levelBonusTypes; }
    std::vector<int32_t>& getLevelObjectTypes() { return m_levelObjectTypes; }
    // (money, bonus_points) of the rule for type and amount; none when no such rule exists.
    const std::pair<int32_t, int32_t>* findTransformationRule(int32_t type, int32_t amount) const;
    static std::string makeRuleKey(int32_t type, int32_t amount);

    // ---- The level's types, as its start chooses them ----
    void addLevelBonusType(int32_t type);
    void addLevelObjectType(int32_t type);
    void defineLevelTypesFromChoices(std::vector<bool>& groupFlags);
    void addRandomLevelBonus(std::vector<bool>& groupFlags);
    void addUnitTypesToAllowed();
    void takeUnlockedTypes(std::vector<bool>& groupFlags);
    bool pruneUnlockedTypes();

    // ---- Resources and bonuses ----
    // Raised with the resource's type whenever its points change: the money texts of the board
    // and the map follow it.
    cSignalMember<void(int32_t)> m_resourceChangedSignal;
    std::vector<cGameResource*>& getResources() { return m_resources; }
    std::vector<cGameResource*>& getBonuses() { return m_bonuses; }
    void addResourcePoints(int32_t type, int32_t amount);
    int32_t getResourcePoints(int32_t type) const;
    void resetResourcePoints();
    void addBonus(int32_t type);
    void addBonusPoints(int32_t type, int32_t points);
    void addBonusPointsForObject(cMeadowObjectModel* piece);
    // Spends a charged bonus: points − price, uses + 1.
    bool useBonus(int32_t type);
    bool payForBonus(int32_t type) { return useBonus(type); }
    cGameResource* getBonus(int32_t type) const;
    bool isBonusType(int32_t type) const;
    int32_t getBonusTypeForObjectType(int32_t objectType) const;
    bool isBonusObjectType(int32_t objectType) const { return getBonusTypeForObjectType(objectType) != -1; }
    int32_t getObjectTypeForResource(int32_t type) const;
    // The bonuses the level offers, one per category.
    std::vector<cGameResource*> getAvailableBonuses() const;
    // The bonus a delivered vehicle brings, fully charged; none when there is no candidate.
    cGameResource* chooseVehicleBonus();

    // ---- Profile progress ----
    // Writes nothing until loadProgressFromProfile has finished: records that never read the
    // player's progress would write theirs, all zeros, over it.
    void saveProgressToProfile(bool hasBinarySave);
    // The screens' form; the property tables are always the current profile's.
    void saveProgressToProfile(Engine::cProfileManager*, bool hasBinarySave) { saveProgressToProfile(hasBinarySave); }
    void loadProgressFromProfile();
    bool hasReadProgress() const { return m_progressRead; }
    // The profile's "Int" value of key, or fallback when there is none. A value outside
    // [low, high] (a profile edited by hand or written by another version) becomes the nearest
    // bound, and the log says so; the player's file as it was is kept before it is written over
    // (cProfileManager::keepPropsFileAsRead).
    static int32_t readProfileInt(const std::string& key, int32_t fallback, int32_t low, int32_t high);
    // Room for counters read from the profile to go on counting without overflow.
    static constexpr int32_t PROFILE_COUNTER_MAX = 0x3FFFFFFF;

    // ---- Settings of the model description (public values) ----
    int32_t m_maxObjectsOnLevel = 0;
    int32_t m_maxBonusesOnLevel = 0;
    int32_t m_maxVehicleSlots = 0;
    float m_movesMultiplier = 0.0f;
    int32_t m_maxHelpMoves = 10;
    int32_t m_colorGroupsAmount = 0;
    float m_updateTime = 0.5f; // when the description leaves it out
    float m_fallObjSoundDelay = 0.0f;
    float m_comboSoundDelay = 0.0f;
    float m_seriaBufferTime = 0.0f;
    int32_t m_superCombo = 0;
    int32_t m_ultraCombo = 0;
    float m_vehicleMoneyParam = 0.0f;
    int32_t m_animalsCareClicks = 0;
    int32_t m_blastedBonusPrice = 0;
    int32_t m_randomLevelsStartNumber = 0;

protected:
    int32_t m_currentLevel = -1;
    std::map<int32_t, int32_t> m_typeCategories;
    std::vector<std::vector<int32_t>> m_typesByCategory;
    std::vector<cGameResource*> m_resources;
    std::vector<cGameResource*> m_bonuses;
    std::vector<std::unique_ptr<cGameResource>> m_resourceRecords; // owns every record read
    // (money, bonus_points) by (type, amount): every matched figure looks its rule up.
    std::map<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>> m_transformationRules;
    int32_t m_nextAvailableLevel = 0;
    // The profile's next level while it lies past the levels in play, else -1; with the random
    // flag it was read with.
    int32_t m_recordedNextLevel = -1;
    bool m_recordedRandom = false;
    // Where the levels come from, for the log.
    std::string m_levelsFile;
    bool m_editorMode = false;
    std::vector<cLevelInfo> m_levels;
    std::vector<int32_t> m_allowedTypes;
    std::vector<int32_t> m_levelTypes;
    int32_t m_currentGroup = 0;
    std::vector<int32_t> m_unlockedTypes;
    bool m_flag5 = true;
    std::vector<int32_t> m_levelBonusTypes;
    std::vector<int32_t> m_levelObjectTypes;
    std::unique_ptr<cLevelAchievements> m_achievements;
    std::map<int32_t, int32_t> m_colourGroups;
    bool m_randomLevel = false;
    bool m_finished = false;
    std::unique_ptr<cUnitsFeature> m_units;
    int32_t m_animalsCare = 0;
    std::unique_ptr<cVehiclesFeature> m_vehicles;
    int32_t m_goldPrizesTotal = 0;
    int32_t m_goldPrizesLeft = 0;
    int32_t m_matchedObjects = 0;
    bool m_noMoveReported = false;
    bool m_progressRead = false;
};
