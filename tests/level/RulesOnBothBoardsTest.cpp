// One table of rule cases played on both boards that move the model: the board screen as the
// map opens it, on the shipped layouts and looks, driven by mouse clicks, and the quiet board
// the level checker, the level generator and the greedy player stand on. Each case sets up the
// same level on the shipped model, makes the same moves, and after each move, once both boards
// have come to rest, their pieces, cells, money, bonus charges, gold prizes and vehicles must be
// the same. The rules' draws are pinned (RandomDraw): the board screen's looks draw from the
// engine's generator between them, and its columns fill in another order than the quiet
// board's, so new pieces take their types by column and the rules' other draws (the pieces a big
// run takes around it, slides, the mixing) come from a generator of their own, seeded alike
// before every move.

#include "game/model/MeadowModel.h"
#include "tests/level/BoardRig.h"
#include "tests/level/LooksOwner.h"
#include "tests/level/ShippedBoard.h"
#include "tests/level/TestStates.h"

#include "engine/core/Random.h"
#include "engine/core/WidgetSets.h"
#include "game/level/BoardParts.h"
#include "game/level/bonus/BonusEffect.h"
#include "game/level/field/FlyingNumber.h"
#include "game/level/field/MeadowFieldView.h"
#include "game/level/field/NoMovesPanel.h"
#include "game/model/CellModel.h"
#include "game/model/GameServices.h"
#include "game/model/MeadowController.h"
#include "game/model/QuietLevelView.h"
#include "game/model/RandomDraw.h"
#include "game/model/VehicleModel.h"
#include "game/model/VehiclesFeature.h"
#include "game/shell/LevelScreenLink.h"
#include "tests/model/BoardBuilder.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace Engine;

