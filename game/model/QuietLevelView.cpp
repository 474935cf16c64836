/*
 * Plays a level's board logic with no animation. The constructor hooks the model's signals, which
 * either act at once or queue pieces and cells, and step() drains those queues once per call
 * before advancing the controller. Matches enter through showMatchedFigures, which grants figure
 * bonuses, sends, clones or removes pieces and freezes the hit cells until the next step. Piece
 * views are thin wrappers made on demand and kept per piece. isActive tells whether queued work
 * remains, and the destructor disconnects every signal.
 */
#include "game/model/QuietLevelView.h"

#include "game/model/BonusEffectLink.h"
#include "game/model/CellModel.h"
#include "game/model/MeadowController.h"
#include "game/model/MeadowFigure.h"
#include "game/model/MeadowModel.h"
#include "game/model/MeadowObjectModel.h"
#include "game/model/PassDownFeature.h"
#include "game/model/RandomDraw.h"
#include "game/model/Signal.h"
#include "game/model/VehicleViewLink.h"
#include "game/model/VehiclesFeature.h"

#include <iterator>
#include <set>

using Engine::cVector2;

namespace {

// Type category of the bonus pieces.
const int32_t kBonusPieceCategory = 11;
// The bought bonus that pecks even a frozen cell.
const int kChickenBonusType = 12;

// Always visible and enabled; setVisible and detachInput do nothing. It only hands back its piece.
class cPieceView : public IPieceView {
public:
    explicit cPieceView(cMeadowObjectModel* piece) : m_piece(piece) {}
    cMeadowObjectModel* getObject() override { return m_piece; }
    bool isVisible() override { return true; }
    void setVisible(bool) override {}
    bool isEnabled() override { return true; }
    void detachInput() override {}

private:
    cMeadowObjectModel* m_piece;
};

// Made on the stack for a single sendObjectToVehicle call.
class cVehicleView : public IVehicleView {
public:
    explicit cVehicleView(cVehicleModel* vehicle) : m_vehicle(vehicle) {}
    cVehicleModel* getVehicle() override { return m_vehicle; }

private:
    cVehicleModel* m_vehicle;
};

} // namespace

cQuietLevelView::cQuietLevelView(cMeadowModel& model, cMeadowController& controller)
    : m_model(model), m_controller(controller) {
    m_connections.push_back(
        model.m_objectPassedDownSignal.connect([this](cMeadowObjectModel* piece) { m_passedDown.push_back(piece); }));
    m_connections.push_back(model.m_prizeCellSignal.connect([this](int32_t row, int32_t column) {
        if (cMeadowObjectModel* piece = m_model.getObject(row, column))
            m_model.convertPrizeCell(piece, m_model.getCell(row, column));
    }));
    // Wave blasts are ignored; only a direct blast makes the bonus go off.
    m_connections.push_back(model.m_blastBonusSignal.connect([this](cMeadowObjectModel* piece, bool wave) {
        if (!wave)
            onBonusGoesOff(piece);
    }));
    m_connections.push_back(
        model.m_lightningBonusSignal.connect([this](cMeadowObjectModel* piece, bool) { onBonusGoesOff(piece); }));
    // A blast also tags the hit piece with BLAST_BONUS while its cell crashes; lightning does not.
    m_connections.push_back(model.m_cellBlastedSignal.connect([this](cCellModel* cell) { onCellHit(cell, true); }));
    m_connections.push_back(model.m_cellLightningSignal.connect([this](cCellModel* cell) { onCellHit(cell, false); }));
    // The board screen's no-moves panel mixes the board, as the mixing bonus does.
    m_connections.push_back(model.m_noMovesSignal.connect([this] { m_mixPending = true; }));
}

cQuietLevelView::~cQuietLevelView() {
    // Disconnecting keeps the lambdas, which capture this, from running after destruction.
    for (auto& connection : m_connections)
        connection.disconnect();
}

IPieceView* cQuietLevelView::view(cMeadowObjectModel* piece) {
    if (!piece)
        return nullptr;
    // The first call for a piece creates its view in m_views, which owns it; later calls return
    // the same view.
    auto& slot = m_views[piece];
    if (!slot)
        slot = std::make_unique<cPieceView>(piece);
    return slot.get();
}

void cQuietLevelView::finishLevel() {
    m_finished = true;
    m_controller.setInputLocked(true);
}

