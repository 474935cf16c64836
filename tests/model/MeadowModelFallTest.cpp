// Falls, slides, refill, the after-move check, the start board, rearrangement and mixing.

#include "game/model/MeadowModel.h"

#include "engine/core/Random.h"
#include "game/model/Signal.h"
#include "tests/model/BoardBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

using Engine::cVector2;
using TestBoard::tRows;
using TestModel::thrownText;

namespace {

// Seeds the generator so that the next percentage draw gives the value.
void seedForPercent(int percent) {
    // Tries seeds 1, 2, … and scales each first draw by 2^-15 and by 100, truncating to a whole
    // percent. The matching seed is set again so that the model's next draw repeats that value.
    // The loop has no bound, so the requested percent has to be reachable.
    for (uint32_t seed = 1;; ++seed) {
        Engine::randomSeed(seed);
        if (int(float(Engine::randomNext()) * 0.000030517578125f * 100.0f) == percent) {
            Engine::randomSeed(seed);
            return;
        }
    }
}

// Types drawn by the refill come from a single level type, so the drawings stay readable.
std::unique_ptr<cMeadowModel> board(const tRows& rows) {
    // With the single level type 5, every refilled piece draws as '5'.
    return TestBoard::make(rows, {5});
}

// Drawings list the top row first. A whole column falls in one call: 1, 2 and 3 stack at the
// bottom, and each column gets one new appearing piece in its top row. Moved pieces show F, and
// the 3, which did not move, shows '-'.
TEST(MeadowModel, PiecesFallToTheLowestEmptyCellInOnePass) {
    auto model = board({"..", "1.", "..", "2.", "..", "3."});
    model->dropObjects();
    EXPECT_TRUE(model->isBoardChanged());
    EXPECT_EQ(TestBoard::draw(*model), (tRows{"55", "..", "..", "1.", "2.", "3."}));
    EXPECT_EQ(TestBoard::states(*model), (tRows{"AA", "  ", "  ", "F ", "F ", "- "}));
}

TEST(MeadowModel, BlockedCellsStopTheFall) {
    auto model = board({"1", ".", "2", ".", "."});
    // Cell (2, 0) is the middle line, so row indices count up from the bottom line.
    model->getCell(2, 0)->setLocks(1); // the 2 sits on a lock
    model->dropObjects();
    EXPECT_EQ(TestBoard::draw(*model), (tRows{".", "1", "2", ".", "."}));
    // The 1 stops on the locked cell's piece, so the top slot stays empty and is not refilled in
    // this pass.
    EXPECT_EQ(model->getObject(0, 0), nullptr);

    // A busy piece holds up everything above it.
    TestBoard::build(*model, {"1", "2", "3", "."}, {5});
    // The exchanging piece is in the middle line. Neither it nor the 1 above it moves, and the
    // board is not marked as changed.
    model->getObject(1, 0)->setExchanging();
    model->setBoardChanged(false);
    model->dropObjects();
    EXPECT_EQ(TestBoard::draw(*model), (tRows{"1", "2", "3", "."}));
    EXPECT_FALSE(model->isBoardChanged());
}

TEST(MeadowModel, PiecesSlideDiagonallyIntoSettledColumns) {
    // The 1 stands over a locked cell; the cells below and beside it are empty.
    struct Case {
        int percent;
        bool busyRight;
        tRows after;
        tRows states;
    } cases[] = {
        {49, false, {"#.#", "1..", "..."}, {" # ", "S  ", "   "}},
        {50, false, {"#.#", "..1", "..."}, {" # ", "  S", "   "}},
        {50, true, {"#.2", "1..", "..."}, {"  E", "S  ", "   "}},
    };
    for (const Case& k : cases) {
        auto model = board({k.busyRight ? "#12" : "#1#", "...", "..."});
        model->getCell(1, 1)->setLocks(1);
        if (k.busyRight)
            model->getObject(2, 2)->setExchanging();
        // With the 1 held above the locked cell, the percent decides the side of the slide: 49
        // sends it left and 50 sends it right. When the right-hand piece is busy, the piece slides
        // left even at 50.
        seedForPercent(k.percent);
        model->dropObjects();
        EXPECT_EQ(TestBoard::draw(*model), k.after) << k.percent;
        tRows states = TestBoard::states(*model);
        // The top middle slot holds whatever the refill produced, so its state is copied over and
        // left out of the comparison.
        states[0][1] = k.states[0][1];
        EXPECT_EQ(states, k.states) << k.percent;
    }
}

TEST(MeadowModel, ASlideOutOfAFullColumnLetsTheNextColumnSlideInTheSamePass) {
    // Columns 1 and 2 start full; the 1 slides out to the left, and the 3 takes its place.
    auto model = board({"##3", "#14", ".25"});
    // All three slides and falls happen in a single dropObjects call. The 1 leaves column 1 and
    // the 3 from column 2 slides into its place, leaving the top of column 2 empty.
    model->dropObjects();
    EXPECT_EQ(TestBoard::draw(*model), (tRows{"##.", "#34", "125"}));
    EXPECT_EQ(TestBoard::states(*model), (tRows{"   ", " S-", "S--"}));
}

TEST(MeadowModel, ColumnsAreSettledWhenNothingCanStillMoveInThem) {
    auto model = board({"1", "2", "3"});
    EXPECT_TRUE(model->isColumnSettled(0));
    // Row 2 is the top line. A falling piece anywhere in the column keeps it from being settled,
    // while STATE_22 does not.
    model->getObject(2, 0)->setFalling();
    EXPECT_FALSE(model->isColumnSettled(0));
    model->getObject(2, 0)->setState(cMeadowObjectModel::STATE_22);
    EXPECT_TRUE(model->isColumnSettled(0));

    TestBoard::build(*model, {"1", ".", "3"}, {5});
    EXPECT_FALSE(model->isColumnSettled(0)); // the 1 still has to fall
    // Locking the empty middle cell removes the only place the 1 could fall to.
    model->getCell(1, 0)->setLocks(1);
    EXPECT_TRUE(model->isColumnSettled(0));
    TestBoard::build(*model, {".", "2", "3"}, {5});
    EXPECT_FALSE(model->isColumnSettled(0)); // an empty top cell is still to be filled
}

TEST(MeadowModel, SourceCellsAreTheTopRowAndCellsNothingFeeds) {
    auto model = board({"#.#", "...", "..."});
    model->getCell(1, 2)->setLocks(1);
    // Row 2 is the top line. Its cells are sources even where no cell exists.
    EXPECT_TRUE(model->isSourceCell(2, 0, true)); // the top row, even without a cell
    EXPECT_FALSE(model->isSourceCell(1, 1, true));
    EXPECT_FALSE(model->isSourceCell(1, 1, false));
    EXPECT_FALSE(model->isSourceCell(0, 0, false));
    // Nothing above this locked empty cell has a cell to feed it.
    EXPECT_TRUE(model->isSourceCell(1, 2, false)); // locked and empty
    model->getCell(2, 1)->setAwaitedTrigger(3);
    // With the top middle cell waiting for a trigger, the cells below it count as sources.
    EXPECT_TRUE(model->isSourceCell(1, 0, false));
    EXPECT_TRUE(model->isSourceCell(1, 1, false));
}

TEST(MeadowModel, EmptyCellUnderADisabledCellIsRefilledDirectly) {
    auto model = board({".", ".", "."});
    // The disabled cell is the top one. The middle cell below it receives a new piece as if it
    // were a top cell.
    model->getCell(2, 0)->setAwaitedTrigger(9);
    model->dropObjects();
    EXPECT_EQ(TestBoard::draw(*model), (tRows{".", "5", "."}));
    EXPECT_EQ(TestBoard::states(*model), (tRows{" ", "A", " "}));
    // A piece in the appearing state is not moved until TestBoard::settle puts it to rest.
    model->dropObjects(); // an appearing piece waits for its view
    EXPECT_EQ(TestBoard::draw(*model), (tRows{".", "5", "."}));
    TestBoard::settle(*model);
    model->dropObjects();
    EXPECT_EQ(TestBoard::draw(*model), (tRows{".", ".", "5"}));
    EXPECT_EQ(TestBoard::states(*model), (tRows{" ", " ", "F"}));
    model->dropObjects();
    // After the piece falls to the bottom, the middle cell is refilled again.
    EXPECT_EQ(TestBoard::draw(*model), (tRows{".", "5", "5"}));
}

TEST(MeadowModel, AfterMoveCheckReportsNoMovesOncePerRest) {
    auto model = board({"12", "34"});
    int signals = 0;
    model->m_noMovesSignal.connect([&] { ++signals; });
    // The report is latched: a second check on the same board sends no second signal.
    model->checkAfterMove();
    model->checkAfterMove();
    EXPECT_EQ(signals, 1);
    EXPECT_TRUE(model->isNoMoveReported());

    model->removeObjectAt(1, 0);
    // Row 1 is the top line, so the emptied slot is refilled. A new appearing piece clears the
    // latch without a signal.
    model->checkAfterMove(); // a new piece appears
    EXPECT_FALSE(model->isNoMoveReported());
    EXPECT_EQ(signals, 1);
    model->getObject(1, 0)->setState8(); // its view is still bringing it in
    model->checkAfterMove();
    EXPECT_EQ(signals, 1);
    TestBoard::settle(*model);
    model->checkAfterMove();
    EXPECT_EQ(signals, 2);

    // The top line holds a run of three 1s. The check sends no signal and does not mark the run:
    // the horizontal count of (1, 1) stays 0.
    TestBoard::build(*model, {"111", "234"}, {5});
    model->checkAfterMove(); // a cascade: the controller pays it
    EXPECT_EQ(signals, 2);
    EXPECT_EQ(model->getObject(1, 1)->getHorizontalCount(), 0);
}

TEST(MeadowModel, AfterMoveCheckReportsNoMovesOnlyOnABoardAtRest) {
    // Boards without a move with something still on its way; once it rests the check reports.
    struct Case {
        const char* what;
        tRows rows;
        std::function<void(cMeadowModel&)> unsettle;
    } cases[] = {
        {"a piece still appearing", {"12", "34"}, [](cMeadowModel& m) { m.getObject(1, 0)->setAppearing(); }},
        {"a piece still falling",
         {"12", "34"},
         [](cMeadowModel& m) { m.getObject(1, 1)->setState(cMeadowObjectModel::FALLING); }},
        {"a piece hit by a bonus",
         {"12", "34"},
         [](cMeadowModel& m) { m.getObject(0, 0)->setState(cMeadowObjectModel::BLASTED); }},
        {"an empty cell frozen after a match", {"1.", "34"}, [](cMeadowModel& m) { m.getCell(1, 1)->setFrozen(true); }},
    };
    for (const Case& k : cases) {
        auto model = board(k.rows);
        int signals = 0;
        model->m_noMovesSignal.connect([&] { ++signals; });
        k.unsettle(*model);
        model->checkAfterMove();
        EXPECT_EQ(signals, 0) << k.what;
        // Unfreezing (1, 1) is harmless for the cases that never froze it.
        model->getCell(1, 1)->setFrozen(false);
        // Up to three settle-and-check passes are allowed, because a refill can bring in new
        // pieces that must come to rest first. Exactly one signal is expected in the end.
        for (int pass = 0; pass < 3 && signals == 0; ++pass) {
            TestBoard::settle(*model);
            model->checkAfterMove();
        }
        EXPECT_EQ(signals, 1) << k.what << ": once it rests";
    }
}

TEST(MeadowModel, StartFillMovesOneRowPerPassAndKeepsCategoryTen) {
    auto model = board({".", ".", "."});
    // With the start flag, each pass adds only one row: first a piece appears at the top.
    model->fillEmptyCells(true);
    EXPECT_EQ(TestBoard::draw(*model), (tRows{"5", ".", "."}));
    TestBoard::settle(*model);
    model->fillEmptyCells(true);
    EXPECT_EQ(TestBoard::draw(*model), (tRows{"5", "5", "."}));
    // After settling, the next pass moves that piece down a row (state D) and brings a new
    // appearing piece in above it. Both pieces are gathered in the new-object list.
    EXPECT_EQ(TestBoard::states(*model), (tRows{"A", "D", " "}));
    EXPECT_EQ(model->getNewObjects().size(), 2u);

    TestBoard::build(*model, {"1", "."}, {5});
    // Row 1 is the top line here.
    model->getObject(1, 0)->setType(102); // category 10 in the fixture
    model->fillEmptyCells(true);
    // A type in category 10 is kept by the start pass. The later non-start pass brings a piece of
    // type 102 down to the bottom slot.
    EXPECT_EQ(model->getObject(1, 0)->getType(), 102);
    model->fillEmptyCells(false);
    EXPECT_EQ(model->getObject(0, 0)->getType(), 102);
}

TEST(MeadowModel, DiagonalStartFillMakesOneMovePerCall) {
    auto model = board({"11", ".1", ".1"});
    // The frozen cell is the middle right one. The top right 1 has no straight path down.
    model->getCell(1, 1)->setFrozen(true);
    model->fillEmptyCellsDiagonal(true);
    // One call makes one move: the top right 1 slides diagonally to the middle left, and a new 5
    // appears at the top right. The empty bottom left slot waits for a later call.
    EXPECT_EQ(TestBoard::draw(*model), (tRows{"15", "11", ".1"}));
    EXPECT_TRUE(model->getObject(1, 0)->getFlagB());
    EXPECT_EQ(TestBoard::states(*model), (tRows{"-A", "D-", " -"}));
    EXPECT_TRUE(model->isBoardChanged());
}

TEST(MeadowModel, StartBoardHasNoRunAndAMoveForManySeeds) {
    const std::vector<tRows> shapes = {
        tRows(9, std::string(9, '.')),
        {"#.......#", ".........", "....#....", "...###...", ".........", ".........", "#.......#"},
        tRows(3, std::string(12, '.')),
    };
    for (size_t shape = 0; shape < shapes.size(); ++shape) {
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            Engine::randomSeed(seed);
            auto model = TestBoard::make(shapes[shape]);
            if (shape == 1)
                model->getCell(0, 4)->setLocks(1);
            model->generateStartBoard();
            for (int r = 0; r < model->getRows(); ++r)
                for (int c = 0; c < model->getColumns(); ++c) {
                    cMeadowObjectModel* piece = model->getObject(r, c);
                    // Every unblocked slot gets a piece and no blocked slot does. Each piece
                    // starts in the falling state.
                    EXPECT_EQ(piece != nullptr, !model->isCellBlocked(r, c)) << r << "," << c;
                    if (piece) {
                        EXPECT_EQ(piece->getState(), cMeadowObjectModel::FALLING);
                    }
                }
            TestBoard::settle(*model);
            // After settling, the board must have no run and at least one possible move.
            EXPECT_FALSE(model->hasMatches()) << shape << " seed " << seed;
            cVector2 first(-1.0f, -1.0f), second(-1.0f, -1.0f);
            EXPECT_TRUE(model->findPossibleMove(first, second)) << shape << " seed " << seed;
        }
    }
}

