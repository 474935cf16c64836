// The road of a move on the field view: the frame that steps the motion lists (cFieldMotions),
// the swap and the swap back, the matched figures with their bonuses and the pieces around
// them, hits on single cells with their sounds, and pieces passed down.

#include "game/level/field/MeadowFieldView.h"

#include "engine/core/FrameRegistry.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/Random.h"
#include "engine/core/WidgetSets.h"
#include "game/level/field/BoardScreenLink.h"
#include "game/level/field/MeadowCellView.h"
#include "game/level/field/MeadowObjectView.h"
#include "game/level/field/SelectionSprite.h"
#include "game/level/field/WaveSprite.h"
#include "game/model/AwardManagerLink.h"
#include "game/model/BonusEffectLink.h"
#include "game/model/CellModel.h"
#include "game/model/GameServices.h"
#include "game/model/GameSoundsLink.h"
#include "game/model/MeadowController.h"
#include "game/model/ModelGrid.h"
#include "game/model/ModelRecords.h"
#include "game/model/RandomDraw.h"
#include "game/model/VehicleViewLink.h"
#include "game/model/VehiclesFeature.h"

#include <algorithm>
#include <cstddef>
#include <set>
#include <sstream>

using namespace Engine;

namespace {

// Does nothing when the sounds service is missing.
void playSound(const char* id) {
    if (IGameSounds* sounds = GameServices::getGameSounds())
        sounds->play(id);
}

// Every piece the board counts as matched may reach the matched-pieces award.
void checkMatchesAward(cMeadowController* controller) {
    // Without a controller or award manager, no award is checked.
    if (IAwardManager* awards = controller ? controller->getAwardManager() : nullptr)
        awards->checkAwardNMatches();
}

// Hands a vehicle model to the controller as an IVehicleView. addFlyingObject builds it on the
// stack, so the pointer the controller gets is valid only during that call.
class cVehicleLink : public IVehicleView {
public:
    explicit cVehicleLink(cVehicleModel* vehicle) : m_vehicle(vehicle) {}
    cVehicleModel* getVehicle() override { return m_vehicle; }

private:
    cVehicleModel* m_vehicle;
};

} // namespace

// ---- The frame ----

void cMeadowFieldView::process() {
    // The rules run on fixed steps. Frame time builds up in a double, and stepRules runs once for
    // each whole RULES_STEP, with the remainder carried over. With a step of 0.01, a 0.025 frame
    // gives two steps and leaves 0.005.
    cBackground::process();
    m_rulesClock += double(frameDelta());
    while (m_rulesClock >= double(RULES_STEP)) {
        m_rulesClock -= double(RULES_STEP);
        ++m_rulesSteps;
        stepRules(RULES_STEP);
    }
}

// Order within one step: board rules, idle shakes, motions, and then each cell's freeze countdown.
void cMeadowFieldView::stepRules(float dt) {
    if (m_boardView)
        m_boardView->stepRules(dt);
    // As each piece's own frame would: only while it is enabled and shown.
    for (size_t i = 0; i < m_shakingPieces.size();) {
        cMeadowObjectView* view = m_shakingPieces[i];
        if (isWidgetAlive(view) && (!isInProcessList(view) || view->stepIdleShake(dt)))
            ++i;
        else
            m_shakingPieces.erase(m_shakingPieces.begin() + std::ptrdiff_t(i));
    }
    stepMotions(dt);
    for (auto& entry : m_cells)
        entry.second->stepFreeze(dt);
}

// A piece is added at most once, so it shakes once per rules step.
void cMeadowFieldView::addShakingPiece(cMeadowObjectView* view) {
    if (std::find(m_shakingPieces.begin(), m_shakingPieces.end(), view) == m_shakingPieces.end())
        m_shakingPieces.push_back(view);
}

// Removes every copy of the view from the list.
void cMeadowFieldView::forgetShakingPiece(cMeadowObjectView* view) {
    m_shakingPieces.erase(std::remove(m_shakingPieces.begin(), m_shakingPieces.end(), view), m_shakingPieces.end());
}

