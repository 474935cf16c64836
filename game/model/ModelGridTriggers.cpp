// The board's triggers: which have fired, the free trigger numbers the editor hands out, the
// hidden pieces and prize cells a fired trigger opens; and the editor's rows and columns.

#include "game/model/ModelGrid.h"

#include "engine/core/String.h"
#include "game/model/Signal.h"

#include <algorithm>

using Engine::cStringA;
using Engine::cVector2;

namespace {

// Throws for a number outside 0 to TRIGGER_COUNT − 1, naming the calling operation in the message.
// Number 0 passes this check, although getNextTriggerNumber never hands it out.
void checkTriggerNumber(const char* operation, int32_t number) {
    if (number < 0 || number >= cModelGrid::TRIGGER_COUNT)
        throw cStringA(std::string(operation) + "(): wrong trigger number: " + std::to_string(number));
}

} // namespace

// A linear search of the fired list, so a trigger listed twice still answers true.
bool cModelGrid::isTriggerFired(int32_t trigger) const {
    return std::find(m_firedTriggers.begin(), m_firedTriggers.end(), trigger) != m_firedTriggers.end();
}

// Answers the lowest number from 1 up whose table entry is 0; entry 0 is never offered. The loop
// stops at the smaller of TRIGGER_COUNT and the table's size, so an empty or one-entry table
// throws at once. Example: entries 1 and 2 set, entry 3 clear → 3.
int32_t cModelGrid::getNextTriggerNumber() const {
    for (int32_t n = 1; n < TRIGGER_COUNT && n < int32_t(m_triggerTable.size()); ++n)
        if (m_triggerTable[size_t(n)] == 0)
            return n;
    throw cStringA("cMeadowModel::getNextTriggerNumber(): there is no free trigger number");
}

void cModelGrid::useTriggerNumber(int32_t number) {
    checkTriggerNumber("cMeadowModel::useTriggerNumber", number);
    m_triggerTable[size_t(number)] = 1;
}

void cModelGrid::freeTriggerNumber(int32_t number) {
    checkTriggerNumber("cMeadowModel::freeTriggerNumber", number);
    m_triggerTable[size_t(number)] = 0;
}

// Walks every cell row by row. A cell awaiting the trigger is collected even when it holds no
// piece, so a prize cell without a piece still raises the prize signal. A piece on such a cell
// must be hidden; otherwise the method throws, after the pieces met earlier in the walk were
// already shown and signalled.
void cModelGrid::showHiddenObjects(int32_t trigger) {
    std::vector<cCellModel*> opened;
    for (int32_t r = 0; r < m_rows; ++r) {
        for (int32_t c = 0; c < m_columns; ++c) {
            cCellModel* cell = getCell(r, c);
            if (!cell || cell->getAwaitedTrigger() != trigger)
                continue;
            opened.push_back(cell);
            cMeadowObjectModel* piece = getObject(r, c);
            if (!piece)
                continue;
            if (piece->getState() != cMeadowObjectModel::HIDDEN_STATE)
                throw cStringA("cMeadowModel::showHiddenObjects(): object has not HIDDEN_STATE, (" +
                               positionText(r, c) + ").");
            piece->setAtRest();
            m_hiddenObjectShownSignal(piece);
        }
    }
    // Prize signals go out only after every hidden piece of the trigger has been shown.
    for (cCellModel* cell : opened)
        if (cell->getVehicleFlag() || cell->getGoldPrizeFlag())
            m_prizeCellSignal(cell->getRow(), cell->getColumn());
}

