// The grids of the board model: cells, pieces and the tests the board rules stand on.

#include "game/model/MeadowModel.h"

#include "engine/core/Random.h"
#include "game/model/MeadowObjectPool.h"
#include "tests/model/BoardBuilder.h"
#include "tests/model/ModelFixture.h"

#include <gtest/gtest.h>

using Engine::cVector2;
using TestModel::thrownText;

namespace {

// A model with a rows × columns board of simple cells, trigger 0 fired and level types 1 to 5.
std::unique_ptr<cMeadowModel> makeBoard(int rows, int columns) {
    // Each row is a string of `columns` '.' characters, one simple cell per character, passed to
    // the board builder as `rows` such strings.
    return TestBoard::make(TestBoard::tRows(size_t(rows), std::string(size_t(columns), '.')));
}

// Calls createObjectAt for every slot, row by row, without checking the cell first. Tests that
// call it therefore start from a board where every slot holds a piece.
void fill(cMeadowModel& model) {
    for (int r = 0; r < model.getRows(); ++r)
        for (int c = 0; c < model.getColumns(); ++c)
            model.createObjectAt(r, c);
}

// Keeps the order of the input. Expectations can then compare the exact visiting order of a list
// as a plain vector of (row, column) pairs.
std::vector<std::pair<int, int>> positionsOf(const std::vector<cMeadowObjectModel*>& pieces) {
    std::vector<std::pair<int, int>> result;
    for (cMeadowObjectModel* p : pieces)
        result.emplace_back(p->getRow(), p->getColumn());
    return result;
}

// createBoard gives the size and an empty grid only. Cells appear only when createCell is called,
// and getCell stays null until then.
TEST(MeadowModel, CreatesAnEmptyBoardOfTheGivenSize) {
    auto model = TestModel::makeFixtureModel();
    model->createBoard(3, 4);
    EXPECT_EQ(model->getRows(), 3);
    EXPECT_EQ(model->getColumns(), 4);
    // The board size vector is (columns, rows), so a 3-row, 4-column board gives (4, 3).
    EXPECT_EQ(model->getBoardSize(), cVector2(4.0f, 3.0f));
    // The pool's batch holds one piece per slot: 3 × 4 = 12.
    EXPECT_EQ(model->getObjectPool()->getBatchSize(), 12);
    EXPECT_EQ(model->getCell(2, 3), nullptr);
    EXPECT_EQ(model->getObject(2, 3), nullptr);
    // The test expects this code to give type 3 and to set the gold prize flag on the new cell.
    cCellModel* cell = model->createCell(2, 3, 0x0203u);
    EXPECT_EQ(model->getCell(2, 3), cell);
    EXPECT_EQ(cell->getRow(), 2);
    EXPECT_EQ(cell->getColumn(), 3);
    EXPECT_EQ(cell->getType(), 3);
    EXPECT_TRUE(cell->getGoldPrizeFlag());
    // A second createCell on a defined slot throws instead of replacing the cell. The message
    // names the slot.
    EXPECT_EQ(thrownText([&] { model->createCell(2, 3, 1); }),
              "cMeadowModel::createCell(): cell is already defined in (2, 3)");
    // Tearing down the board resets the size to zero and leaves no pool behind.
    model->destroyBoard();
    EXPECT_EQ(model->getRows(), 0);
    EXPECT_EQ(model->getObjectPool(), nullptr);
}

// Whether a cell is enabled is read from the model's fired-trigger list each time it is asked.
// Pushing 5 into that list is enough to enable the cell, with no further call.
TEST(MeadowModel, CellsWaitForTheirTrigger) {
    auto model = makeBoard(1, 2);
    cCellModel* waiting = model->getCell(0, 0);
    waiting->setAwaitedTrigger(5);
    EXPECT_FALSE(waiting->isEnabled());
    EXPECT_TRUE(model->isCellBlocked(0, 0));
    model->getFiredTriggers().push_back(5);
    EXPECT_TRUE(waiting->isEnabled());
    EXPECT_FALSE(model->isCellBlocked(0, 0));
    // A cell of type 0 counts as disabled and blocked even with no awaited trigger.
    model->getCell(0, 1)->setType(0);
    EXPECT_FALSE(model->getCell(0, 1)->isEnabled());
    EXPECT_TRUE(model->isCellBlocked(0, 1));
}

// Each case changes one property of a simple cell. Every case gets a fresh 1×1 board, so changes
// never add up across cases.
TEST(MeadowModel, BlockedCellCases) {
    struct {
        const char* name;
        void (*change)(cCellModel&);
        bool blocked;
    } cases[] = {
        {"simple", [](cCellModel&) {}, false},
        {"trigger", [](cCellModel& c) { c.setTriggerNumber(3); }, true},
        {"block flag", [](cCellModel& c) { c.setBlockFlag(true); }, true},
        {"locks", [](cCellModel& c) { c.setLocks(1); }, true},
        {"frozen", [](cCellModel& c) { c.setFrozen(true); }, true},
        {"no cell type", [](cCellModel& c) { c.setType(0); }, true},
        {"wood", [](cCellModel& c) { c.setType(2); }, false},
    };
    for (const auto& c : cases) {
        auto model = makeBoard(1, 1);
        c.change(*model->getCell(0, 0));
        // The case name goes into the failure message, so a failing row of the table can be
        // identified.
        EXPECT_EQ(model->isCellBlocked(0, 0), c.blocked) << c.name;
    }
}

// On an undefined slot, each accessor throws a message that names that accessor and the slot.
TEST(MeadowModel, CellAccessorsNameTheMissingCell) {
    auto model = TestModel::makeFixtureModel();
    model->createBoard(2, 2);
    EXPECT_EQ(thrownText([&] { model->getCellType(1, 0); }),
              "cMeadowModel::getCellType(): cell is not defined in (1, 0)");
    EXPECT_EQ(thrownText([&] { model->setCellType(0, 1, 2); }),
              "cMeadowModel::setCellType(): cell is not defined in (0, 1)");
    EXPECT_EQ(thrownText([&] { model->getCellLocks(1, 1); }),
              "cMeadowModel::getCellLocks(): cell is not defined in (1, 1)");
    EXPECT_EQ(thrownText([&] { model->setCellLocks(0, 0, 1); }),
              "cMeadowModel::setCellLocks(): cell is not defined in (0, 0)");
    EXPECT_EQ(thrownText([&] { model->isLockedCell(1, 0); }),
              "cMeadowModel::isLockedCell(): cell is not defined in (1, 0)");
    // With only (0, 0) defined, the 2-wide square from (0, 0) fails at (0, 1). That slot is
    // reached before (1, 0), so the first missing cell in row-by-row order is the one reported.
    model->createCell(0, 0, 1);
    EXPECT_EQ(thrownText([&] { model->getComplexCellsInSquare(0, 0, 2); }),
              "cMeadowModel::getComplexCellsInSquare(): cell is not defined in (0, 1)");

    // Once the cell exists the setters read back. Two locks make the cell count as locked.
    model->setCellType(0, 0, 3);
    model->setCellLocks(0, 0, 2);
    EXPECT_EQ(model->getCellType(0, 0), 3);
    EXPECT_EQ(model->getCellLocks(0, 0), 2);
    EXPECT_TRUE(model->isLockedCell(0, 0));
}

TEST(MeadowModel, PiecesArePlacedRemovedAndReleasedThroughThePool) {
    auto model = makeBoard(2, 2);
    // Seeding makes the type drawn by createObjectAt repeatable. The test only requires it to be
    // one of the level types.
    Engine::randomSeed(3);
    cMeadowObjectModel* piece = model->createObjectAt(1, 0);
    EXPECT_TRUE(piece->isValid());
    // A piece's position is (row, column): row 1, column 0 gives (1, 0). This is the reverse of
    // the board size vector.
    EXPECT_EQ(piece->getPosition(), cVector2(1.0f, 0.0f));
    EXPECT_TRUE(model->isLevelType(piece->getType()));
    EXPECT_EQ(model->getObject(1, 0), piece);

    piece->setBonusTag(cMeadowObjectModel::ROW_LIGHTNING_BONUS);
    piece->setType(cMeadowObjectModel::ROW_LIGHTNING_BONUS);
    // Cloning to a given position copies the type and the bonus tag, here both ROW_LIGHTNING_BONUS
    // = 202, and puts the clone in that slot.
    cMeadowObjectModel* clone = model->cloneObjectAt(cVector2(0.0f, 1.0f), piece);
    EXPECT_EQ(clone->getType(), 202);
    EXPECT_EQ(clone->getBonusTag(), 202);
    EXPECT_EQ(model->getObject(0, 1), clone);
    // The one-argument clone takes the slot of the piece it copies. Here it replaces `clone` at
    // (0, 1), so the old clone is released by hand and `again` is the piece tracked from now on.
    cMeadowObjectModel* again = model->cloneObjectAt(clone);
    EXPECT_EQ(model->getObject(0, 1), again);
    EXPECT_EQ(again->getBonusTag(), 202);
    model->releaseObject(clone);
    clone = again;

    // `piece` is made the selected piece, so the next step can show that taking it off the grid
    // also clears the selection.
    model->setSelectionPointers(piece, nullptr);
    model->removeObjectFromGrid(piece);
    EXPECT_EQ(model->getObject(1, 0), nullptr);
    EXPECT_EQ(model->getSelected(), nullptr);
    EXPECT_EQ(piece->getPosition(), cVector2(1.0f, 0.0f)); // keeps its position

    // Releasing resets the state, flags and counts, moves the piece to (-1, -1) and returns it to
    // the pool. That raises the free count by exactly one.
    size_t freeBefore = model->getObjectPool()->getFreeCount();
    piece->setFalling();
    piece->setPrizeFlag(true);
    piece->setHorizontalCount(3);
    model->releaseObject(piece);
    EXPECT_EQ(piece->getState(), cMeadowObjectModel::IDLE);
    EXPECT_EQ(piece->getBonusTag(), 0);
    EXPECT_FALSE(piece->getPrizeFlag());
    EXPECT_FALSE(piece->isValid());
    EXPECT_EQ(piece->getHorizontalCount(), 0);
    EXPECT_EQ(piece->getPosition(), cVector2(-1.0f, -1.0f));
    EXPECT_EQ(model->getObjectPool()->getFreeCount(), freeBefore + 1);

    // removeObjectAt releases the piece as well as clearing the slot, which is why `clone` (now
    // the second clone) is no longer valid.
    model->removeObjectAt(0, 1);
    EXPECT_EQ(model->getObject(0, 1), nullptr);
    EXPECT_FALSE(clone->isValid());
    model->removeObjectAt(0, 1); // nothing there: nothing happens
}

TEST(MeadowModel, RemovingAPieceOffTheBoardChangesNoSlot) {
    auto model = makeBoard(2, 2);
    fill(*model);
    // A piece taken straight from the pool was never placed. Removing it from the grid leaves all
    // four board pieces in place.
    cMeadowObjectModel* stray = model->getObjectPool()->acquire();
    model->removeObjectFromGrid(stray);
    EXPECT_EQ(model->getObjectList(true).size(), 4u);
    // A piece whose slot another piece has taken leaves that piece in place.
    cMeadowObjectModel* moved = model->getObject(0, 0);
    // `moved` overwrites the piece at (1, 1), then (0, 0) is emptied and refilled with `newcomer`.
    // Setting `moved` back to (0, 0) makes removal look at a slot that holds a different piece.
    model->setObject(1, 1, moved);
    model->setObject(0, 0, nullptr);
    cMeadowObjectModel* newcomer = model->createObjectAt(0, 0);
    moved->setPosition(cVector2(0.0f, 0.0f));
    model->removeObjectFromGrid(moved);
    // The slot is cleared only if it holds the piece being removed.
    EXPECT_EQ(model->getObject(0, 0), newcomer);
}

TEST(MeadowModel, RemovedPiecesLeaveTheSelection) {
    auto model = makeBoard(1, 3);
    fill(*model);
    cMeadowObjectModel* first = model->getObject(0, 0);
    cMeadowObjectModel* second = model->getObject(0, 1);
    // A second setSelected shifts the first piece into the previous selection.
    model->setSelected(first);
    model->setSelected(second);
    ASSERT_EQ(model->getPreviousSelected(), first);
    // Removal clears only the selection pointers that refer to the removed piece.
    model->removeObjectAt(0, 0);
    EXPECT_EQ(model->getPreviousSelected(), nullptr);
    EXPECT_EQ(model->getSelected(), second);
    model->removeObjectFromGrid(second);
    EXPECT_EQ(model->getSelected(), nullptr);
}

TEST(MeadowModel, ListsPiecesRowByRow) {
    auto model = makeBoard(2, 3);
    fill(*model);
    model->getCell(0, 1)->setFrozen(true);
    model->getObject(1, 0)->setPrizeFlag(true);
    model->getObject(1, 2)->setFalling();
    model->getObject(0, 2)->setValid(false);
    using P = std::vector<std::pair<int, int>>;
    // With true, every placed piece is listed, row by row.
    EXPECT_EQ(positionsOf(model->getObjectList(true)), (P{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}}));
    // With false, the list drops the piece on the frozen cell (0, 1) and the prize piece (1, 0).
    // It keeps the invalid piece (0, 2) and the falling piece (1, 2).
    EXPECT_EQ(positionsOf(model->getObjectList(false)), (P{{0, 0}, {0, 2}, {1, 1}, {1, 2}}));
    std::vector<cMeadowObjectModel*> free;
    model->getFreeObjects(free);
    // The free list drops the prize, falling and invalid pieces but keeps the piece on the frozen
    // cell.
    EXPECT_EQ(positionsOf(free), (P{{0, 0}, {0, 1}, {1, 1}}));
}