void cMeadowFieldView::stepMotions(float dt) {
    if (m_triggerEffectRunning)
        stepTriggerEffect(dt);
    m_blastWave->step(dt);
    // showPrizeCell returns false while a cell must wait, so that cell stays listed and is retried
    // on the next step.
    for (auto it = m_prizeCells.begin(); it != m_prizeCells.end();)
        it = showPrizeCell(it->x, it->y) ? m_prizeCells.erase(it) : std::next(it);
    // m_soundClock counts the time since the last crash sound. updateMatchedFigures and crashCell
    // play a crash sound only when it exceeds m_cellCrashBufferTime, and then reset it to 0.
    m_soundClock += dt;
    // When the move's motions finish, the controller goes on with its turn.
    const bool finished = m_motions.stepMove(dt);
    if (finished && m_controller)
        m_controller->continueTurn();
    // On the step the new-level falls land, the tips, mixing, vehicle, end-level falls and bonus
    // tracking wait for the next step.
    if (stepNewLevelFalls(dt))
        return;
    if (m_arrivalDone)
        showArrivalTips();
    stepMixingEffect(dt);
    m_motions.stepToVehicle(dt);
    m_motions.stepEndLevelFalls(dt);
    trackBonusTarget();
}

// The end-level falls start after the cell icons are cleared. The visible cells shake only if
// startEndLevelFalls reports true, and the selection is hidden.
void cMeadowFieldView::startEndLevelEffect(float) {
    playSound("object_fall_end_level");
    for (auto& entry : m_cells)
        entry.second->clearIcons();
    if (m_motions.startEndLevelFalls())
        for (auto& entry : m_cells)
            if (entry.second->isVisible())
                entry.second->startRandomShake(true);
    m_selection->hide();
}

// Drops every running motion and resets the pieces' states in the grid.
void cMeadowFieldView::resetForReplay() {
    m_motions.clear();
    m_grid->resetObjectStates();
}

// ---- Swap and swap back ----

void cMeadowFieldView::exchangeObjects(cMeadowObjectModel* a, cMeadowObjectModel* b) {
    // Both pieces need a view and the EXCHANGING state; otherwise a string literal is thrown. The
    // selection is hidden before those checks.
    m_selection->hide();
    cMeadowObjectView* first = m_boardView->getGameObjectView(a);
    cMeadowObjectView* second = m_boardView->getGameObjectView(b);
    if (!first || !second)
        throw "cMeadowFieldView::exchangeObjects(): view objects were not found for given model objects.";
    if (a->getState() != cMeadowObjectModel::EXCHANGING || b->getState() != cMeadowObjectModel::EXCHANGING)
        throw "cMeadowFieldView::exchangeObjects(): model objects have not EXCHANGING state.";
    m_motions.startExchange(first, second);
}

void cMeadowFieldView::swapBack(cMeadowObjectView* a, cMeadowObjectView* b) {
    m_motions.startSwapBack(a, b);
}

// ---- Falls and refills ----

void cMeadowFieldView::startObjectMotions() {
    m_motions.startObjectMotions();
}

void cMeadowFieldView::onObjectPassedDown(cMeadowObjectModel* piece) {
    // Only a piece with a view moves. The sound follows the grid's gold prize type first, then its
    // vehicle type.
    cMeadowObjectView* view = m_boardView ? m_boardView->getGameObjectView(piece) : nullptr;
    if (!view)
        return;
    m_motions.startPassDown(view);
    if (piece->getType() == m_grid->getGoldPrizeObjectType())
        playSound("gold_down");
    else if (piece->getType() == m_grid->getVehicleObjectType())
        playSound("truck_down");
}

void cMeadowFieldView::addFlyingObject(cVehicleModel* vehicle, cMeadowObjectView* view) {
    // The view leaves input and is hidden. Only a controller sends it on to the vehicle, so
    // without one the piece just stays hidden.
    view->detachInput();
    view->hide();
    cVehicleLink link(vehicle);
    if (m_controller)
        m_controller->sendObjectToVehicle(view, &link);
}

void cMeadowFieldView::openTriggerAt(const cVector2& position) {
    // Ignored while a spiral runs. An x of -1 from getNeighbourPositions means no trigger is
    // started.
    if (m_triggerEffectRunning)
        return;
    const cVector2 found = m_grid->getNeighbourPositions(position);
    if (found.x != -1.0f)
        startTriggerEffect(found);
}

