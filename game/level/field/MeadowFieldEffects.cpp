// The field view's level effects: the cells arriving and the pieces falling in at the start of
// a level, the arrival tips and the input unlock that follows, the trigger spiral, the blink
// wave and the bees of the mixing bonus.

#include "engine/core/DocumentHold.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/Panel.h"
#include "engine/gui/PyroEffect.h"
#include "game/level/field/BoardScreenLink.h"
#include "game/level/field/MeadowCellView.h"
#include "game/level/field/MeadowFieldView.h"
#include "game/level/field/MeadowObjectView.h"
#include "game/level/field/SelectionSprite.h"
#include "game/model/AwardManagerLink.h"
#include "game/model/CellModel.h"
#include "game/model/GameResource.h"
#include "game/model/GameServices.h"
#include "game/model/GameSoundsLink.h"
#include "game/model/MeadowController.h"
#include "game/model/MeadowObjectModel.h"
#include "game/model/ModelGrid.h"
#include "game/model/ModelRecords.h"
#include "game/model/RandomDraw.h"
#include "game/model/TutorialManagerLink.h"
#include "game/shell/RandomFloat.h"
#include "game/shell/TutorialManager.h"

#include <sstream>

using namespace Engine;

namespace {

// Piece types watched while the new-level pieces land: stepNewLevelFalls keeps the first view of
// each type as the anchor for its arrival tip.
const int VEHICLE_PIECE = 101;
const int GOLD_PIECE = 102;
// Bonus type whose award stepMixingEffect checks when the bees finish, and which bonusTip maps to
// a tip id.
const int MIX_BONUS_TYPE = 71;
// The arrival tips: the cells of the tip positions in their order, the prize pieces, the bonuses.
const int CELL_TIPS[] = {12, 13, 14, 15, 20};
// Tip ids shown at the recorded vehicle and gold piece views in showArrivalTips.
const int VEHICLE_TIP = 19;
const int GOLD_TIP = 18;

// Maps a bonus type to the tip shown at its panel button. Any other type gives -1, and
// showArrivalTips then skips the button lookup, so no tip can show for it.
int bonusTip(int bonusType) {
    switch (bonusType) {
    case 11:
        return 5;
    case 31:
        return 7;
    case 41:
        return 8;
    case MIX_BONUS_TYPE:
        return 11;
    default:
        return -1;
    }
}

// Does nothing when the sounds service is missing.
void playSound(const char* id) {
    if (IGameSounds* sounds = GameServices::getGameSounds())
        sounds->play(id);
}

} // namespace

// ---- Start of a level ----

void cMeadowFieldView::startCellsArrival() {
    // Cleared first so each cell view is listed once. Each view starts its border arrival here,
    // and onUpdate steps the list; when the list drains, the new level falls start.
    m_cellArrivals.clear();
    for (auto& entry : m_cells) {
        entry.second->startBorderArrive(m_arriveEffectTime);
        m_cellArrivals.push_back(entry.second);
    }
    // A board without cells goes straight on to the falls.
    if (m_cellArrivals.empty())
        startNewLevelEffect();
}

// Uses the same border arrival, but on its own list: onUpdate steps m_cellReArrivals and starts no
// falls when it empties.
void cMeadowFieldView::restartCellsArrival() {
    m_cellReArrivals.clear();
    for (auto& entry : m_cells) {
        entry.second->startBorderArrive(m_arriveEffectTime);
        m_cellReArrivals.push_back(entry.second);
    }
}

void cMeadowFieldView::startNewLevelEffect() {
    // The fall offset is minus two cell heights, so 64-high cells give -128. Without a cell
    // prototype the offset is 0.
    m_motions.startNewLevelFalls(-2 * (m_cellPrototype ? m_cellPrototype->getSize().y : 0.0f));
    playSound("object_fall_new_level");
    // Nothing to fall in: the level opens at once.
    if (m_motions.getNewLevelFalls().empty())
        onNewLevelFallsDone();
}

bool cMeadowFieldView::stepNewLevelFalls(float dt) {
    // The callback runs for each view the falls report. It keeps only the first vehicle view and
    // the first gold view; a view with no object counts as type 0 and is never kept.
    const bool landed = m_motions.stepNewLevelFalls(dt, [this](cMeadowObjectView* view) {
        const int type = view->getObject() ? view->getObject()->getType() : 0;
        if (type == VEHICLE_PIECE && !m_vehicleTipView)
            m_vehicleTipView = view;
        if (type == GOLD_PIECE && !m_goldTipView)
            m_goldTipView = view;
    });
    // When the falls report landed, the level opens, and the true result makes stepMotions skip
    // the rest of that step.
    if (landed)
        onNewLevelFallsDone();
    return landed;
}