namespace {

using tRows = std::vector<std::string>;

// A move: the two pieces clicked in turn (row 0 the bottom row); the same piece twice sets a
// bonus piece off.
struct cMove {
    int row1, column1, row2, column2;
};

struct cSlot {
    int object; // the level's object index, 1 to 5
    int amount;
};

struct cRuleCase {
    const char* name;
    // Pieces, top row first: '1' to '8' a piece of that type, 'B', 'R', 'C', 'X' the blast, row,
    // column and cross lightning pieces, '.' no piece, '#' no cell.
    tRows pieces;
    // Cells, top row first (none: every cell plain): '.' plain, 'w' wood, 'i' iron, 'l' one lock,
    // 'L' two locks, 't' carries trigger 1, 'h' waits for trigger 1, 'v' turns its piece into a
    // vehicle piece, 'g' into a gold prize, 'G' a gold prize waiting for trigger 1, '#' no cell.
    tRows cells;
    std::vector<cMove> moves;
    // The level's vehicles, each a list of slots; they wait until a vehicle piece passes down.
    std::vector<std::vector<cSlot>> vehicles = {};
    // The types the new pieces of each column take in turn, cycling (none: 1, 1, 2 in the even
    // columns, 3, 3, 4 in the odd ones, which makes no run among new pieces but moves: a run
    // among new pieces would come or not with the order the columns fill in).
    tRows refills = {};
};

void PrintTo(const cRuleCase& rule, std::ostream* out) {
    *out << rule.name;
}

// The level types 1 to 5 stand for: the shipped model's first five.
const std::vector<int32_t> kLevelTypes = {1, 2, 3, 4, 5};

uint32_t cellCode(char c) {
    const uint32_t trigger = 65536u, awaited = 16777216u;
    switch (c) {
    case '#':
        return 0;
    case 'w':
        return 2;
    case 'i':
        return 3;
    case 'l':
        return 1 + 16;
    case 'L':
        return 1 + 32;
    case 't':
        return 1 + trigger;
    case 'h':
        return 1 + awaited;
    case 'v':
        return 1 + 256;
    case 'g':
        return 1 + 512;
    case 'G':
        return 1 + 512 + awaited;
    default:
        return 1;
    }
}

// The one level of the case, as the levels file holds it.
std::string levelsXml(const cRuleCase& rule) {
    const size_t rows = rule.pieces.size(), columns = rule.pieces[0].size();
    std::string text = "<Levels><Level size=\"" + std::to_string(columns) + " " + std::to_string(rows) + "\"><Rows>";
    for (size_t r = 0; r < rows; ++r) {
        const std::string& line = rule.cells.empty() ? rule.pieces[rows - 1 - r] : rule.cells[rows - 1 - r];
        std::string cells, objects;
        for (size_t c = 0; c < columns; ++c) {
            cells += (c ? "_" : "") + std::to_string(cellCode(line[c]));
            objects += c ? "_0" : "0";
        }
        text += "<Row cells=\"" + cells + "\" objects=\"" + objects + "\"/>";
    }
    text += "</Rows><Vehicles>";
    for (const auto& slots : rule.vehicles) {
        text += "<Vehicle money=\"0\" has_bonus=\"0\">";
        for (const cSlot& slot : slots)
            text +=
                "<Slot object=\"" + std::to_string(slot.object) + "\" amount=\"" + std::to_string(slot.amount) + "\"/>";
        text += "</Vehicle>";
    }
    return text + "</Vehicles></Level></Levels>";
}

int32_t pieceType(char c) {
    switch (c) {
    case 'B':
        return cMeadowObjectModel::BLAST_BONUS;
    case 'R':
        return cMeadowObjectModel::ROW_LIGHTNING_BONUS;
    case 'C':
        return cMeadowObjectModel::COLUMN_LIGHTNING_BONUS;
    case 'X':
        return cMeadowObjectModel::CROSS_LIGHTNING_BONUS;
    default:
        return c >= '1' && c <= '8' ? c - '0' : 0;
    }
}

// The level of the case on the model's board, with the pieces drawn in it, as a level starts
// from its record (prize pieces made, pieces on hidden cells hidden) but without a start board.
void setUpLevel(cMeadowModel& model, const cRuleCase& rule) {
    model.setEditorMode(true);
    model.loadLevel(0);
    model.setEditorMode(false);
    model.getLevelTypes() = kLevelTypes;
    model.getVehiclesFeature()->clear();
    model.getVehiclesFeature()->createLevelVehicles();
    const int32_t rows = model.getRows();
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < model.getColumns(); ++c) {
            const int32_t type = pieceType(rule.pieces[size_t(rows - 1 - r)][size_t(c)]);
            if (type == 0)
                continue;
            cMeadowObjectModel* piece = model.createObjectAt(r, c);
            piece->setType(type);
            if (type > 200)
                piece->setBonusTag(type);
            cCellModel* cell = model.getCell(r, c);
            if (!cell->isEnabled() && cell->getAwaitedTrigger() > 0)
                piece->setState(cMeadowObjectModel::HIDDEN_STATE);
        }
    model.convertPrizeCells();
    // A level with nothing left to clear would end at the first check.
    ++model.getGoldPrizesLeft();
}

// The rules' draws pinned while a board plays: the k-th new piece of a column, whichever board
// asks, and the other draws from their own generator.
class PinnedDraws {
public:
    explicit PinnedDraws(const tRows& columns) : m_columns(columns) {
        RandomDraw::pinNewPieces([this](int32_t column) { return next(column); });
        RandomDraw::pinDraws(kSeed);
    }
    ~PinnedDraws() {
        RandomDraw::pinNewPieces(nullptr);
        RandomDraw::pinDraws(std::nullopt);
    }
    PinnedDraws(const PinnedDraws&) = delete;
    PinnedDraws& operator=(const PinnedDraws&) = delete;
    // Each move starts the draws afresh, whatever the board before it drew.
    static void reseed() { RandomDraw::pinDraws(kSeed); }

private:
    int32_t next(int32_t column) {
        const int32_t k = m_drawn[column]++;
        if (size_t(column) < m_columns.size() && !m_columns[size_t(column)].empty()) {
            const std::string& types = m_columns[size_t(column)];
            return types[size_t(k) % types.size()] - '0';
        }
        return (column % 2 ? "334" : "112")[k % 3] - '0';
    }

    static constexpr uint32_t kSeed = 7;
    tRows m_columns;
    std::map<int32_t, int32_t> m_drawn;
};