// ---- Matches ----

void cMeadowFieldView::updateMatchedFigures(const tFigureList& matched, bool cascade) {
    // The figures are copied, so the cross marks and the positions blanked below go into the list
    // handed to addDyingFigure.
    tFigureList figures = matched;
    if (!cascade) {
        // Two figures of the player's move that cross share a cross lightning at the crossing.
        for (size_t i = 0; i < figures.size(); ++i)
            for (size_t j = i + 1; j < figures.size(); ++j)
                for (int k = 0; k < figures[i].getPositionCount(); ++k)
                    for (int m = 0; m < figures[j].getPositionCount(); ++m)
                        if (figures[i].getPosition(k) == figures[j].getPosition(m)) {
                            figures[i].setCrossLightningBonus(k);
                            figures[j].setCrossLightningBonus(m);
                            break;
                        }
    }
    // These flags collect what the matches broke, for one crash sound after all figures.
    bool lockFlag = false, ironFlag = false, woodFlag = false;
    for (cMeadowFigure& figure : figures) {
        if (m_controller)
            m_controller->playMatchSound();
        // Runs before any position is blanked, because matchAroundFigure throws on a blank
        // position.
        applyFigureBonus(figure, cascade);
        const int n = figure.getPositionCount();
        for (int j = 0; j < n; ++j) {
            const cVector2 at = figure.getPosition(j);
            const int row = int(at.x), column = int(at.y);
            cMeadowObjectModel* piece = m_grid->getObject(row, column);
            const int32_t state = piece ? piece->getState() : 0;
            // A position with no piece, or a piece in one of these states, is blanked to (-1, -1)
            // and skipped.
            if (!piece || state == cMeadowObjectModel::STATE_3 || state == cMeadowObjectModel::DESTROYING ||
                state == cMeadowObjectModel::IDLE || state == cMeadowObjectModel::STATE_22) {
                figure.setPosition(j, -1, -1);
                continue;
            }
            cMeadowObjectView* view = m_boardView->getGameObjectView(piece);
            cCellModel* cell = m_grid->getCell(row, column);
            cMeadowCellView* cellView = findCellView(row, column);
            if (!cellView) {
                std::ostringstream text;
                text << "cMeadowFieldView::updateMatchedFigures(): cell view is 0 in pos(" << row << ", " << column
                     << ")";
                throw std::string(text.str());
            }
            // A locked cell loses one lock instead of its piece: the piece stays and comes to
            // rest. A cell with two locks keeps its piece through two matches.
            if (cell->getLocks() > 0) {
                cell->setLocks(cell->getLocks() - 1);
                cellView->updateFromModel();
                figure.setPosition(j, -1, -1);
                lockFlag = true;
                piece->setAtRest();
                if (m_controller)
                    ++m_controller->getSeriesLocksRemoved();
                continue;
            }
            // Each match drops a cell type above 1 by one level. Type 2 sets the wood flag and
            // type 3 the iron flag.
            if (cell->getType() > 1) {
                woodFlag = woodFlag || cell->getType() == 2;
                ironFlag = ironFlag || cell->getType() == 3;
                cellView->spawnParts(false);
                cell->setType(cell->getType() - 1);
                cellView->updateFromModel();
            }
            // Only the player's own move opens triggers; cascades never do.
            if (!cascade)
                openTriggerAt(at);
            // There are three outcomes. A vehicle takes the piece, and its position is blanked.
            // The figure's valid bonus piece is cloned and shown as the bonus, and its position
            // stays. Otherwise the piece is matched, removed from the grid and recorded in the
            // figure.
            if (cVehicleModel* vehicle = m_records->getVehiclesFeature()->sendObject(piece)) {
                addFlyingObject(vehicle, view);
                m_grid->removeObjectFromGrid(piece);
                figure.setPosition(j, -1, -1);
            } else if (piece == figure.getBonusObject() && piece->isValid()) {
                cMeadowObjectModel* copy = m_grid->cloneObjectAt(piece);
                m_boardView->showBonusObject(copy);
                if (view && view->getObject() == piece)
                    view->hide();
                m_grid->releaseObject(piece);
            } else {
                if (view)
                    view->startMatch();
                m_grid->removeObjectFromGrid(piece);
                figure.getRemovedObjects().push_back(piece);
            }
            m_records->incMatchedObjects();
            checkMatchesAward(m_controller);
            cellView->freezeForDelay();
            // The bigger the figure, the bigger the crush: 3, 4, 5 and more pieces.
            cellView->startCrushAnimation(n >= 3 && n <= 5 ? n - 3 : 3);
        }
        m_motions.addDyingFigure(figure);
    }
    // At most one crash sound per buffer time, whatever number of figures matched.
    if (m_soundClock > m_cellCrashBufferTime) {
        m_soundClock = 0;
        playCrashSound(lockFlag, ironFlag, woodFlag, false);
    }
}