void cMeadowFieldView::onNewLevelFallsDone() {
    // While this flag is set, each stepMotions call runs showArrivalTips. That function clears the
    // flag only once it unlocks the board.
    m_arrivalDone = true;
    if (m_boardView)
        m_boardView->lockVehiclePanel(false);
    // Drops the grid's transient cell flags before play begins.
    m_grid->clearTransientCellFlags();
    // A level save keeps the frozen flag of cells that a match had frozen for a moment; no cell
    // view counts that moment down after a resume, and a frozen cell never fills again.
    for (int row = 0; row < m_rows; ++row)
        for (int column = 0; column < m_columns; ++column)
            if (cCellModel* cell = m_grid->getCell(row, column))
                cell->setFrozen(false);
}

// The tips about what this level holds, once its pieces are in; the board opens when none
// shows and none is on screen.
void cMeadowFieldView::showArrivalTips() {
    // Each checkAndShow result is ORed in, so a single tip that shows is enough to keep the board
    // locked this step.
    bool shown = false;
    if (cTutorialManager* tutorial = cTutorialManager::getInstance()) {
        // Index i of m_tipPositions uses CELL_TIPS[i], so there can be no more positions than the
        // five tip ids. An x of -1 marks a slot with no tip.
        for (size_t index = 0; index < m_tipPositions.size(); ++index)
            if (m_tipPositions[index].x != -1)
                shown |= tutorial->checkAndShow(CELL_TIPS[index], cTutorialManager::TIP_ARROW, nullptr, nullptr,
                                                m_tipPositions[index], false);
        // These tips point at the views kept while the pieces landed. A view whose tip shows is
        // also highlighted.
        for (auto [tipId, view] :
             {std::make_pair(VEHICLE_TIP, m_vehicleTipView), std::make_pair(GOLD_TIP, m_goldTipView)})
            if (view &&
                tutorial->checkAndShow(tipId, cTutorialManager::TIP_ARROW, view, nullptr, view->getPosition(), false)) {
                view->setHighlighted(true);
                shown = true;
            }
        // A bonus tip needs a mapped tip id, a board view with a button for that type, and a
        // nonzero available count.
        for (cGameResource* bonus : m_records->getAvailableBonuses()) {
            const int tipId = bonusTip(bonus->type);
            // A board without a bonus panel (the editor's) has no button to point at.
            cWidget* button = m_boardView && tipId >= 0 ? m_boardView->findBonusButton(bonus->type) : nullptr;
            if (button && bonus->available != 0)
                shown |= tutorial->checkAndShow(tipId, cTutorialManager::TIP_ARROW, button, nullptr, cVector2(), false);
        }
    }
    // A tip still on screen also keeps the board locked. Because stepMotions repeats this call
    // each rules step, the unlock waits until the player closes the tip.
    ITutorialManager* tutorial = GameServices::getTutorialManager();
    if (shown || (tutorial && tutorial->hasCurrentTip()))
        return;
    // The controller owns the input lock when there is one; without it the view unlocks itself.
    if (m_controller)
        m_controller->setInputLocked(false);
    else
        setInputLocked(false);
    if (m_boardView)
        m_boardView->lockVehiclePanel(false);
    // The pieces' motions start, and the flag is cleared so the unlock runs once per arrival.
    startObjectMotions();
    m_arrivalDone = false;
}

void cMeadowFieldView::onUpdate() {
    cBackground::onUpdate();
    const float dt = frameDelta();
    // Only the first arrival chains on: when its list drains in this frame, the new level falls
    // start. The re-arrival list below starts nothing.
    if (!m_cellArrivals.empty()) {
        stepMotionList(
            m_cellArrivals, [dt](cMeadowCellView* view) { return view->stepBorderArrive(dt); },
            [](cMeadowCellView*) {});
        if (m_cellArrivals.empty())
            startNewLevelEffect();
    }
    stepMotionList(
        m_cellReArrivals, [dt](cMeadowCellView* view) { return view->stepBorderArrive(dt); }, [](cMeadowCellView*) {});
    // The blink line moves by m_waveSpeed * dt on both axes until its y reaches twice the screen
    // height. A speed of 400 on a 600-high screen makes a pass of 1200 / 400 = 3 units of dt. Then
    // a random pause between m_waveIntervals.x and m_waveIntervals.y is drawn.
    if (m_waveRunning) {
        m_blinkLine->setPosition(m_blinkLine->getPosition() + cVector2(m_waveSpeed * dt, m_waveSpeed * dt));
        if (m_blinkLine->getPosition().y >= 2 * m_screenHeight) {
            m_waveRunning = false;
            m_nextWaveTime = randomFloat(m_waveIntervals.x, m_waveIntervals.y);
        }
    } else {
        // Once the pause runs out, the line starts again from (0, 0).
        m_nextWaveTime -= dt;
        if (m_nextWaveTime <= 0) {
            m_waveRunning = true;
            m_blinkLine->setPosition(cVector2(0, 0));
        }
    }
}