TEST(MeadowModel, CellWalledOffByLocksStaysEmptyUntilALockOpens) {
    // Under three locks in a row the middle cell is no source (enabled cells lie above it) and
    // no piece can fall or slide into it.
    Engine::randomSeed(5);
    auto model = TestBoard::make({".....", ".123.", ".....", "....."});
    for (int c = 1; c <= 3; ++c)
        model->getCell(2, c)->setLocks(1);
    model->generateStartBoard();
    TestBoard::settle(*model);
    tRows holes = TestBoard::draw(*model);
    // Every occupied slot becomes 'x', so the comparison checks only where the holes are, not
    // which types were drawn.
    for (std::string& line : holes)
        for (char& ch : line)
            ch = ch == '.' ? '.' : 'x';
    EXPECT_EQ(holes, (tRows{"xxxxx", "xxxxx", "xx.xx", "xxxxx"}));

    model->dropObjects();
    // With all three locks closed, dropping changes nothing.
    EXPECT_FALSE(model->isBoardChanged());
    model->getCell(2, 2)->setLocks(0);
    // Four drop-and-settle passes are expected to be enough to fill the opened column.
    for (int pass = 0; pass < 4; ++pass) {
        model->dropObjects();
        TestBoard::settle(*model);
    }
    for (const std::string& line : TestBoard::draw(*model))
        EXPECT_EQ(line.find('.'), std::string::npos) << line;
}

