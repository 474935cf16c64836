// The board model as a whole: made from the model description and the levels file, the level-end
// test and new pieces of the level's types.

#include "game/model/MeadowModel.h"

#include "engine/core/DocumentHold.h"
#include "engine/core/ExceptionLog.h"
#include "engine/core/FileSystem.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/String.h"
#include "game/model/MeadowObjectPool.h"
#include "game/model/ModelParts.h"
#include "game/model/RandomDraw.h"
#include "game/model/UnitsFeature.h"
#include "game/model/VehiclesFeature.h"

#include <exception>

using Engine::cStringA;

namespace {

// A levels file of the user folder (the editor's) shadows the shipped one: when the model refuses
// it, it is copied aside (keepBadCopy), logged by name with the reason and deleted, so that the
// shipped levels are read instead of locking the player out at every start or Play; without a
// copy it is held where it is and the shipped levels are read all the same. False when there is
// no such file or it cannot be put out of the way.
bool setUserLevelsAside(const char* name, const std::string& reason) {
    Engine::IFileSystem* files = Engine::getFileSystem();
    if (!files || !files->isUserFile(name))
        return false;
    const std::string shown = Engine::userFilePath(*files, name);
    std::string badName;
    const Engine::eBadCopy copy = Engine::keepBadCopy(*files, name, &badName);
    if (copy == Engine::eBadCopy::NOT_WRITTEN)
        files->holdUserFile(name);
    else if (!files->deleteFile(name))
        return false;
    if (files->isUserFile(name))
        return false;
    if (Engine::cResourceManager* manager = Engine::getResourceManager())
        manager->forgetResource(Engine::lowerCaseNarrow(name));
    Engine::logError("The levels file \"" + shown + "\" is refused and " +
                     (copy == Engine::eBadCopy::KEPT ? "set aside as \"" + Engine::userFilePath(*files, badName) + "\""
                      : copy == Engine::eBadCopy::EMPTY
                          ? "deleted"
                          : "stays as it is, not written over (no copy of it can be kept)") +
                     "; the shipped levels are played: " + reason);
    return true;
}

} // namespace

cMeadowModel::cMeadowModel() {
    {
        const Engine::cDocumentHold model(MODEL_FILE);
        loadModelSettings(model.get());
    }
    std::exception_ptr refused;
    try {
        const Engine::cDocumentHold levels(LEVELS_FILE);
        loadAllLevels(levels.get());
    } catch (...) {
        refused = std::current_exception();
    }
    if (refused) {
        if (!setUserLevelsAside(LEVELS_FILE, Engine::describeException(refused)))
            std::rethrow_exception(refused);
        const Engine::cDocumentHold levels(LEVELS_FILE);
        loadAllLevels(levels.get());
    }
    m_readsLevelsFile = true;
    m_levelsFile = LEVELS_FILE;
    RandomDraw::seedWithTime();
}

cMeadowModel::cMeadowModel(Engine::IXmlNode* modelRoot, Engine::IXmlNode* levelsRoot) {
    loadModelSettings(modelRoot);
    loadAllLevels(levelsRoot);
    RandomDraw::seedWithTime();
}

void cMeadowModel::loadLevel(int32_t level, Engine::IDataStream* stream) {
    // A refused save is the level flow's to set aside; a level number outside the list is the
    // caller's fault, not the file's.
    if (!m_readsLevelsFile || stream || level < 0 || level >= getLevelCount()) {
        setUpLevel(level, stream);
        return;
    }
    std::exception_ptr failure;
    try {
        setUpLevel(level, nullptr);
        return;
    } catch (...) {
        failure = std::current_exception();
    }
    // What the levels file holds is only proven when a level is set up: a level of the editor's
    // file that cannot be would end the game at every Play.
    if (!setUserLevelsAside(LEVELS_FILE, "level " + std::to_string(level) +
                                             " cannot be set up: " + Engine::describeException(failure)))
        std::rethrow_exception(failure);
    clearLevel();
    {
        const Engine::cDocumentHold levels(LEVELS_FILE);
        loadAllLevels(levels.get());
    }
    // The editor's file may have held more levels than the shipped one: a player past the shipped
    // levels goes on at the last one, as a profile naming a level past it does at the next start.
    const int32_t last = getLevelCount() - 1;
    if (last >= 0 && getNextAvailableLevel() > last) {
        Engine::logError("The next level " + std::to_string(getNextAvailableLevel()) +
                         " is past the last shipped level; " + std::to_string(last) + " is next");
        playLastLevelKeepingProgress(LEVELS_FILE);
    }
    if (last >= 0 && level > last) {
        Engine::logError("Level " + std::to_string(level) + " is past the last shipped level; level " +
                         std::to_string(last) + " is played");
        level = last;
    }
    setUpLevel(level, nullptr);
}

cMeadowModel::~cMeadowModel() {
    // The board goes first, then the records drop their features (their own destructor).
    destroyBoard();
}

bool cMeadowModel::isGameFinished() {
    if (m_finished) {
        m_finished = false;
        return true;
    }
    if (m_vehicles->hasVehicles())
        return false;
    for (auto it = m_complexCells.begin(); it != m_complexCells.end();) {
        cCellModel* cell = *it;
        if (!cell)
            throw cStringA("cMeadowModel::isGameFinished(): cell is 0");
        if (cell->isComplex())
            ++it;
        else
            it = m_complexCells.erase(it);
    }
    return m_complexCells.empty() && m_goldPrizesLeft == 0;
}

cMeadowObjectModel* cMeadowModel::createObjectAt(int32_t row, int32_t column) {
    if (!m_pool)
        throw cStringA("cMeadowModel::createObjectAt(): there is no board");
    if (std::optional<int32_t> type = RandomDraw::pinnedNewPiece(column))
        return placeNewPiece(row, column, *type);
    return placeNewPiece(row, column, getRandomLevelType());
}

cModelGrid* gridOf(cMeadowModel* model) {
    return model;
}

cModelRecords* recordsOf(cMeadowModel* model) {
    return model;
}