// position.x is read as the row and y as the column. The piece's own cell is tried first, then the
// cells above, below, left and right. A missing cell is skipped. Only the first cell with a
// positive trigger number fires. Example: (3, 4) whose own cell has trigger 0 and whose cell (2,
// 4) has trigger 7 → showHiddenObjects(7), answers (2, 4).
cVector2 cModelGrid::getNeighbourPositions(const cVector2& position) {
    const int32_t row = int32_t(position.x), column = int32_t(position.y);
    const int32_t offsets[5][2] = {{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& offset : offsets) {
        const int32_t r = row + offset[0], c = column + offset[1];
        cCellModel* cell = getCell(r, c);
        if (!cell || cell->getTriggerNumber() <= 0)
            continue;
        showHiddenObjects(cell->getTriggerNumber());
        return cVector2(float(r), float(c));
    }
    return cVector2(-1.0f, -1.0f);
}

// A null piece or cell changes nothing. A cell without the gold flag always yields the vehicle
// type. Both flags are cleared, so a cell converts only once.
void cModelGrid::convertPrizeCell(cMeadowObjectModel* piece, cCellModel* cell) {
    if (!piece || !cell)
        return;
    piece->setPrizeFlag(true);
    piece->setType(cell->getGoldPrizeFlag() ? cMeadowObjectModel::GOLD_PRIZE_OBJECT_TYPE
                                            : cMeadowObjectModel::VEHICLE_OBJECT_TYPE);
    cell->setVehicleFlag(false);
    cell->setGoldPrizeFlag(false);
}

// Only the block flag is cleared; the other cell flags stay.
void cModelGrid::clearTransientCellFlags() {
    for (int32_t r = 0; r < m_rows; ++r)
        for (int32_t c = 0; c < m_columns; ++c)
            if (cCellModel* cell = getCell(r, c))
                cell->setBlockFlag(false);
}

// ---- Editor geometry ----

void cModelGrid::addRow() {
    if (m_rows >= MAX_BOARD_SIDE)
        throw cStringA("cMeadowModel::addRow(): the board has the largest number of rows: " + std::to_string(m_rows));
    // The piece slots and the empty cell slots are added before m_rows counts the row, so (row, c)
    // is in range when createCell fills each column with a code-0 cell.
    const int32_t row = m_rows;
    m_objects.emplace_back(size_t(m_columns), nullptr);
    m_cells.emplace_back(size_t(m_columns));
    ++m_rows;
    for (int32_t c = 0; c < m_columns; ++c)
        createCell(row, c, 0);
}

void cModelGrid::removeLastRow() {
    if (m_rows <= 0)
        return;
    // The row's pieces go first, while their slots still exist.
    const int32_t row = m_rows - 1;
    for (int32_t c = 0; c < m_columns; ++c)
        removeObjectAt(row, c);
    // The dropped cells are deleted at once, so they leave the complex cells too.
    for (auto& cell : m_cells[size_t(row)])
        m_complexCells.erase(std::remove(m_complexCells.begin(), m_complexCells.end(), cell.get()),
                             m_complexCells.end());
    // Complex cells were erased above, before pop_back destroys the cells, so that list holds no
    // pointer to a deleted cell.
    m_objects.pop_back();
    m_cells.pop_back();
    --m_rows;
    markCellsChanged();
}

// Example: a 3 × 4 board becomes 3 × 5. Each row gets a null piece slot and an empty cell slot,
// and cells with code 0 are made at (0, 4), (1, 4) and (2, 4).
void cModelGrid::addColumn() {
    if (m_columns >= MAX_BOARD_SIDE)
        throw cStringA("cMeadowModel::addColumn(): the board has the largest number of columns: " +
                       std::to_string(m_columns));
    const int32_t column = m_columns;
    for (auto& row : m_objects)
        row.push_back(nullptr);
    for (auto& row : m_cells)
        row.emplace_back();
    ++m_columns;
    for (int32_t r = 0; r < m_rows; ++r)
        createCell(r, column, 0);
}

void cModelGrid::removeLastColumn() {
    if (m_columns <= 0)
        return;
    const int32_t column = m_columns - 1;
    // For each row, the piece is removed and the cell leaves the complex cells before the last
    // slots are popped and the cells deleted.
    for (int32_t r = 0; r < m_rows; ++r) {
        removeObjectAt(r, column);
        cCellModel* cell = m_cells[size_t(r)][size_t(column)].get();
        m_complexCells.erase(std::remove(m_complexCells.begin(), m_complexCells.end(), cell), m_complexCells.end());
    }
    for (auto& row : m_objects)
        row.pop_back();
    for (auto& row : m_cells)
        row.pop_back();
    --m_columns;
    markCellsChanged();
}
