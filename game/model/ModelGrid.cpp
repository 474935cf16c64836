// The grids of cells and pieces, the selection and swaps, and the tests every board rule is
// built on.

#include "game/model/ModelGrid.h"

#include "engine/core/String.h"
#include "game/model/MeadowObjectPool.h"
#include "game/model/Signal.h"

#include <cmath>

using Engine::cStringA;
using Engine::cVector2;

namespace {

// (r-1,c-1), (r,c-1), (r+1,c-1), (r+1,c), (r+1,c+1), (r,c+1), (r-1,c+1), (r-1,c)
const int kNeighbourOffsets[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};

} // namespace

cModelGrid::cModelGrid() {
    // Every trigger entry starts at 0.
    m_triggerTable.assign(TRIGGER_COUNT, 0);
}

cModelGrid::~cModelGrid() {
    // Clearing through destroyBoard drops the selection and the grids before the pool that owns
    // the pieces goes away.
    destroyBoard();
}

// Gives "row, column", for example "3, 5", for error messages.
std::string cModelGrid::positionText(int32_t row, int32_t column) {
    return std::to_string(row) + ", " + std::to_string(column);
}

void cModelGrid::createBoard(int32_t rows, int32_t columns) {
    // The old board is destroyed before the size check, so a bad size throws and leaves an empty 0
    // x 0 board.
    destroyBoard();
    if (rows < 0 || columns < 0)
        throw cStringA("cMeadowModel::createBoard(): wrong board size (" + std::to_string(rows) + ", " +
                       std::to_string(columns) + ")");
    m_rows = rows;
    m_columns = columns;
    // The pool is sized to one piece for each slot of the board.
    m_pool = std::make_unique<cMeadowObjectPool>(rows * columns);
    // Every object slot starts empty. The cell rows below hold empty pointers until createCell
    // fills them one by one.
    m_objects.assign(size_t(rows), std::vector<cMeadowObjectModel*>(size_t(columns), nullptr));
    m_cells.resize(size_t(rows));
    for (auto& row : m_cells)
        row.resize(size_t(columns));
}

void cModelGrid::destroyBoard() {
    // The selection pointers are cleared first so they never point into the pool that is reset
    // below.
    m_selected = m_previousSelected = nullptr;
    m_newObjects.clear();
    m_variantCounters.clear();
    m_complexCells.clear();
    m_objects.clear();
    m_cells.clear();
    markCellsChanged();
    // The pool goes last, after every grid that borrowed its pieces has been cleared.
    m_pool.reset();
    m_rows = m_columns = 0;
}

cCellModel* cModelGrid::createCell(int32_t row, int32_t column, uint32_t code) {
    // Throws off the board or on a slot that already has a cell, so each cell is created exactly
    // once.
    if (!isOnBoard(row, column))
        throw cStringA("cMeadowModel::createCell(): position is outside the board (" + positionText(row, column) + ")");
    auto& slot = m_cells[size_t(row)][size_t(column)];
    if (slot)
        throw cStringA("cMeadowModel::createCell(): cell is already defined in (" + positionText(row, column) + ")");
    slot = std::make_unique<cCellModel>(this, row, column);
    slot->setPackedCode(code);
    markCellsChanged();
    return slot.get();
}

cCellModel* cModelGrid::getCell(int32_t row, int32_t column) const {
    // Gives null both off the board and for a slot with no cell. The row size check guards rows
    // shorter than m_columns.
    if (!isOnBoard(row, column) || size_t(column) >= m_cells[size_t(row)].size())
        return nullptr;
    return m_cells[size_t(row)][size_t(column)].get();
}

void cModelGrid::setObject(int32_t row, int32_t column, cMeadowObjectModel* piece) {
    // The unsigned cast makes a negative index wrap to a huge value, so one comparison rejects
    // both negative and too-large positions. For example, -1 becomes 4294967295.
    if (uint32_t(row) >= m_objects.size() || uint32_t(column) >= m_objects[size_t(row)].size())
        throw cStringA("cMeadowModel::setObject(): position is outside the board (" + positionText(row, column) + ")");
    m_objects[size_t(row)][size_t(column)] = piece;
    // Only a placed piece gets its position updated. Emptying a slot leaves the old piece's
    // position as it was.
    if (piece)
        piece->setPosition(cVector2(float(row), float(column)));
}