TEST(MeadowModel, CollectsNeighboursInItsFixedOrder) {
    auto model = makeBoard(3, 3);
    fill(*model);
    model->removeObjectAt(2, 2);
    std::vector<cMeadowObjectModel*> pieces;
    model->collectNeighbours(cVector2(1.0f, 1.0f), pieces);
    using P = std::vector<std::pair<int, int>>;
    // The ring starts at (0, 0), runs down column 0, along row 2, up column 2 and back along row
    // 0. The empty slot (2, 2) is skipped.
    EXPECT_EQ(positionsOf(pieces), (P{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 2}, {0, 2}, {0, 1}}));
    pieces.clear();
    model->collectNeighbours(cVector2(0.0f, 0.0f), pieces);
    // At a corner only the three on-board neighbours are visited, in the same ring order.
    EXPECT_EQ(positionsOf(pieces), (P{{1, 0}, {1, 1}, {0, 1}}));
    std::vector<cCellModel*> cells;
    model->collectNeighbourCells(cVector2(1.0f, 1.0f), cells);
    // Neighbour cells are listed even where the slot is empty. The fifth entry, row * 10 + column
    // = 22, is the cell at (2, 2) whose piece was removed.
    ASSERT_EQ(cells.size(), 8u);
    EXPECT_EQ(cells[4]->getRow() * 10 + cells[4]->getColumn(), 22);
}