// What the rules have made of the level: pieces and cells (top row first), money, the bonus
// charges, gold prizes left, the vehicles (state and loaded/needed of each slot) and whether
// the level was won.
std::string snapshot(cMeadowModel& model, bool finished) {
    std::ostringstream text;
    const int32_t rows = model.getRows(), columns = model.getColumns();
    for (int32_t r = rows - 1; r >= 0; --r) {
        std::string pieces, cells;
        for (int32_t c = 0; c < columns; ++c) {
            cCellModel* cell = model.getCell(r, c);
            cMeadowObjectModel* piece = model.getObject(r, c);
            char p = '.';
            if (!cell || cell->getType() == 0)
                p = '#';
            else if (piece)
                p = TestBoard::typeChar(piece->getType());
            pieces += p;
            char k = '#';
            if (cell && cell->getType() != 0) {
                k = cell->getType() == 2 ? 'w' : cell->getType() == 3 ? 'i' : '.';
                if (cell->getLocks() > 0)
                    k = char('0' + cell->getLocks());
                if (cell->getTriggerNumber() > 0)
                    k = 't';
                if (!cell->isEnabled())
                    k = 'h';
            }
            cells += k;
        }
        text << pieces << "  " << cells << "\n";
    }
    text << "money " << model.getResourcePoints(1) << ", bonus charges";
    for (cGameResource* bonus : model.getBonuses())
        text << " " << bonus->id << "=" << bonus->points << (bonus->charged ? "+" : "");
    text << ", gold prizes left " << model.getGoldPrizesLeft() << ", vehicles";
    for (const auto& vehicle : model.getVehiclesFeature()->getVehicles()) {
        text << " [" << vehicle->getState();
        for (const cVehicleSlotRecord& slot : vehicle->getSlots())
            text << " " << slot.loaded << "/" << slot.needed;
        text << "]";
    }
    text << " and " << model.getVehiclesFeature()->getProcessedVehicles().size() << " gone" << (finished ? ", won" : "")
         << "\n";
    return text.str();
}

// The live widgets of a type: the root widgets a board leaves to delete themselves.
template <class T> int countLive() {
    int count = 0;
    for (IFrameWidget* widget : getLiveWidgets())
        count += dynamic_cast<T*>(widget) ? 1 : 0;
    return count;
}

// Frames of rest a board must show before it counts as settled: three checks of the controller.
constexpr int kRestFrames = 12;
constexpr int kFrameLimit = 3000;

class RulesOnBothBoards : public ::testing::TestWithParam<cRuleCase> {
protected:
    void TearDown() override {
        closeScreen();
        GameServices::setGameSounds(nullptr);
    }

    // The case on the quiet board: a snapshot at rest before the first move and after each.
    std::vector<std::string> playQuiet(const cRuleCase& rule) {
        std::vector<std::string> snapshots;
        TestModel::ModelHold quietModel;
        quietModel.makeShipped(levelsXml(rule));
        setUpLevel(*quietModel, rule);
        PinnedDraws draws(rule.refills);
        cMeadowController controller(quietModel.get(), nullptr, false);
        cQuietLevelView view(*quietModel, controller);
        controller.setLevelView(&view);
        auto settle = [&] {
            int rest = 0;
            for (int frame = 0; frame < kFrameLimit && rest < kRestFrames && !view.isFinished(); ++frame) {
                view.step(TestSupport::UiHarness::FRAME_TIME);
                cVehicleModel* vehicle = quietModel->getVehiclesFeature()->getActiveVehicle();
                const bool driving = vehicle && (vehicle->getState() == cVehicleModel::LAUNCHED_FRONT ||
                                                 vehicle->getState() == cVehicleModel::LAUNCHED_BEHIND);
                rest = view.isActive() || quietModel->hasBusyObject() || driving ? 0 : rest + 1;
            }
            snapshots.push_back(snapshot(*quietModel, controller.isLevelFinished()));
        };
        settle();
        for (const cMove& move : rule.moves) {
            PinnedDraws::reseed();
            controller.objectClicked(view.view(quietModel->getObject(move.row1, move.column1)));
            controller.objectClicked(view.view(quietModel->getObject(move.row2, move.column2)));
            settle();
        }
        controller.setLevelView(nullptr);
        return snapshots;
    }