void cModelGrid::removeObjectFromGrid(cMeadowObjectModel* piece) {
    if (!piece)
        return;
    const cVector2& position = piece->getPosition();
    // (-1, -1) marks a piece that is off the board. It is only removed from the selection.
    if (position.x != -1.0f && position.y != -1.0f) {
        int32_t row = int32_t(position.x), column = int32_t(position.y);
        // Only the piece's own slot is emptied: another piece may stand there by now.
        if (getObject(row, column) == piece)
            m_objects[size_t(row)][size_t(column)] = nullptr;
    }
    // The selection must not keep a piece that may go back to the pool.
    if (m_selected == piece)
        m_selected = nullptr;
    if (m_previousSelected == piece)
        m_previousSelected = nullptr;
}

void cModelGrid::releaseObject(cMeadowObjectModel* piece) {
    if (!piece)
        return;
    // Every field is reset, and the position is set to (-1, -1), so a later removeObjectFromGrid
    // on the same piece skips the grid.
    piece->resetCounts();
    piece->setAtRest();
    piece->setBonusTag(0);
    piece->setPrizeFlag(false);
    piece->setValid(false);
    piece->setPosition(cVector2(-1.0f, -1.0f));
    // With no pool, the piece is only reset.
    if (m_pool)
        m_pool->release(piece);
}

void cModelGrid::removeObjectAt(int32_t row, int32_t column) {
    cMeadowObjectModel* piece = getObject(row, column);
    if (!piece)
        return;
    // Clears the slot and the selection before the piece goes back to the pool.
    removeObjectFromGrid(piece);
    releaseObject(piece);
    m_objects[size_t(row)][size_t(column)] = nullptr;
}

cMeadowObjectModel* cModelGrid::placeNewPiece(int32_t row, int32_t column, int32_t type) {
    cMeadowObjectModel* piece = m_pool->acquire();
    piece->setValid(true);
    piece->resetCounts();
    // The bonus tag and prize flag are not set here. releaseObject clears both when a piece
    // returns to the pool.
    piece->setAtRest();
    piece->setType(type);
    setObject(row, column, piece);
    return piece;
}

cMeadowObjectModel* cModelGrid::cloneObjectAt(const cVector2& position, cMeadowObjectModel* source) {
    if (!m_pool)
        throw cStringA("cMeadowModel::cloneObjectAt(): there is no board");
    if (!source)
        throw cStringA("cMeadowModel::cloneObjectAt(): source object is 0");
    // Only the type and bonus tag are copied. The clone is placed at the source's position and so
    // takes over that slot, while the source keeps its old position.
    cMeadowObjectModel* piece = placeNewPiece(int32_t(position.x), int32_t(position.y), source->getType());
    piece->setBonusTag(source->getBonusTag());
    return piece;
}

cMeadowObjectModel* cModelGrid::cloneObjectAt(cMeadowObjectModel* source) {
    if (!source)
        throw cStringA("cMeadowModel::cloneObjectAt(): source object is 0");
    return cloneObjectAt(source->getPosition(), source);
}

bool cModelGrid::isCellBlocked(int32_t row, int32_t column) const {
    cCellModel* cell = getCell(row, column);
    if (!cell)
        return true;
    // A cell is blocked if any one of these holds: a pending trigger, the block flag, disabled,
    // locked or frozen. A missing cell counts as blocked.
    return cell->getTriggerNumber() > 0 || cell->isBlockFlagSet() || !cell->isEnabled() || cell->getLocks() > 0 ||
           cell->isFrozen();
}