TEST(MeadowModel, SquaresListEnabledCellsRowByRow) {
    auto model = makeBoard(3, 3);
    model->getCell(1, 1)->setType(0);
    // The square starts at (1, 1) and is clipped to the board, so size 3 covers rows and columns 1
    // to 2. Disabled (1, 1) is left out, and the result lists (row, column) vectors row by row.
    std::vector<cVector2> square = model->getComplexCellsInSquare(1, 1, 3);
    EXPECT_EQ(square, (std::vector<cVector2>{cVector2(1.0f, 2.0f), cVector2(2.0f, 1.0f), cVector2(2.0f, 2.0f)}));
    // A square at (-1, -1) of size 2 covers rows and columns -1 to 0, so only (0, 0) lies on the
    // board.
    EXPECT_EQ(model->getComplexCellsInSquare(-1, -1, 2), (std::vector<cVector2>{cVector2(0.0f, 0.0f)}));
}

TEST(MeadowModel, FreeSpaceBelowLooksDownAndDiagonally) {
    auto model = makeBoard(2, 3);
    fill(*model);
    // Row 0 is the bottom row, so (0, 1) has nothing below it.
    EXPECT_FALSE(model->hasFreeSpaceBelow(model->getObject(0, 1))); // bottom row
    EXPECT_FALSE(model->hasFreeSpaceBelow(model->getObject(1, 1)));
    model->removeObjectAt(0, 2);
    // The check for (1, 1) looks at (0, 1) and at the diagonals (0, 0) and (0, 2). Emptying (0, 2)
    // is enough.
    EXPECT_TRUE(model->hasFreeSpaceBelow(model->getObject(1, 1)));  // below right
    // Below-right of (1, 0) is (0, 1), which is still occupied.
    EXPECT_FALSE(model->hasFreeSpaceBelow(model->getObject(1, 0))); // column 0 ignores its left
    model->removeObjectAt(0, 0);
    EXPECT_TRUE(model->hasFreeSpaceBelow(model->getObject(1, 0)));
}

