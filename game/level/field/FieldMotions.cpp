/*
 * Keeps the field's piece views in motion, one list per kind of motion: exchanges, swap backs,
 * matched figures, crashes, delayed captures, bounces, appearing, descending, falling, landing,
 * mixing, passing down to the vehicle, and the falls at a level's start and end. The start
 * functions set each view's target and put it on its list. The step functions advance every list
 * once per frame through stepMotionList and run a list's finish action on the entries that end.
 * stepMove reports whether any piece settled, and the controller hears of finished exchanges,
 * matched figures and removed views.
 */
#include "game/level/field/FieldMotions.h"

#include "game/level/field/BoardScreenLink.h"
#include "game/level/field/FlyingNumber.h"
#include "game/level/field/MeadowFieldView.h"
#include "game/level/field/MeadowObjectView.h"
#include "game/level/field/SelectionSprite.h"
#include "game/model/MeadowController.h"
#include "game/model/ModelGrid.h"
#include "game/model/ModelRecords.h"
#include "game/model/PassDownFeature.h"

using namespace Engine;

// ---- Starting motions ----

void cFieldMotions::startExchangePair(cMeadowObjectView* a, cMeadowObjectView* b) {
    // The pair counts as horizontal when the x positions differ. Forward means b is not left of a
    // (or, vertically, not above it). Example: a at (100,200) and b at (150,200) gives a
    // horizontal exchange with a moving forward and b backward.
    const cVector2 pa = a->getPosition(), pb = b->getPosition();
    const bool horizontal = pa.x != pb.x;
    const bool forward = horizontal ? !(pb.x < pa.x) : !(pb.y < pa.y);
    // Each view heads for the cell position the field gives for that view itself.
    a->setTargetPosition(m_field.getCellPositionOfView(a));
    a->startExchange(horizontal, forward);
    b->setTargetPosition(m_field.getCellPositionOfView(b));
    b->startExchange(horizontal, !forward);
}

void cFieldMotions::startExchange(cMeadowObjectView* a, cMeadowObjectView* b) {
    startExchangePair(a, b);
    m_exchangePairs.emplace_back(a, b);
}

// The motion is the same as an exchange. Only the list differs, so when it ends the selection is
// shown again instead of the controller hearing of an exchange.
void cFieldMotions::startSwapBack(cMeadowObjectView* a, cMeadowObjectView* b) {
    startExchangePair(a, b);
    m_swapBackPairs.emplace_back(a, b);
}

// Only pieces in the appearing, descending, falling or sliding states start a motion, and pieces
// without a view are skipped. A sliding piece goes into the falling list with the slide flag set.
void cFieldMotions::startObjectMotions() {
    cModelGrid* grid = m_field.getGrid();
    IBoardScreen* board = m_field.getBoardView();
    const int rows = m_field.getRowCount(), columns = m_field.getColumnCount();
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            cMeadowObjectModel* piece = grid->getObject(row, column);
            if (!piece)
                continue;
            const int32_t state = piece->getState();
            if (state != cMeadowObjectModel::APPEARING && state != cMeadowObjectModel::DESCENDING &&
                state != cMeadowObjectModel::FALLING && state != cMeadowObjectModel::SLIDING)
                continue;
            cMeadowObjectView* view = board->getGameObjectView(piece);
            if (!view)
                continue;
            const cVector2 cellPosition = m_field.getCellPosition(row, column);
            view->setTargetPosition(cellPosition);
            if (state == cMeadowObjectModel::APPEARING) {
                // An appearing piece starts right on its cell, so it appears in place instead of
                // moving there.
                view->setPosition(cellPosition);
                view->startAppear();
                m_appearing.push_back(view);
            } else if (state == cMeadowObjectModel::DESCENDING) {
                view->startDescend();
                m_descending.push_back(view);
            } else {
                view->startFall(cMeadowFieldView::LAYOUT_HEIGHT, state == cMeadowObjectModel::SLIDING);
                m_falling.push_back(view);
            }
        }
}

void cFieldMotions::startPassDown(cMeadowObjectView* view) {
    view->startFall(cMeadowFieldView::LAYOUT_HEIGHT, true);
    view->setTargetPosition(cVector2(50, 700));
    // The view goes into the list that stepToVehicle advances. On arrival, it pays out and
    // releases the piece.
    m_toVehicle.push_back(view);
}

