#pragma once

// The match-3 board without drawing: its board (cModelGrid: cells, pieces, selection, triggers,
// signals to the level screen) and its records (cModelRecords: the model description, the level
// records, the type lists and the player's progress), with the rules that play on both: matches
// and the move search, what figures pay, falls, refill, the start board and its rearrangement,
// prize cells and their pass-down, setting a level up, the levels file and the level save. The
// development screen owns one while it is open; there is no global instance.

#include "game/model/MatchGrid.h"
#include "game/model/MeadowFigure.h"
#include "game/model/ModelGrid.h"
#include "game/model/ModelRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class IDataStream;
class IXmlNode;
} // namespace Engine

class cMeadowModel : public cModelGrid, public cModelRecords {
public:
    static constexpr const char* MODEL_FILE = "Meadow/Model/GameModel.xml";
    // The editor writes the levels file back where the game reads it.
    static constexpr const char* LEVELS_FILE = "Meadow/Model/GameLevels.xml";

    // Reads "Meadow/Model/GameModel.xml" and "Meadow/Model/GameLevels.xml" through the
    // resource manager.
    cMeadowModel();
    // Reads the given root elements of the two files instead.
    cMeadowModel(Engine::IXmlNode* modelRoot, Engine::IXmlNode* levelsRoot);
    ~cMeadowModel() override;

    // True when the level is over (finished raised, or nothing left to clear or deliver).
    bool isGameFinished();
    // A piece of a random level type at (row, column).
    cMeadowObjectModel* createObjectAt(int32_t row, int32_t column);

    // ---- Matches and the move search ----
    // True when the board holds a run of three; leaves every piece's pair counts set.
    bool hasMatches();
    // A swap that makes a run: the next one in scan order each call (the hint). The
    // positions are written only when a move was found on a board at rest.
    bool findPossibleMove(Engine::cVector2& first, Engine::cVector2& second);
    // The runs counted by the last hasMatches: row figures, then column figures.
    tFigureList collectFigures();
    // Start board: every piece of every run gets another random level type.
    void destroyFigures();

    // ---- What figures pay ----
    int32_t applyTransformationRules(cMeadowFigure& figure);
    void payFigures(tFigureList& figures);

    // ---- Falling, refill, start board and rearrangement ----
    void checkAfterMove();
    void dropObjects();
    bool isSourceCell(int32_t row, int32_t column, bool occupied) const;
    bool isColumnSettled(int32_t column) const;
    // The same over the cells as read at the start of a fall pass.
    bool isSourceCell(const cFallGrid& grid, int32_t row, int32_t column, bool occupied) const;
    bool isColumnSettled(const cFallGrid& grid, int32_t column) const;
    void generateStartBoard();
    void fillEmptyCells(bool keepCategory10);
    void fillEmptyCellsDiagonal(bool keepCategory10);
    bool rearrangeBoard();
    bool rearrangeFreePieces();
    bool advanceVariant();
    int32_t getNextEmptyType(int32_t type) const;
    bool mixObjects();

    // ---- Prize cells and pass-down ----
    void convertPrizeCells();
    void testPassDownObjects();
    void passDownObjects() { testPassDownObjects(); }

    // ---- Level set-up and the levels file ----
    // Sets level `level` up on the board, from its record or, with a stream, from a level save.
    // In a model that read the files, a level of the user folder's levels file that cannot be set
    // up sets that file aside (as when it is refused on reading) and the shipped level of that
    // number is set up instead; a number past the shipped levels (and the next level) becomes the
    // last shipped one, logged.
    void loadLevel(int32_t level, Engine::IDataStream* stream = nullptr);
    void defineLevelObjects(bool fromSave);
    void collectSavedLevelTypes(std::vector<bool>& groupFlags, int32_t& count);
    void parseCells(int32_t row, const std::string& text);
    void parseObjects(int32_t row, const std::string& text);
    void convertIndeciesToTypes();
    // Folds the live board back into the level's record (level editor).
    void updateLevelInfo(int32_t level);
    // The levels file as the editor writes it.
    std::wstring buildLevelsXml();
    void writeLevelsXml();
    void clearLevel();

    // ---- Level save ----
    void save(Engine::IDataStream& stream);
    // Reads a level save; nothing changes unless the whole save is sound.
    void load(Engine::IDataStream& stream);

private:
    void setUpLevel(int32_t level, Engine::IDataStream* stream);

    cMatchGrid m_matchGrid;
    // Read the levels file through the resource manager: a user file's level that cannot be set
    // up may set it aside. A model made from given roots never touches the files.
    bool m_readsLevelsFile = false;
};