TEST(MeadowModel, StartBoardLeavesHiddenPiecesHidden) {
    Engine::randomSeed(21);
    auto model = TestBoard::make({".....", ".....", "..1..", ".....", "....."});
    model->getCell(2, 2)->setAwaitedTrigger(5);
    cMeadowObjectModel* hidden = model->getObject(2, 2);
    hidden->setState(cMeadowObjectModel::HIDDEN_STATE);
    model->generateStartBoard();
    // The hidden piece under the cell awaiting trigger 5 keeps its slot, state and type. Every
    // other slot gets a falling piece.
    EXPECT_EQ(model->getObject(2, 2), hidden);
    EXPECT_EQ(hidden->getState(), cMeadowObjectModel::HIDDEN_STATE);
    EXPECT_EQ(hidden->getType(), 1);
    EXPECT_EQ(TestBoard::states(*model), (tRows{"FFFFF", "FFFFF", "FFHFF", "FFFFF", "FFFFF"}));
}

TEST(MeadowModel, BoardThatCanNeverHaveAMoveFailsClearly) {
    for (const tRows& shape : {tRows{"..."}, tRows{"..", ".."}}) {
        Engine::randomSeed(3);
        auto model = TestBoard::make(shape);
        // The message names the board as "rows x columns", for example "1 x 3".
        const std::string size = std::to_string(model->getRows()) + " x " + std::to_string(model->getColumns());
        EXPECT_EQ(thrownText([&] { model->generateStartBoard(); }),
                  "cMeadowModel::generateStartBoard(): cannot make a start board with a possible move on a " + size +
                      " board");
    }
}