void cFieldMotions::startNewLevelFalls(float startY) {
    const int rows = m_field.getRowCount(), columns = m_field.getColumnCount();
    m_newLevelFalls.clear();
    // Walks column by column. Each visible piece is placed at startY above its own cell and falls
    // to it, while a hidden piece is only hidden.
    for (int column = 0; column < columns; ++column)
        for (int row = 0; row < rows; ++row) {
            cMeadowObjectModel* piece =
                m_field.pieceOrThrow("startNewLevelEffect", "model object is not valid in cell", row, column);
            if (!piece)
                continue;
            cMeadowObjectView* view = m_field.getBoardView()->getGameObjectView(piece);
            if (!view)
                continue;
            if (piece->getState() == cMeadowObjectModel::HIDDEN_STATE) {
                view->hide();
                continue;
            }
            m_newLevelFalls.push_back(view);
            const cVector2 target = m_field.getCellPosition(row, column);
            view->setTargetPosition(target);
            view->setPosition(cVector2(target.x, startY));
            view->startNewLevelFall();
        }
}

bool cFieldMotions::startEndLevelFalls() {
    cModelGrid* grid = m_field.getGrid();
    IBoardScreen* board = m_field.getBoardView();
    const int rows = m_field.getRowCount(), columns = m_field.getColumnCount();
    m_endLevelFalls.clear();
    m_endLevelEffectDone = false;
    // The rows are spread over the board's height, whatever the effect's length.
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            cMeadowObjectModel* piece = grid->getObject(row, column);
            if (!piece || piece->isBusy())
                continue;
            if (cMeadowObjectView* view = board->getGameObjectView(piece)) {
                view->startEndLevelFall(m_field.getScreenHeight(), rows);
                m_endLevelFalls.push_back(view);
            }
        }
    // With no piece to drop, the effect counts as done at once: the board hears of its end inside
    // this call, and the result is false.
    if (!m_endLevelFalls.empty())
        return true;
    m_endLevelEffectDone = true;
    if (board)
        board->onEndLevelEffectFinished();
    return false;
}

// ---- The frame ----

bool cFieldMotions::stepMove(float dt) {
    cMeadowController* controller = m_field.getController();
    bool finished = false;
    // The pair is stepped as one: the second view's step runs only when the first one's returns
    // false.
    auto stepPair = [dt](tViewPair& pair) { return pair.first->stepExchange(dt) || pair.second->stepExchange(dt); };
    stepMotionList(m_exchangePairs, stepPair, [controller](tViewPair& pair) {
        pair.first->endExchange();
        pair.second->endExchange();
        if (controller)
            controller->onExchangeFinished(pair.first, pair.second);
    });
    stepMotionList(m_swapBackPairs, stepPair, [this, controller](tViewPair& pair) {
        pair.first->endExchange();
        pair.second->endExchange();
        m_field.getSelection()->show();
        if (controller)
            controller->updateSelection(pair.first->getObject(), pair.second->getObject());
        else
            m_field.updateSelection();
    });
    // The finished flag is set by matched figures, finished crashes, appears, descents and
    // landings, and by falls that stop over free space. Exchanges, swap backs, delayed captures
    // and bounces leave it alone.
    stepMotionList(
        m_dyingFigures, [&](cMeadowFigure& figure) { return stepFigure(figure, dt); },
        [&](cMeadowFigure& figure) {
            finished = true;
            if (controller)
                controller->onFigureMatched(figure);
        });
    stepMotionList(
        m_crashing, [dt](cMeadowObjectView* view) { return view->stepDestroy(dt); },
        [&](cMeadowObjectView* view) {
            finished = true;
            if (controller)
                controller->removeObject(view);
        });
    stepMotionList(
        m_delayedCaptures, [dt](cMeadowObjectView* view) { return view->stepDelay(dt); },
        [this](cMeadowObjectView* view) {
            // When the delay runs out, the piece is marked captured and its cell is crashed
            // without a bonus effect.
            view->getObject()->setCaptured();
            m_field.crashCell(view->getObject()->getPosition(), nullptr);
        });
    stepMotionList(
        m_bouncing, [dt](cMeadowObjectView* view) { return view->stepBounce(dt); }, [](cMeadowObjectView*) {});
    stepMotionList(
        m_appearing, [dt](cMeadowObjectView* view) { return view->stepAppear(dt); },
        [&](cMeadowObjectView*) { finished = true; });
    stepMotionList(
        m_descending, [dt](cMeadowObjectView* view) { return view->stepDescend(dt); },
        [&](cMeadowObjectView*) { finished = true; });
    stepMotionList(
        m_falling, [dt](cMeadowObjectView* view) { return view->stepFall(dt); },
        [&](cMeadowObjectView* view) {
            cMeadowObjectModel* piece = view->getObject();
            // A piece with free space below it stops at rest and takes input again. Any other
            // piece lands, and since the landing list is stepped after this one, a new lander
            // already takes its first landing step in this frame.
            if (m_field.getGrid()->hasFreeSpaceBelow(piece)) {
                // It falls on with the next drop the controller asks for.
                piece->setAtRest();
                view->attachInput();
                finished = true;
            } else {
                view->startLanding();
                m_landing.push_back(view);
            }
        });
    stepMotionList(
        m_landing, [dt](cMeadowObjectView* view) { return view->stepLanding(dt); },
        [&](cMeadowObjectView*) { finished = true; });
    return finished;
}

