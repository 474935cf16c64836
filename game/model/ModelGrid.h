#pragma once

// The board as the board model holds it: the grids of cells and pieces, the piece pool, the
// selection, the triggers and the cells still to clear, and the signals through which the level
// screen hears what happens on the board. The board model (cMeadowModel) is one, and adds the
// rules of play; the board screen's parts that only read and change the board ask this part.

#include "engine/core/Vector2.h"
#include "game/model/CellModel.h"
#include "game/model/FallGrid.h"
#include "game/model/MeadowObjectModel.h"
#include "game/model/SignalMember.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class cMeadowObjectPool;

class cModelGrid {
public:
    static constexpr int32_t TRIGGER_COUNT = 256;
    // Largest board side a level save or the editor may make; the levels file reader allows the same.
    // The board screen keys its cells by row and column in one number, 256 columns to a row.
    static constexpr int32_t MAX_BOARD_SIDE = 256;

    // No board, every trigger number free.
    cModelGrid();
    virtual ~cModelGrid();
    cModelGrid(const cModelGrid&) = delete;
    cModelGrid& operator=(const cModelGrid&) = delete;

    virtual bool& isBoardChanged() { return m_boardChanged; }
    virtual void setBoardChanged(const bool& value) { m_boardChanged = value; }

    // ---- Grids and pieces ----
    // Drops the board and makes an empty one: both grids sized rows × columns without cells
    // or pieces, and a new piece pool with a batch of rows × columns.
    void createBoard(int32_t rows, int32_t columns);
    // Deletes the pool with its pieces and every cell, empties the grids and the selection.
    void destroyBoard();
    // A new cell of every field 0 unpacked from a level code; throws when one is there.
    cCellModel* createCell(int32_t row, int32_t column, uint32_t code);
    int32_t getRows() const { return m_rows; }
    int32_t getColumns() const { return m_columns; }
    // (columns, rows)
    Engine::cVector2 getBoardSize() const { return Engine::cVector2(float(m_columns), float(m_rows)); }
    cMeadowObjectPool* getObjectPool() const { return m_pool.get(); }

    cCellModel* getCell(int32_t row, int32_t column) const;
    cMeadowObjectModel* getObject(int32_t row, int32_t column) const {
        if (uint32_t(row) >= m_objects.size() || uint32_t(column) >= m_objects[size_t(row)].size())
            return nullptr;
        return m_objects[size_t(row)][size_t(column)];
    }
    void setObject(int32_t row, int32_t column, cMeadowObjectModel* piece);
    // Both removals also take the piece out of the selection and the previous selection.
    void removeObjectFromGrid(cMeadowObjectModel* piece);
    void releaseObject(cMeadowObjectModel* piece);
    void removeObjectAt(int32_t row, int32_t column);
    cMeadowObjectModel* cloneObjectAt(const Engine::cVector2& position, cMeadowObjectModel* source);
    // A fresh copy of the piece at the piece's own position (the screens' name for it).
    cMeadowObjectModel* cloneObjectAt(cMeadowObjectModel* source);
    bool isCellBlocked(int32_t row, int32_t column) const;
    // Cells call this when they change; so do the changes of the cells grid.
    void markCellsChanged() { m_fallGrid.invalidate(); }
    bool isLockedCell(int32_t row, int32_t column) const;
    int32_t getCellType(int32_t row, int32_t column) const;
    void setCellType(int32_t row, int32_t column, int32_t type);
    int32_t getCellLocks(int32_t row, int32_t column) const;
    void setCellLocks(int32_t row, int32_t column, int32_t locks);
    int32_t countVehicleCells() const;
    std::vector<cMeadowObjectModel*> getObjectList(bool all) const;
    void getFreeObjects(std::vector<cMeadowObjectModel*>& out) const;
    void collectNeighbours(const Engine::cVector2& position, std::vector<cMeadowObjectModel*>& out) const;
    void collectNeighbourCells(const Engine::cVector2& position, std::vector<cCellModel*>& out) const;
    std::vector<Engine::cVector2> getComplexCellsInSquare(int32_t firstRow, int32_t firstColumn, int32_t size) const;
    bool hasFreeSpaceBelow(cMeadowObjectModel* piece) const;
    void resetObjectStates();
    void setAllFalling();
    bool hasBusyObject() const;
    void resetMatchCounts();
    int32_t getVehicleObjectType() const { return cMeadowObjectModel::VEHICLE_OBJECT_TYPE; }
    int32_t getGoldPrizeObjectType() const { return cMeadowObjectModel::GOLD_PRIZE_OBJECT_TYPE; }