// A move of 4 gets a blast bonus and nothing more. A move of 5 gets a row or column lightning plus
// the burst around it. Moves of 6 or more, and cascades of 5 or more, get only the burst. Sizes 6
// and 7, and sizes above 7, play their own sounds.
void cMeadowFieldView::applyFigureBonus(cMeadowFigure& figure, bool cascade) {
    const int n = figure.getPositionCount();
    if (!cascade && n == 4) {
        figure.setBonus(cMeadowObjectModel::BLAST_BONUS);
        return;
    }
    bool around = false;
    if (!cascade && n == 5) {
        playSound("simple_match");
        figure.setBonus(figure.isRowFigure() ? cMeadowObjectModel::ROW_LIGHTNING_BONUS
                                             : cMeadowObjectModel::COLUMN_LIGHTNING_BONUS);
        around = true;
    } else if ((!cascade && n >= 6) || (cascade && n >= 5)) {
        around = true;
    }
    if (around) {
        matchAroundFigure(figure);
        if (m_boardView)
            m_boardView->shakeIdleObjects();
    }
    if (n == 6 || n == 7)
        playSound("match_67");
    else if (n > 7)
        playSound("best_match");
}

void cMeadowFieldView::matchAroundFigure(cMeadowFigure& figure) {
    // The set is ordered by cByBoardPlace, so a piece next to several figure cells counts once.
    // Busy, prize and tagged pieces, and category 11, are left out.
    std::set<cMeadowObjectModel*, cByBoardPlace> around;
    std::vector<cMeadowObjectModel*> neighbours;
    for (const cVector2& at : figure.getPositions()) {
        if (at.x == -1.0f || at.y == -1.0f)
            throw "cMeadowFieldView::matchAroundFigure(): figure's object position is (-1, -1)";
        neighbours.clear();
        m_grid->collectNeighbours(at, neighbours);
        for (cMeadowObjectModel* piece : neighbours)
            if (piece && !piece->isBusy() && !piece->getPrizeFlag() && piece->getBonusTag() == 0 &&
                m_records->getTypeCategory(piece->getType()) != 11)
                around.insert(piece);
    }
    // A figure of 5 captures m_fig5AroundObjects random neighbours, and the rest bounce after
    // m_fig5BouncingDelay. Larger figures capture half, rounded down, and the rest bounce with no
    // delay: 7 neighbours give 3 captures and 4 bounces.
    int k = 0;
    float delay = 0;
    if (figure.getPositionCount() == 5) {
        k = m_fig5AroundObjects;
        delay = m_fig5BouncingDelay;
    } else {
        k = int(around.size() / 2);
    }
    while (k > 0 && !around.empty()) {
        auto it = std::next(around.begin(), RandomDraw::index(int(around.size())));
        cMeadowObjectModel* piece = *it;
        around.erase(it);
        if (cMeadowObjectView* view = m_boardView->getGameObjectView(piece)) {
            view->captureWithDelay(m_perimeterEffectDelay);
            m_motions.addDelayedCapture(view);
        }
        --k;
    }
    if (around.empty())
        return;
    // The centre is the view of the first figure position that still has a piece. If that view is
    // missing, the centre stays (0, 0).
    cVector2 centre(0, 0);
    for (const cVector2& at : figure.getPositions())
        if (cMeadowObjectModel* piece = m_grid->getObject(int(at.x), int(at.y))) {
            if (cMeadowObjectView* view = m_boardView->getGameObjectView(piece))
                centre = view->getPosition();
            break;
        }
    for (cMeadowObjectModel* piece : around)
        if (cMeadowObjectView* view = m_boardView->getGameObjectView(piece)) {
            // Each leftover neighbour bounces along its offset from the centre.
            const cVector2 away = view->getPosition() - centre;
            view->startBounce(away.x, away.y, delay);
            m_motions.addBouncing(view);
        }
}