    // The case on the board screen, played by mouse clicks on its cells.
    std::vector<std::string> playScreen(const cRuleCase& rule) {
        std::vector<std::string> snapshots;
        BoardParts::setBonusEffectFactory([](cMeadowView* board, cMeadowModel* model, int type) {
            return static_cast<IBonusEffect*>(cBonusEffect::create(board, model, type));
        });
        TestLevel::writeShippedBoard(ui);
        ui.start();
        TestLevel::loadShippedLooks(owner.states, ui);
        GameServices::setGameSounds(&sounds);
        model.makeShipped(levelsXml(rule));
        // The model seeds the engine's generator with the time, and the looks drawn from it set
        // when each piece falls in: a fixed seed plays the same frames on every run.
        Engine::randomSeed(5);
        setUpLevel(*model, rule);
        PinnedDraws draws(rule.refills);
        controller = std::make_unique<cMeadowController>(model.get(), nullptr, false);
        board = owner.startLevel(model.get(), controller.get());
        settleScreen();
        snapshots.push_back(snapshot(*model, controller->isLevelFinished()));
        for (const cMove& move : rule.moves) {
            PinnedDraws::reseed();
            click(move.row1, move.column1);
            click(move.row2, move.column2);
            settleScreen();
            snapshots.push_back(snapshot(*model, controller->isLevelFinished()));
        }
        return snapshots;
    }

    void click(int row, int column) {
        const cVector2 at = board->getFieldView()->getCellPosition(row, column);
        ui.click(at.x, at.y);
        ui.step();
    }

    // Frames until the board screen has been at rest for a while: nothing moves, falls in, flies
    // to a vehicle or waits for its turn, no vehicle drives in, no trigger opens, no mix runs.
    void settleScreen() {
        int rest = 0;
        for (int frame = 0; frame < kFrameLimit && rest < kRestFrames; ++frame) {
            ui.step();
            if (controller->isLevelFinished())
                break;
            cMeadowFieldView* field = board->getFieldView();
            cVehicleModel* vehicle = model->getVehiclesFeature()->getActiveVehicle();
            const bool driving = vehicle && (vehicle->getState() == cVehicleModel::LAUNCHED_FRONT ||
                                             vehicle->getState() == cVehicleModel::LAUNCHED_BEHIND);
            const bool moving = board->isFieldBusy() || model->hasBusyObject() || field->isTriggerEffectRunning() ||
                                !field->getPrizeCells().empty() || !field->getMotions().getToVehicle().empty() ||
                                !field->getMotions().getMixing().empty() ||
                                !field->getMotions().getNewLevelFalls().empty() || countLive<cNoMovesPanel>() > 0 ||
                                controller->isTriggerHold() || controller->isInputLocked() || driving;
            rest = moving ? 0 : rest + 1;
        }
    }

    void closeScreen() {
        if (isWidgetAlive(board)) {
            board->close();
            ui.step();
        }
        board = nullptr;
        // Flying numbers are root widgets that delete themselves once flown.
        for (int frame = 0; frame < 200 && countLive<cFlyingNumber>() > 0; ++frame)
            ui.step();
        controller.reset();
    }

    TestSupport::UiHarness ui;
    TestLevel::SoundBook sounds;
    TestLevel::LooksOwner owner;
    TestModel::ModelHold model;
    std::unique_ptr<cMeadowController> controller;
    cMeadowView* board = nullptr;
};

TEST_P(RulesOnBothBoards, LeaveTheSameBoardAndMoney) {
    const cRuleCase& rule = GetParam();
    const std::vector<std::string> quiet = playQuiet(rule);
    const std::vector<std::string> screen = playScreen(rule);
    ASSERT_EQ(quiet.size(), screen.size());
    for (size_t i = 0; i < quiet.size(); ++i)
        EXPECT_EQ(screen[i], quiet[i]) << (i == 0 ? std::string("at the start") : "after move " + std::to_string(i))
                                       << "\nboard screen:\n"
                                       << screen[i] << "quiet board:\n"
                                       << quiet[i];
}