cCellModel* cModelGrid::requireCell(int32_t row, int32_t column, const char* operation) const {
    cCellModel* cell = getCell(row, column);
    // The operation name leads the message, so the throw says which caller asked for the missing
    // cell.
    if (!cell)
        throw cStringA(operation) + "(): cell is not defined in (" + positionText(row, column) + ")";
    return cell;
}

bool cModelGrid::isLockedCell(int32_t row, int32_t column) const {
    return requireCell(row, column, "cMeadowModel::isLockedCell")->getLocks() > 0;
}

int32_t cModelGrid::getCellType(int32_t row, int32_t column) const {
    return requireCell(row, column, "cMeadowModel::getCellType")->getType();
}

void cModelGrid::setCellType(int32_t row, int32_t column, int32_t type) {
    requireCell(row, column, "cMeadowModel::setCellType")->setType(type);
}

int32_t cModelGrid::getCellLocks(int32_t row, int32_t column) const {
    return requireCell(row, column, "cMeadowModel::getCellLocks")->getLocks();
}

void cModelGrid::setCellLocks(int32_t row, int32_t column, int32_t locks) {
    requireCell(row, column, "cMeadowModel::setCellLocks")->setLocks(locks);
}

int32_t cModelGrid::countVehicleCells() const {
    int32_t count = 0;
    for (const auto& row : m_cells)
        for (const auto& cell : row)
            if (cell && cell->getVehicleFlag())
                ++count;
    return count;
}

std::vector<cMeadowObjectModel*> cModelGrid::getObjectList(bool all) const {
    std::vector<cMeadowObjectModel*> result;
    // With all false, pieces on frozen cells and prize pieces are left out.
    for (int32_t r = 0; r < int32_t(m_objects.size()); ++r) {
        for (int32_t c = 0; c < int32_t(m_objects[size_t(r)].size()); ++c) {
            cMeadowObjectModel* piece = m_objects[size_t(r)][size_t(c)];
            if (!piece)
                continue;
            if (!all) {
                cCellModel* cell = getCell(r, c);
                if ((cell && cell->isFrozen()) || piece->getPrizeFlag())
                    continue;
            }
            result.push_back(piece);
        }
    }
    return result;
}

void cModelGrid::getFreeObjects(std::vector<cMeadowObjectModel*>& out) const {
    // Appends to out without clearing it. A piece is listed only if it is valid, idle and not a
    // prize.
    for (const auto& row : m_objects)
        for (cMeadowObjectModel* piece : row)
            if (piece && piece->isValid() && !piece->isBusy() && !piece->getPrizeFlag())
                out.push_back(piece);
}

void cModelGrid::collectNeighbours(const cVector2& position, std::vector<cMeadowObjectModel*>& out) const {
    int32_t row = int32_t(position.x), column = int32_t(position.y);
    // Looks at all eight surrounding positions in the order of kNeighbourOffsets, keeping only
    // those that hold a piece.
    for (const auto& offset : kNeighbourOffsets) {
        if (cMeadowObjectModel* piece = getObject(row + offset[0], column + offset[1]))
            out.push_back(piece);
    }
}

void cModelGrid::collectNeighbourCells(const cVector2& position, std::vector<cCellModel*>& out) const {
    int32_t row = int32_t(position.x), column = int32_t(position.y);
    for (const auto& offset : kNeighbourOffsets) {
        if (cCellModel* cell = getCell(row + offset[0], column + offset[1]))
            out.push_back(cell);
    }
}

std::vector<cVector2> cModelGrid::getComplexCellsInSquare(int32_t firstRow, int32_t firstColumn, int32_t size) const {
    std::vector<cVector2> result;
    // Scans a size x size square from (firstRow, firstColumn). For example, size 3 at (0, 0)
    // covers rows 0 to 2 and columns 0 to 2. Off-board positions are skipped, and an on-board slot
    // with no cell throws.
    for (int32_t i = 0; i < size; ++i) {
        for (int32_t j = 0; j < size; ++j) {
            int32_t r = firstRow + i, c = firstColumn + j;
            if (!isOnBoard(r, c))
                continue;
            if (requireCell(r, c, "cMeadowModel::getComplexCellsInSquare")->isEnabled())
                result.push_back(cVector2(float(r), float(c)));
        }
    }
    return result;
}