// Any piece not IDLE or HIDDEN_STATE counts as moving.
bool cQuietLevelView::hasMovingPiece() const {
    for (int32_t r = 0; r < m_model.getRows(); ++r)
        for (int32_t c = 0; c < m_model.getColumns(); ++c)
            if (cMeadowObjectModel* piece = m_model.getObject(r, c))
                if (piece->getState() != cMeadowObjectModel::IDLE &&
                    piece->getState() != cMeadowObjectModel::HIDDEN_STATE)
                    return true;
    return false;
}

bool cQuietLevelView::isActive() const {
    return m_exchange.first || m_swapBack.first || m_motion || m_mixPending || !m_passedDown.empty() ||
           !m_captured.empty() || !m_crashing.empty() || !m_frozen.empty();
}

void cQuietLevelView::mix() {
    m_model.mixObjects();
    // m_motion makes the next step reset the object states and continue the turn.
    m_motion = true;
    // The bees of the mix also break one lock, or wear one iron or wood cell: a cell of the
    // first kind the board has, in that order.
    std::vector<cCellModel*> kinds[4];
    for (int32_t r = 0; r < m_model.getRows(); ++r)
        for (int32_t c = 0; c < m_model.getColumns(); ++c) {
            cCellModel* cell = m_model.getCell(r, c);
            if (!cell || !cell->isEnabled())
                continue;
            // A cell can join both a lock list and a type list.
            if (cell->getLocks() == 2)
                kinds[0].push_back(cell);
            else if (cell->getLocks() == 1)
                kinds[1].push_back(cell);
            if (cell->getType() == 3)
                kinds[2].push_back(cell);
            else if (cell->getType() == 2)
                kinds[3].push_back(cell);
        }
    for (const auto& cells : kinds)
        if (!cells.empty()) {
            // crashCell with no effect skips the chosen cell if it is frozen, so the mix then
            // breaks nothing.
            cCellModel* cell = cells[size_t(RandomDraw::index(int32_t(cells.size())))];
            crashCell(cVector2(float(cell->getRow()), float(cell->getColumn())), nullptr);
            break;
        }
}

void cQuietLevelView::freeze(cCellModel* cell) {
    cell->setFrozen(true);
    m_frozen.push_back(cell);
}

void cQuietLevelView::openTriggerAt(const cVector2& position) {
    // At most one trigger opens per step, because step() clears the flag.
    if (m_triggerOpened)
        return;
    const cVector2 opened = m_model.getNeighbourPositions(position);
    // An x of -1 means no neighbouring trigger was found.
    if (opened.x == -1.0f)
        return;
    cCellModel* carrier = m_model.getCell(int32_t(opened.x), int32_t(opened.y));
    const int32_t trigger = carrier->getTriggerNumber();
    carrier->setTriggerNumber(0);
    m_model.getFiredTriggers().push_back(trigger);
    m_triggerOpened = true;
}

// On the player's move, a run of 4 gives a blast bonus. A run of 5 gives a row or column lightning
// and takes pieces around, and 6 or more only takes around. A cascade of 5 or more takes around.
// Shorter runs get nothing.
void cQuietLevelView::applyFigureBonus(cMeadowFigure& figure, bool cascade) {
    const int32_t n = figure.getPositionCount();
    if (!cascade && n == 4) {
        figure.setBonus(cMeadowObjectModel::BLAST_BONUS);
        return;
    }
    bool around = false;
    if (!cascade && n == 5) {
        figure.setBonus(figure.isRowFigure() ? cMeadowObjectModel::ROW_LIGHTNING_BONUS
                                             : cMeadowObjectModel::COLUMN_LIGHTNING_BONUS);
        around = true;
    } else if ((!cascade && n >= 6) || (cascade && n >= 5)) {
        around = true;
    }
    if (around)
        takeAround(figure);
}