// The moves name model rows: row 0 is the bottom row, the last one drawn.
const cRuleCase kRuleCases[] = {
    {"ThreeInARowGoesAndTheColumnsFallAndRefill",
     {"123451", "345123", "512343", "234512", "452233", "223453"},
     {},
     {{0, 2, 1, 2}}},
    {"ThreeInAColumnGoesAndItsColumnRefills",
     {"123451", "345123", "512345", "234512", "453234", "123451"},
     {},
     {{2, 1, 2, 2}}},
    {"ASwapWithoutARunGoesBack", {"123451", "345123", "512343", "234512", "452233", "223453"}, {}, {{3, 0, 3, 1}}},
    {"NewPiecesThatMakeARunGoInACascade",
     {"123451", "345123", "512343", "234512", "452233", "223453"},
     {},
     {{0, 2, 1, 2}},
     {},
     {"45", "41", "42"}},
    {"FourInARowLeavesABlastPiece", {"123451", "345123", "512345", "234512", "452234", "223241"}, {}, {{0, 2, 1, 2}}},
    {"FiveInARowLeavesARowLightningAndTakesThePiecesAround",
     {"123451", "345123", "512345", "234512", "452534", "223221"},
     {},
     {{0, 2, 1, 2}}},
    // Fourteen pieces around: eight are taken, the others bounce.
    {"FiveInARowInTheMiddleTakesEightOfThePiecesAround",
     {"5341151", "1255332", "2134135", "2252214", "5421543", "1231541", "4352254"},
     {},
     {{3, 2, 2, 2}}},
    {"CrossingRunsLeaveACrossLightning",
     {"123451", "345123", "514345", "232512", "452134", "223251"},
     {},
     {{0, 2, 0, 3}}},
    // The gold prize leaves at the start; the locked piece above its cell cannot fall in.
    {"APieceSlidesDiagonallyIntoACellUnderALock",
     {"12345", "34513", "51234", "23453", "45123"},
     {".....", ".....", ".....", "..l..", "..g.."},
     {}},
    {"ALockedPieceInARunLosesALockAndStays",
     {"123451", "345123", "512343", "234512", "452233", "223453"},
     {"......", "......", "......", "......", "......", ".L...."},
     {{0, 2, 1, 2}}},
    {"WoodAndIronUnderARunWearDown",
     {"123451", "345123", "512343", "234512", "452233", "223453"},
     {"......", "......", "......", "......", "......", "wi...."},
     {{0, 2, 1, 2}}},
    // Bonus pieces go off in the top row, and locks hold the pieces beside what they hit: a
    // piece beside a hit cell that unfroze before its neighbours would slide in on the board
    // screen, where the cells unfreeze in the order of the frame's walk.
    {"ABlastPieceSetOffHitsTheEightCellsAround",
     {"12B45", "34512", "51231", "23451", "44543"},
     {"lw.wl", "lwwwl", ".....", ".....", "....."},
     {{4, 2, 4, 2}}},
    {"ARowLightningSetOffHitsItsRow",
     {"12R45", "34512", "51231", "23451", "44543"},
     {"w...i", ".....", ".....", ".....", "....."},
     {{4, 2, 4, 2}}},
    // The blast and the lightning both hit the iron and the wood cell: the second hit finds the
    // cell frozen and is lost.
    {"ABlastThatHitsALightningSetsItOffAndACellIsHitOnce",
     {"12B45", "345R2", "51231", "23451", "44543"},
     {"l...l", "wiw.w", ".....", ".....", "....."},
     {{4, 2, 4, 2}}},
    {"ARunBesideATriggerOpensTheHiddenCells",
     {"345121", "123451", "345123", "512345", "234512", "452234", "223451"},
     {"hhhhh.", "......", "......", "......", "......", ".t....", "......"},
     {{0, 2, 1, 2}}},
    {"AGoldPrizeThatReachesTheBottomPassesDownAndPays",
     {"123451", "345123", "512345", "234512", "451213", "124335"},
     {"......", "......", "......", "......", "....g.", "......"},
     {{0, 5, 1, 5}}},
    {"AVehiclePieceSendsAVehicleThatTakesTheMatchedPieces",
     {"123451", "345113", "512345", "234512", "452214", "223451"},
     {"......", "......", "......", "......", "......", ".....v"},
     {{0, 2, 1, 2}},
     {{{2, 3}}}},
    // Two pieces of a type at most: no run and no move, before the mix and after it.
    {"ABoardWithoutAMoveIsMixedAndTheBeesWearACell", {"123", "451", "234"}, {"..w", ".i.", "..."}, {}},
};

std::string caseName(const ::testing::TestParamInfo<cRuleCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, RulesOnBothBoards, ::testing::ValuesIn(kRuleCases), caseName);

} // namespace