TEST(MeadowModel, VariantsCountLikeAnOdometer) {
    auto model = TestBoard::make({"11"}, {1, 2, 3});
    // A counter takes m_maxObjectsOnLevel + 1 values, here 3 over the 3 level types, so there are
    // 3 × 3 = 9 variants.
    model->m_maxObjectsOnLevel = 2;
    model->getNewObjects() = {model->getObject(0, 0), model->getObject(0, 1)};
    model->getVariantCounters() = {0, 0};
    std::vector<std::string> seen;
    // The first new piece is the fastest digit. Each advance steps its type, and a wrap carries
    // into the next piece. After the 8 variants other than the start, every counter has wrapped,
    // the call returns false and the board is back to "11".
    while (model->advanceVariant())
        seen.push_back(TestBoard::draw(*model)[0]);
    EXPECT_EQ(seen, (std::vector<std::string>{"21", "31", "12", "22", "32", "13", "23", "33"}));
    EXPECT_EQ(TestBoard::draw(*model)[0], "11");
}

TEST(MeadowModel, NextEmptyTypeCyclesThroughTheLevelTypes) {
    auto model = TestBoard::make({"2"}, {2, 4, 6});
    // The next type after 6 wraps to the first level type, 2.
    EXPECT_EQ(model->getNextEmptyType(2), 4);
    EXPECT_EQ(model->getNextEmptyType(6), 2);
    EXPECT_EQ(thrownText([&] { model->getNextEmptyType(5); }),
              "cMeadowModel::getNextEmptyType(): a given type was not found: 5");
}