// ---- The trigger spiral ----

void cMeadowFieldView::startTriggerEffect(const cVector2& position) {
    // The position carries the row in x and the column in y. If there is no cell there, no effect
    // starts and no state changes.
    cCellModel* carrier = m_grid->getCell(int(position.x), int(position.y));
    if (!carrier)
        return;
    m_triggerEffectRunning = true;
    m_triggerOrigin = position;
    // The carrier's trigger number is taken and reset to 0 in the model, so the same cell cannot
    // start it again.
    m_triggerNumber = carrier->getTriggerNumber();
    carrier->setTriggerNumber(0);
    // The spiral starts toward lower rows, with legs of length 1, and is stepped before its first
    // cell.
    m_triggerDirection = cVector2(-1, 0);
    m_legsAtLength = 0;
    m_legLength = 1;
    m_legStep = 0;
    // The first cell waits the full start delay. stepTriggerEffect shrinks m_triggerStepDelay
    // after each cell that starts.
    m_triggerStepDelay = m_triggerCountdown = m_triggerStepStartDelay;
    // One flag per board edge: low row, high column, high row, low column. Each flag is set when a
    // spiral step has to be clamped past that edge.
    m_edgeHit.fill(false);
    m_triggerCellView = findCellView(int(position.x), int(position.y));
    if (m_triggerCellView) {
        m_triggerCellView->enableTriggerIcon();
        // Each readable child node of the effects document becomes a pyro effect parented to this
        // view and played over the trigger cell.
        const cDocumentHold effects("Meadow/View/effects/TriggerEffect.xml");
        for (int i = 0; i < effects->getChildCount(); ++i) {
            IXmlNode* element = nullptr;
            if (!effects->getNodeAt(i, element))
                continue;
            auto* effect = new cPyroEffect(this, std::string());
            effect->loadXML(element);
            effect->setPosition(m_triggerCellView->getPosition());
            effect->play(true);
            effect->show();
        }
    }
    // The controller is held until endTriggerEffect, and every border is hidden until
    // redrawCellBorders runs there.
    if (m_controller)
        m_controller->setTriggerHold(true);
    for (auto& entry : m_cells)
        entry.second->hideBorders();

    // The whole spiral is walked at once, and the matching cells are queued in walk order. From
    // (r, c) the steps are (r-1,c), (r-1,c+1), (r,c+1), (r+1,c+1), (r+1,c), (r+1,c-1), and after
    // that the legs have length 3.
    m_triggerQueue.clear();
    for (;;) {
        ++m_legStep;
        const cVector2 p(m_triggerOrigin.x + m_triggerDirection.x * float(m_legStep),
                         m_triggerOrigin.y + m_triggerDirection.y * float(m_legStep));
        int row = int(p.x);
        int column = int(p.y);
        bool clamped = false;
        if (row < 0) {
            m_edgeHit[0] = clamped = true;
            row = 0;
        }
        if (column >= m_columns) {
            m_edgeHit[1] = clamped = true;
            column = m_columns - 1;
        }
        if (row >= m_rows) {
            m_edgeHit[2] = clamped = true;
            row = m_rows - 1;
        }
        if (column < 0) {
            m_edgeHit[3] = clamped = true;
            column = 0;
        }
        // The loop ends only once steps have passed all four edges, before the clamped position of
        // this step is used.
        if (m_edgeHit[0] && m_edgeHit[1] && m_edgeHit[2] && m_edgeHit[3]) {
            playSound("trigger_effect");
            break;
        }
        // At the end of a leg the direction turns a quarter, from (dx, dy) to (dy, -dx), and the
        // next leg starts from p. The leg length grows by one after every second turn.
        if (m_legStep == m_legLength) {
            m_legStep = 0;
            ++m_legsAtLength;
            m_triggerDirection = cVector2(m_triggerDirection.y, -m_triggerDirection.x);
            m_triggerOrigin = p;
            if (m_legsAtLength == 2) {
                ++m_legLength;
                m_legsAtLength = 0;
            }
        }
        // Off-board steps still move the spiral and its legs on, but the clamped cell is not
        // looked up.
        if (clamped)
            continue;
        cCellModel* cell = m_grid->getCell(row, column);
        // A cell waiting for this number has its wait cleared, so a later trigger with the same
        // number no longer reaches it.
        if (cell && cell->getAwaitedTrigger() == m_triggerNumber) {
            cell->setAwaitedTrigger(0);
            if (cMeadowCellView* view = findCellView(row, column))
                m_triggerQueue.push_back(view);
        }
    }
    // No cell waits for this trigger: it is fired at once, so later triggers still work.
    if (m_triggerQueue.empty())
        endTriggerEffect();
}