    // Working lists of the start fill and the rearrangement, and the hint rotation.
    std::vector<cMeadowObjectModel*>& getNewObjects() { return m_newObjects; }
    std::vector<int32_t>& getVariantCounters() { return m_variantCounters; }
    int32_t getHintIndex() const { return m_hintIndex; }
    void setHintIndex(int32_t value) { m_hintIndex = value; }

    // ---- Selection and swaps ----
    cMeadowObjectModel* getSelected() const { return m_selected; }
    cMeadowObjectModel* getPreviousSelected() const { return m_previousSelected; }
    // Selection bookkeeping for the rules: the current piece and the one before it.
    void setSelectionPointers(cMeadowObjectModel* selected, cMeadowObjectModel* previous) {
        m_selected = selected;
        m_previousSelected = previous;
    }
    // Selects the piece and answers the piece selected before; none throws.
    cMeadowObjectModel* setSelected(cMeadowObjectModel* piece);
    bool isNeighbour(cMeadowObjectModel* a, cMeadowObjectModel* b) const;
    bool swapObjects(cMeadowObjectModel* a, cMeadowObjectModel* b);
    void swapInGrid(cMeadowObjectModel* a, cMeadowObjectModel* b);

    // ---- Triggers and prize cells ----
    bool isTriggerFired(int32_t trigger) const;
    std::vector<int32_t>& getFiredTriggers() { return m_firedTriggers; }
    std::vector<int32_t>& getTriggerTable() { return m_triggerTable; }
    std::vector<cCellModel*>& getComplexCells() { return m_complexCells; }
    int32_t getNextTriggerNumber() const;
    void useTriggerNumber(int32_t number);
    void freeTriggerNumber(int32_t number);
    void showHiddenObjects(int32_t trigger);
    // Fires the first trigger on or beside a destroyed piece's position and answers where it
    // was; (-1, -1) when none.
    Engine::cVector2 getNeighbourPositions(const Engine::cVector2& position);
    void convertPrizeCell(cMeadowObjectModel* piece, cCellModel* cell);
    void clearTransientCellFlags();

    // ---- Editor geometry ----
    void addRow();
    void removeLastRow();
    void addColumn();
    void removeLastColumn();

    // ---- Signals to the level screen ----
    cSignalMember<void(const Engine::cVector2&, const int32_t&)> m_pointsEarnedSignal;
    cSignalMember<void(cMeadowObjectModel*, bool)> m_blastBonusSignal;
    cSignalMember<void(cMeadowObjectModel*, bool)> m_lightningBonusSignal;
    cSignalMember<void(cCellModel*)> m_cellBlastedSignal;
    cSignalMember<void(cCellModel*)> m_cellLightningSignal;
    cSignalMember<void(cMeadowObjectModel*)> m_hiddenObjectShownSignal;
    cSignalMember<void(cMeadowObjectModel*)> m_unusedObjectSignal;
    cSignalMember<void(cMeadowObjectModel*)> m_objectPassedDownSignal;
    cSignalMember<void(int32_t, int32_t)> m_prizeCellSignal;
    cSignalMember<void(int32_t, int32_t)> m_unusedCellSignal;
    cSignalMember<void()> m_noMovesSignal;

protected:
    cCellModel* requireCell(int32_t row, int32_t column, const char* operation) const;
    // "row, column", as the error messages name a position.
    static std::string positionText(int32_t row, int32_t column);
    // A piece from the pool, at rest and of the given type, put at (row, column).
    cMeadowObjectModel* placeNewPiece(int32_t row, int32_t column, int32_t type);
    // The fall grid, read again from the cells when they or the fired triggers changed.
    const cFallGrid& readFallGrid() const;
    bool isOnBoard(int32_t row, int32_t column) const {
        return row >= 0 && row < m_rows && column >= 0 && column < m_columns;
    }

    int32_t m_rows = 0;
    int32_t m_columns = 0;
    std::vector<std::vector<cMeadowObjectModel*>> m_objects;
    std::unique_ptr<cMeadowObjectPool> m_pool;
    cMeadowObjectModel* m_selected = nullptr;
    cMeadowObjectModel* m_previousSelected = nullptr;
    std::vector<cMeadowObjectModel*> m_newObjects;
    std::vector<int32_t> m_variantCounters;
    std::vector<std::vector<std::unique_ptr<cCellModel>>> m_cells;
    bool m_boardChanged = false;
    int32_t m_hintIndex = 0;
    std::vector<int32_t> m_triggerTable;
    std::vector<int32_t> m_firedTriggers;
    std::vector<cCellModel*> m_complexCells;
    mutable cFallGrid m_fallGrid;
};