void cQuietLevelView::takeAround(const cMeadowFigure& figure) {
    // The set, ordered by board place, counts once a piece that neighbours several positions of
    // the run.
    std::set<cMeadowObjectModel*, cByBoardPlace> around;
    std::vector<cMeadowObjectModel*> neighbours;
    for (const cVector2& at : figure.getPositions()) {
        neighbours.clear();
        m_model.collectNeighbours(at, neighbours);
        for (cMeadowObjectModel* piece : neighbours)
            if (piece && !piece->isBusy() && !piece->getPrizeFlag() && piece->getBonusTag() == 0 &&
                m_model.getTypeCategory(piece->getType()) != kBonusPieceCategory)
                around.insert(piece);
    }
    // A run of 5 captures FIVE_RUN_AROUND pieces; others capture half the neighbours rounded down,
    // so 7 neighbours give 3.
    int32_t count = figure.getPositionCount() == 5 ? FIVE_RUN_AROUND : int32_t(around.size() / 2);
    for (; count > 0 && !around.empty(); --count) {
        auto it = std::next(around.begin(), std::ptrdiff_t(RandomDraw::index(int32_t(around.size()))));
        (*it)->setCaptured();
        m_captured.push_back(*it);
        // Erasing the pick stops a piece from being captured twice. The captured pieces crash at
        // the next step.
        around.erase(it);
    }
}

void cQuietLevelView::showMatchedFigures(const tFigureList& matched, bool cascade) {
    // The copy keeps the cross marks out of the caller's list.
    tFigureList figures = matched;
    if (!cascade) {
        // Two figures of the player's move that cross leave a cross lightning where they cross.
        for (size_t i = 0; i < figures.size(); ++i)
            for (size_t j = i + 1; j < figures.size(); ++j)
                for (int32_t k = 0; k < figures[i].getPositionCount(); ++k)
                    for (int32_t m = 0; m < figures[j].getPositionCount(); ++m)
                        if (figures[i].getPosition(k) == figures[j].getPosition(m)) {
                            figures[i].setCrossLightningBonus(k);
                            figures[j].setCrossLightningBonus(m);
                            // The break only leaves the innermost loop, so each position of figure
                            // i can still mark one crossing.
                            break;
                        }
    }
    for (cMeadowFigure& figure : figures) {
        m_controller.playMatchSound();
        applyFigureBonus(figure, cascade);
        for (const cVector2& at : figure.getPositions()) {
            const int32_t row = int32_t(at.x), column = int32_t(at.y);
            cMeadowObjectModel* piece = m_model.getObject(row, column);
            if (!piece)
                continue;
            const int32_t state = piece->getState();
            // Pieces in these states are left as they are.
            if (state == cMeadowObjectModel::IDLE || state == cMeadowObjectModel::STATE_3 ||
                state == cMeadowObjectModel::DESTROYING || state == cMeadowObjectModel::STATE_22)
                continue;
            cCellModel* cell = m_model.getCell(row, column);
            // A locked cell takes the hit instead: 2 locks become 1 and the piece stays.
            if (cell->getLocks() > 0) {
                cell->setLocks(cell->getLocks() - 1);
                piece->setAtRest();
                continue;
            }
            // Cell types above 1 drop one per hit, 3 to 2 to 1.
            if (cell->getType() > 1)
                cell->setType(cell->getType() - 1);
            // Triggers open here only on the player's move; crashCell opens them on every hit.
            if (!cascade)
                openTriggerAt(at);
            // An accepting vehicle takes the piece. Otherwise the figure's valid bonus piece is
            // cloned in place and released, and any other piece is removed and released.
            if (cVehicleModel* vehicle = m_model.getVehiclesFeature()->sendObject(piece)) {
                cVehicleView vehicleView(vehicle);
                m_controller.sendObjectToVehicle(view(piece), &vehicleView);
            } else if (piece == figure.getBonusObject() && piece->isValid()) {
                // The bonus piece takes the matched piece's place.
                m_model.cloneObjectAt(piece);
                m_model.releaseObject(piece);
            } else {
                m_model.removeObjectFromGrid(piece);
                m_model.releaseObject(piece);
            }
            m_model.incMatchedObjects();
            // The frozen cell ignores further crashes this step unless the chicken bonus hits it.
            freeze(cell);
        }
        m_controller.onFigureMatched(figure);
    }
}