TEST(MeadowModel, RearrangingTheNewPiecesStopsAtTheFirstVariantWithAMove) {
    auto model = TestBoard::make({"123", "231"}, {1, 2, 3});
    model->m_maxObjectsOnLevel = 3;
    cVector2 first(-1.0f, -1.0f), second(-1.0f, -1.0f);
    // The starting board must have no move, or rearranging has nothing to show.
    ASSERT_FALSE(model->findPossibleMove(first, second));
    // Row 1 is the top line, so the piece that varies is the 3 at the top right.
    model->getNewObjects() = {model->getObject(1, 2)};
    // 3 -> 1 gives no move; 1 -> 2 lets the left column's swap make 2 2 2.
    EXPECT_TRUE(model->rearrangeBoard());
    EXPECT_EQ(TestBoard::draw(*model), (tRows{"122", "231"}));
    // The counter stays on the variant that gave the move.
    EXPECT_EQ(model->getVariantCounters(), std::vector<int32_t>{2});

    // No variant of a 2 x 2 board has a move: every counter runs through and carries.
    TestBoard::build(*model, {"12", "21"}, {1, 2, 3});
    // With m_maxObjectsOnLevel 3 there are 4 counter values over 3 types, so a full run steps 1 →
    // 2 → 3 → 1 → 2. The failed search leaves the piece as a 2.
    model->getNewObjects() = {model->getObject(1, 0)};
    EXPECT_FALSE(model->rearrangeBoard());
    EXPECT_EQ(TestBoard::draw(*model), (tRows{"22", "21"}));
}