bool cFieldMotions::stepFigure(cMeadowFigure& figure, float dt) {
    std::vector<cMeadowObjectModel*>& pieces = figure.getRemovedObjects();
    // An empty figure counts as ended at once, so a figure whose pieces were already cleared also
    // ends on its next step.
    if (pieces.empty())
        return true;
    IBoardScreen* board = m_field.getBoardView();
    bool ended = false;
    // Views are stepped in order until the first one whose match step returns true, and the views
    // after it are not stepped in that frame. Pieces without a view are skipped.
    for (cMeadowObjectModel* piece : pieces) {
        cMeadowObjectView* view = board->getGameObjectView(piece);
        if (view && view->stepMatch(dt)) {
            ended = true;
            break;
        }
    }
    if (!ended)
        return false;
    // Once the figure ends, only pieces in STATE_3 are hidden and released. The list is then
    // emptied so the figure cannot release them twice.
    for (cMeadowObjectModel* piece : pieces) {
        if (piece->getState() != cMeadowObjectModel::STATE_3)
            continue;
        if (cMeadowObjectView* view = board->getGameObjectView(piece))
            view->hide();
        m_field.getGrid()->releaseObject(piece);
    }
    pieces.clear();
    return true;
}

bool cFieldMotions::stepNewLevelFalls(float dt, const std::function<void(cMeadowObjectView*)>& landed) {
    // Returns false when no fall is running, and true only in the frame in which the last fall
    // ends. landed runs after each view has started landing.
    if (m_newLevelFalls.empty())
        return false;
    stepMotionList(
        m_newLevelFalls, [dt](cMeadowObjectView* view) { return view->stepNewLevelFall(dt); },
        [&](cMeadowObjectView* view) {
            view->startLanding();
            m_landing.push_back(view);
            landed(view);
        });
    return m_newLevelFalls.empty();
}

bool cFieldMotions::stepMixing(float dt) {
    // Returns false when no mixing is running, and true only in the frame in which the last mixing
    // ends.
    if (m_mixing.empty())
        return false;
    stepMotionList(
        m_mixing, [dt](cMeadowObjectView* view) { return view->stepMixing(dt); }, [](cMeadowObjectView*) {});
    return m_mixing.empty();
}

void cFieldMotions::stepToVehicle(float dt) {
    stepMotionList(
        m_toVehicle, [dt](cMeadowObjectView* view) { return view->stepFall(dt); },
        [this](cMeadowObjectView* view) {
            cMeadowObjectModel* piece = view->getObject();
            // The type is read before the piece is released, because the payout depends on it. A
            // flying number appears only for a positive payout.
            const int32_t type = piece->getType();
            m_field.getGrid()->releaseObject(piece);
            const int32_t money = cPassDownFeature::payForObject(m_field.getRecords(), type);
            IBoardScreen* board = m_field.getBoardView();
            if (money > 0) {
                auto* number = new cFlyingNumber(nullptr, 100, 700, money, false, "Meadow/View/FlyingNumber.xml");
                if (board)
                    board->holdPassing(number);
            }
            view->hide();
            if (board)
                board->updateInfoPanel();
        });
}

void cFieldMotions::stepEndLevelFalls(float dt) {
    // An empty list returns at once, so the board hears of the end only in the frame in which the
    // last fall finishes.
    if (m_endLevelFalls.empty())
        return;
    stepMotionList(
        m_endLevelFalls, [dt](cMeadowObjectView* view) { return view->stepEndLevelFall(dt); },
        [this](cMeadowObjectView* view) {
            if (cMeadowController* controller = m_field.getController())
                controller->removeObject(view);
        });
    m_endLevelEffectDone = m_endLevelFalls.empty();
    if (m_endLevelEffectDone)
        if (IBoardScreen* board = m_field.getBoardView())
            board->onEndLevelEffectFinished();
}

// Drops the views from the listed motions without running any finish action. Delayed captures,
// bounces, passes to the vehicle and the level falls are left as they are.
void cFieldMotions::clear() {
    m_exchangePairs.clear();
    m_swapBackPairs.clear();
    m_dyingFigures.clear();
    m_appearing.clear();
    m_descending.clear();
    m_crashing.clear();
    m_mixing.clear();
    m_falling.clear();
    m_landing.clear();
}

// Passes to the vehicle and the falls at a level's start and end do not count here.
bool cFieldMotions::isBusy() const {
    if (!m_exchangePairs.empty() || !m_swapBackPairs.empty() || !m_dyingFigures.empty())
        return true;
    for (const auto* list :
         {&m_appearing, &m_descending, &m_crashing, &m_delayedCaptures, &m_mixing, &m_bouncing, &m_falling, &m_landing})
        if (!list->empty())
            return true;
    return false;
}