// Runs in a fixed order: the frozen check, one lock, the type wear, the trigger, and only then are
// captured or blasted pieces destroyed. A captured piece on a locked cell loses a lock and stays.
void cQuietLevelView::crashCell(const cVector2& position, IBonusEffect* effect) {
    const int32_t row = int32_t(position.x), column = int32_t(position.y);
    cCellModel* cell = m_model.getCell(row, column);
    cMeadowObjectModel* piece = m_model.getObject(row, column);
    if (!piece || !cell)
        return;
    const bool chicken = effect && effect->getBonusType() == kChickenBonusType;
    if (cell->isFrozen() && !chicken)
        return;
    if (cell->getLocks() > 0) {
        cell->setLocks(cell->getLocks() - 1);
        piece->setAtRest();
        return;
    }
    if (cell->getType() > 1)
        cell->setType(cell->getType() - 1);
    openTriggerAt(position);
    const int32_t state = piece->getState();
    if (state != cMeadowObjectModel::CAPTURED && state != cMeadowObjectModel::BLASTED)
        return;
    piece->setDestroying();
    if (cVehicleModel* vehicle = m_model.getVehiclesFeature()->sendObject(piece)) {
        cVehicleView vehicleView(vehicle);
        m_controller.sendObjectToVehicle(view(piece), &vehicleView);
    } else {
        // Crashing pieces are removed through the controller during step().
        m_crashing.push_back(piece);
    }
    m_model.incMatchedObjects();
    freeze(cell);
}

void cQuietLevelView::onBonusGoesOff(cMeadowObjectModel* piece) {
    // The crash happens while the piece still carries its bonus tag; the bonus charges after it.
    crashCell(piece->getPosition(), nullptr);
    piece->setBonusTag(0);
    m_model.addBonusPointsForObject(piece);
}

void cQuietLevelView::onCellHit(cCellModel* cell, bool blast) {
    cMeadowObjectModel* piece = m_model.getObject(cell->getRow(), cell->getColumn());
    // An idle, non-prize piece is marked blasted so the crash destroys it. The tag set for a blast
    // is cleared after the crash.
    if (piece && piece->getState() == cMeadowObjectModel::IDLE && !piece->getPrizeFlag()) {
        piece->setState(cMeadowObjectModel::BLASTED);
        if (blast)
            piece->setBonusTag(cMeadowObjectModel::BLAST_BONUS);
        m_model.addBonusPointsForObject(piece);
    }
    crashCell(cVector2(float(cell->getRow()), float(cell->getColumn())), nullptr);
    if (piece)
        piece->setBonusTag(0);
}

void cQuietLevelView::step(float dt) {
    // Clearing the trigger flag and unfreezing first lets this step's hits act again.
    m_triggerOpened = false;
    for (cCellModel* cell : std::exchange(m_frozen, {}))
        cell->setFrozen(false);
    bool finished = false;
    if (m_exchange.first) {
        auto pair = m_exchange;
        m_exchange = {};
        pair.first->getObject()->setIdle();
        pair.second->getObject()->setIdle();
        m_controller.onExchangeFinished(pair.first, pair.second);
    }
    if (m_swapBack.first) {
        m_swapBack.first->getObject()->setIdle();
        m_swapBack.second->getObject()->setIdle();
        m_swapBack = {};
    }
    // The pieces taken around a run are hit after a moment, those hit go after their crash.
    for (cMeadowObjectModel* piece : std::exchange(m_captured, {})) {
        // One that a bonus hit meanwhile is already on its way.
        if (piece->getState() != cMeadowObjectModel::CAPTURED)
            continue;
        // A captured piece crashed here joins m_crashing, which the next loop empties in this same
        // step.
        crashCell(piece->getPosition(), nullptr);
    }
    for (cMeadowObjectModel* piece : std::exchange(m_crashing, {})) {
        m_controller.removeObject(view(piece));
        finished = true;
    }
    if (m_motion) {
        m_motion = false;
        m_model.resetObjectStates();
        finished = true;
    }
    // continueTurn runs once if anything was removed or reset.
    if (finished)
        m_controller.continueTurn();
    // A pending mix runs after continueTurn, and its motion is settled at the next step.
    if (std::exchange(m_mixPending, false))
        mix();
    for (cMeadowObjectModel* piece : std::exchange(m_passedDown, {})) {
        // The type is read before the piece is released, and the payment goes by type alone.
        const int32_t type = piece->getType();
        m_model.releaseObject(piece);
        cPassDownFeature::payForObject(&m_model, type);
    }
    // A launched vehicle starts taking pieces at the next step.
    if (cVehicleModel* vehicle = m_model.getVehiclesFeature()->getActiveVehicle())
        if (vehicle->getState() == cVehicleModel::LAUNCHED_FRONT ||
            vehicle->getState() == cVehicleModel::LAUNCHED_BEHIND)
            vehicle->setState(cVehicleModel::TAKING_PIECES);
    // The controller advances by dt unless m_locked is set.
    if (!m_locked)
        m_controller.update(dt);
}