TEST(MeadowModel, RearrangementVariesOnlyFreePiecesAboveTheBottomRow) {
    auto model = TestBoard::make({"123", "345", "512"});
    model->getObject(2, 2)->setPrizeFlag(true);
    model->getObject(2, 2)->setType(101);
    model->getObject(1, 2)->setFalling();
    // Rows 2 and 1 are the top and middle lines. The bottom row, the prize piece (2, 2) and the
    // falling piece (1, 2) are left out, which leaves four pieces to vary.
    EXPECT_TRUE(model->rearrangeFreePieces());
    EXPECT_EQ(model->getNewObjects().size(), 4u);
    EXPECT_EQ(TestBoard::draw(*model)[2], "512");
    EXPECT_EQ(model->getObject(1, 2)->getType(), 5);
    EXPECT_EQ(model->getObject(2, 2)->getType(), 101);

    // A board no variant can help: each counter takes max_objects_on_level + 1 = 6 values over
    // 5 level types, so the run through every variant leaves both pieces one type further.
    TestBoard::build(*model, {"12", "34"});
    EXPECT_FALSE(model->rearrangeFreePieces());
    EXPECT_EQ(TestBoard::draw(*model), (tRows{"23", "34"}));
}

TEST(MeadowModel, MixingSwapsFreePiecesOnly) {
    auto model = TestBoard::make({"1"});
    // A single piece has nothing to swap with, yet mixing still succeeds and leaves that piece at
    // rest.
    EXPECT_TRUE(model->mixObjects());
    EXPECT_EQ(TestBoard::states(*model), tRows{"-"});

    Engine::randomSeed(11);
    TestBoard::build(*model, {"1234", "5123", "4512"});
    model->getObject(0, 0)->setBonusTag(201);
    model->getCell(2, 3)->setLocks(1);
    cMeadowObjectModel* tagged = model->getObject(0, 0);
    cMeadowObjectModel* locked = model->getObject(2, 3);
    std::multiset<int> before;
    for (cMeadowObjectModel* p : model->getObjectList(true))
        before.insert(p->getType());
    EXPECT_TRUE(model->mixObjects());
    std::multiset<int> after;
    for (cMeadowObjectModel* p : model->getObjectList(true))
        after.insert(p->getType());
    // Mixing only swaps pieces, so the multiset of types stays the same.
    EXPECT_EQ(before, after);
    // The tagged piece and the piece on the locked cell keep their slots. The tagged one is left
    // idle.
    EXPECT_EQ(model->getObject(0, 0), tagged);
    EXPECT_EQ(model->getObject(2, 3), locked);
    EXPECT_EQ(tagged->getState(), cMeadowObjectModel::IDLE);
    EXPECT_NE(TestBoard::draw(*model), (tRows{"1234", "5123", "4512"}));
    // After swapping, each piece's own row and column must match the slot that holds it.
    for (cMeadowObjectModel* p : model->getObjectList(true))
        EXPECT_EQ(model->getObject(p->getRow(), p->getColumn()), p);
}

} // namespace