// ---- Hits on single cells ----

void cMeadowFieldView::crashCell(const cVector2& position, IBonusEffect* effect) {
    // The position carries the row in x and the column in y. A hit needs a piece, a cell and a
    // cell view. A frozen cell ignores every hit except an effect of bonus type 12.
    const int row = int(position.x), column = int(position.y);
    cCellModel* cell = m_grid->getCell(row, column);
    cMeadowCellView* cellView = findCellView(row, column);
    cMeadowObjectModel* piece = m_grid->getObject(row, column);
    if (!piece || !cell || !cellView)
        return;
    const bool chicken = effect && effect->getBonusType() == 12;
    if (cell->isFrozen() && !chicken)
        return;
    bool lockFlag = false, ironFlag = false, woodFlag = false;
    cMeadowObjectView* view = m_boardView->getGameObjectView(piece);
    // A lock takes the hit, as in a match: one lock comes off, the decoration is hidden and the
    // piece is kept.
    if (cell->getLocks() > 0) {
        cell->setLocks(cell->getLocks() - 1);
        if (m_controller)
            ++m_controller->getSeriesLocksRemoved();
        lockFlag = true;
        cellView->updateFromModel();
        if (view)
            view->getDecoration()->hide();
        piece->setAtRest();
    } else {
        if (cell->getType() > 1) {
            woodFlag = cell->getType() == 2;
            ironFlag = cell->getType() == 3;
            cellView->spawnParts(false);
            cell->setType(cell->getType() - 1);
            cellView->updateFromModel();
        }
        cellView->startCrushAnimation(0);
        openTriggerAt(position);
        const int32_t state = piece->getState();
        // Only a piece already CAPTURED or BLASTED is destroyed. Other pieces see only the cell
        // change and the trigger check.
        if (state == cMeadowObjectModel::CAPTURED || state == cMeadowObjectModel::BLASTED) {
            piece->setDestroying();
            if (cVehicleModel* vehicle = m_records->getVehiclesFeature()->sendObject(piece)) {
                if (view)
                    addFlyingObject(vehicle, view);
                m_grid->removeObjectFromGrid(piece);
            } else if (view) {
                view->startDestroy();
                m_motions.addCrashing(view);
                view->removeFireEffect();
            }
            m_records->incMatchedObjects();
            checkMatchesAward(m_controller);
            cellView->freezeForDelay();
        }
    }
    // The plain crash sound is only for direct hits, not for hits from a model signal or from a
    // bonus effect.
    if (m_soundClock > m_cellCrashBufferTime) {
        m_soundClock = 0;
        playCrashSound(lockFlag, ironFlag, woodFlag, !m_crashFromSignal && !effect);
    }
}

void cMeadowFieldView::playOneOf(const std::vector<std::string>& ids) {
    IGameSounds* sounds = GameServices::getGameSounds();
    if (!sounds || ids.empty())
        return;
    // The draw is divided by 32768, so the index stays below ids.size() only for draws under
    // 32768. A draw of 16384 with three ids gives 1.5, which is index 1.
    const size_t index = size_t(float(randomNext()) / 32768.0f * float(ids.size()));
    sounds->playSingle(ids[index], m_cellCrashBufferTime, 0);
}

void cMeadowFieldView::playCrashSound(bool lock, bool iron, bool wood, bool plainCrash) {
    // The sound follows this priority: lock, then iron, then wood, then the plain crash.
    if (lock)
        playOneOf(m_chainCrashSounds);
    else if (iron)
        playOneOf(m_ironCrashSounds);
    else if (wood)
        playOneOf(m_woodCrashSounds);
    else if (plainCrash)
        playSound("object_crash");
}