TEST(MeadowModel, BulkStateChangesSkipHiddenPieces) {
    auto model = makeBoard(1, 3);
    fill(*model);
    model->getObject(0, 0)->setState(cMeadowObjectModel::HIDDEN_STATE);
    model->getObject(0, 1)->setFlagB(true);
    // setAllFalling skips the hidden piece but not the piece with flag B set.
    model->setAllFalling();
    EXPECT_EQ(model->getObject(0, 0)->getState(), cMeadowObjectModel::HIDDEN_STATE);
    EXPECT_EQ(model->getObject(0, 2)->getState(), cMeadowObjectModel::FALLING);
    EXPECT_FALSE(model->hasBusyObject()); // falling is not a busy state
    // A captured piece counts as busy, unlike a falling one.
    model->getObject(0, 2)->setCaptured();
    EXPECT_TRUE(model->hasBusyObject());
    // resetObjectStates also clears flag B and again leaves the hidden piece alone.
    model->resetObjectStates();
    EXPECT_EQ(model->getObject(0, 0)->getState(), cMeadowObjectModel::HIDDEN_STATE);
    EXPECT_EQ(model->getObject(0, 2)->getState(), cMeadowObjectModel::IDLE);
    EXPECT_FALSE(model->getObject(0, 1)->getFlagB());
    model->getObject(0, 1)->setVerticalCount(4);
    model->resetMatchCounts();
    EXPECT_EQ(model->getObject(0, 1)->getVerticalCount(), 0);
}

TEST(MeadowModel, CountsVehicleCells) {
    auto model = makeBoard(2, 2);
    model->getCell(0, 1)->setVehicleFlag(true);
    model->getCell(1, 1)->setVehicleFlag(true);
    model->getCell(1, 0)->setGoldPrizeFlag(true);
    // Only the vehicle flag counts. The gold prize flag on (1, 0) adds nothing.
    EXPECT_EQ(model->countVehicleCells(), 2);
}

} // namespace