bool cModelGrid::hasFreeSpaceBelow(cMeadowObjectModel* piece) const {
    int32_t r = piece->getRow(), c = piece->getColumn();
    // Row 0 is the bottom, so a piece there has nothing below it.
    if (r <= 0)
        return false;
    // Checks straight down first, then down-left and down-right. For example, a piece at (3, 0)
    // checks (2, 0), skips the left side, then checks (2, 1).
    if (!getObject(r - 1, c))
        return true;
    if (c > 0 && !getObject(r - 1, c - 1))
        return true;
    if (c < m_columns - 1 && !getObject(r - 1, c + 1))
        return true;
    return false;
}

void cModelGrid::resetObjectStates() {
    for (const auto& row : m_objects)
        for (cMeadowObjectModel* piece : row)
            if (piece && piece->getState() != cMeadowObjectModel::HIDDEN_STATE)
                piece->setAtRest();
}

void cModelGrid::setAllFalling() {
    for (const auto& row : m_objects)
        for (cMeadowObjectModel* piece : row)
            if (piece && piece->getState() != cMeadowObjectModel::HIDDEN_STATE)
                piece->setFalling();
}

bool cModelGrid::hasBusyObject() const {
    for (const auto& row : m_objects)
        for (cMeadowObjectModel* piece : row)
            if (piece && piece->isInBusyState())
                return true;
    return false;
}

void cModelGrid::resetMatchCounts() {
    for (const auto& row : m_objects)
        for (cMeadowObjectModel* piece : row)
            if (piece)
                piece->resetCounts();
}

cMeadowObjectModel* cModelGrid::setSelected(cMeadowObjectModel* piece) {
    // The old selection is remembered and unmarked before the new piece is set. The old one is
    // what this returns.
    m_previousSelected = m_selected;
    if (m_previousSelected)
        m_previousSelected->setSelected(false);
    m_selected = piece;
    if (!piece)
        throw cStringA("cMeadowModel::setSelected(): try to set NULL as selected object.");
    piece->setSelected(true);
    return m_previousSelected;
}

bool cModelGrid::isNeighbour(cMeadowObjectModel* a, cMeadowObjectModel* b) const {
    if (!a || !b)
        return false;
    const cVector2& pa = a->getPosition();
    const cVector2& pb = b->getPosition();
    // Only orthogonal neighbours exactly one step apart count. For example, (2, 3) and (3, 3) are
    // neighbours, but (2, 3) and (3, 4) are not.
    return (std::fabs(pa.x - pb.x) == 1.0f && pa.y == pb.y) || (std::fabs(pa.y - pb.y) == 1.0f && pa.x == pb.x);
}

void cModelGrid::swapInGrid(cMeadowObjectModel* a, cMeadowObjectModel* b) {
    // Both positions are copied first because setObject overwrites each piece's position.
    const cVector2 pa = a->getPosition();
    const cVector2 pb = b->getPosition();
    setObject(int32_t(pa.x), int32_t(pa.y), b);
    setObject(int32_t(pb.x), int32_t(pb.y), a);
}

bool cModelGrid::swapObjects(cMeadowObjectModel* a, cMeadowObjectModel* b) {
    swapInGrid(a, b);
    a->setExchanging();
    b->setExchanging();
    // Always reports true. The swap itself is not checked against any rule.
    return true;
}

const cFallGrid& cModelGrid::readFallGrid() const {
    // The fall grid is rebuilt lazily, only when rows, columns or the fired triggers no longer
    // match the cached build.
    if (!m_fallGrid.isCurrent(m_rows, m_columns, m_firedTriggers))
        m_fallGrid.build(m_cells, m_rows, m_columns, m_firedTriggers);
    return m_fallGrid;
}