void cMeadowFieldView::stepTriggerEffect(float dt) {
    // One queued cell starts each time the countdown runs out. With a start delay of 0.5 and a
    // decrease of 0.1, the gaps are 0.5, 0.4, 0.3 and so on. After the last cell the countdown is
    // left as it is.
    if (m_triggerCountdown > 0) {
        m_triggerCountdown -= dt;
    } else if (!m_triggerQueue.empty()) {
        cMeadowCellView* view = m_triggerQueue.front();
        m_triggerQueue.erase(m_triggerQueue.begin());
        view->startArrive(m_triggerEffectTime);
        m_triggerCells.push_back(view);
        if (!m_triggerQueue.empty()) {
            m_triggerStepDelay -= m_triggerStepStartDelayDecrease;
            m_triggerCountdown = m_triggerStepDelay;
        }
    }
    // The effect ends only on a step where an arriving cell finished and nothing is left queued or
    // still arriving.
    bool removed = false;
    stepMotionList(
        m_triggerCells, [dt](cMeadowCellView* view) { return view->stepArrive(dt); },
        [&removed](cMeadowCellView*) { removed = true; });
    if (removed && m_triggerCells.empty() && m_triggerQueue.empty())
        endTriggerEffect();
}

// The carrier view redraws from its model, whose trigger number is now 0. The hold is lifted, and
// the number joins the grid's fired triggers.
void cMeadowFieldView::endTriggerEffect() {
    if (m_triggerCellView)
        m_triggerCellView->updateFromModel();
    m_triggerCellView = nullptr;
    m_triggerEffectRunning = false;
    if (m_controller)
        m_controller->setTriggerHold(false);
    m_grid->getFiredTriggers().push_back(m_triggerNumber);
    // Brings back the borders that startTriggerEffect hid.
    redrawCellBorders();
}

// ---- The mixing bees ----

void cMeadowFieldView::startMixingAnimation() {
    // Each mixing piece on an unblocked cell is aimed at its own cell position and starts the bees
    // look. stepMixing then reports when the bees are done.
    for (int row = 0; row < m_rows; ++row)
        for (int column = 0; column < m_columns; ++column) {
            if (m_grid->isCellBlocked(row, column))
                continue;
            cMeadowObjectModel* piece = m_grid->getObject(row, column);
            if (!piece || piece->getState() != cMeadowObjectModel::MIXING)
                continue;
            cMeadowObjectView* view = m_boardView->getGameObjectView(piece);
            if (!view)
                continue;
            m_motions.addMixing(view);
            view->setTargetPosition(getCellPosition(row, column));
            view->startMixing(m_boardView->getVisualState("mixing_bees"), m_maxMixEffectTime);
        }
    // Candidates for one extra hit, in priority order: cells with two locks, with one lock, of
    // type 3, of type 2. Only the first non-empty list is used, and one random cell from it is
    // crashed, with its row in x and its column in y.
    std::vector<cCellModel*> lists[4];
    for (int row = 0; row < m_rows; ++row)
        for (int column = 0; column < m_columns; ++column) {
            cCellModel* cell = m_grid->getCell(row, column);
            if (!cell || !cell->isEnabled())
                continue;
            if (cell->getLocks() == 2)
                lists[0].push_back(cell);
            else if (cell->getLocks() == 1)
                lists[1].push_back(cell);
            if (cell->getType() == 3)
                lists[2].push_back(cell);
            else if (cell->getType() == 2)
                lists[3].push_back(cell);
        }
    for (auto& list : lists) {
        if (list.empty())
            continue;
        cCellModel* cell = list[size_t(RandomDraw::index(int(list.size())))];
        crashCell(cVector2(float(cell->getRow()), float(cell->getColumn())), nullptr);
        break;
    }
}

void cMeadowFieldView::stepMixingEffect(float dt) {
    // This runs every rules step but acts only on the step when stepMixing reports done. Then the
    // mixing award is checked, the turn goes on and input unlocks.
    if (!m_motions.stepMixing(dt))
        return;
    if (m_controller) {
        if (IAwardManager* awards = m_controller->getAwardManager())
            awards->checkBonusAward(MIX_BONUS_TYPE);
        m_controller->continueTurn();
        m_controller->setInputLocked(false);
    } else {
        setInputLocked(false);
    }
    // Tells the board view the instant bonus is over, with or without a controller.
    if (m_boardView)
        m_boardView->onInstantBonusFinished();
}
