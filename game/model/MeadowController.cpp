/*
 * Drives play and the level editor for one meadow model. It turns clicks on pieces and cells into
 * selections, swaps and editor edits, and a per-frame update runs the cascade checks on a fixed
 * beat. A click on a neighbour of the selected piece swaps the two at once and starts the exchange
 * animation; onExchangeFinished later keeps the swap only when a matched figure holds one of the
 * two positions, and otherwise swaps back. processFigures pays figures and starts falls, while
 * continueTurn and update keep settling the board. Series counters run across cascades, and bonus
 * effects exist one at a time until releaseBonusEffect drops them.
 */
#include "game/model/MeadowController.h"

#include "engine/core/DocumentHold.h"
#include "engine/core/ProfileManager.h"
#include "engine/core/String.h"
#include "engine/core/XmlNode.h"
#include "game/model/AwardManagerLink.h"
#include "game/model/BonusEffectLink.h"
#include "game/model/CellView.h"
#include "game/model/DevelopmentViewLink.h"
#include "game/model/GameServices.h"
#include "game/model/GameSoundsLink.h"
#include "game/model/LevelAchievements.h"
#include "game/model/LevelView.h"
#include "game/model/MainMenuLink.h"
#include "game/model/MatchStatisticsLink.h"
#include "game/model/MeadowModel.h"
#include "game/model/MeadowUnit.h"
#include "game/model/PieceView.h"
#include "game/model/SpecialBonusesFeature.h"
#include "game/model/TutorialManagerLink.h"
#include "game/model/UnitsFeature.h"
#include "game/model/VehicleViewLink.h"
#include "game/model/VehiclesFeature.h"

using Engine::cStringA;
using Engine::cVector2;

namespace {

// Type category of the special bonus pieces, which go off when clicked twice.
const int32_t kSpecialBonusCategory = 11;
// The match sounds run from 1 to 17; after the 17th the numbering starts again at 1, and one more
// extra sound is layered on, up to 5 before it goes back to none.
const int32_t kMaxMatchSound = 17;
const int32_t kMaxExtraSound = 5;
// The tutorial tip that explains the swap; it closes once a swap was made.
const int kSwapTipId = 1;
// The tutorial tip that is marked as shown once a unit was bought.
const int kUnitsTipId = 2;

// Short accessors for the services; every caller here tests the result for null before using it.
IGameSounds* sounds() {
    return GameServices::getGameSounds();
}
ITutorialManager* tutorial() {
    return GameServices::getTutorialManager();
}

// Unmarks the selected piece itself and then clears the model's selection pointers, so that piece
// and model agree that nothing is selected.
void clearSelection(cMeadowModel* model) {
    if (cMeadowObjectModel* selected = model->getSelected())
        selected->setSelected(false);
    model->setSelectionPointers(nullptr, nullptr);
}

// Takes the piece off its cell and gives it back to the pool.
void removePiece(cMeadowModel* model, cMeadowObjectModel* piece) {
    // A null piece is ignored. The piece leaves the grid before it goes back to the pool, so the
    // grid keeps no pointer to a pooled object.
    if (piece) {
        model->removeObjectFromGrid(piece);
        model->releaseObject(piece);
    }
}

} // namespace

// The timers are copied from the model in the initializer list, each behind a null test, because
// the initializers run before the body can refuse a null model. The cascade countdown starts at
// one full period.
cMeadowController::cMeadowController(cMeadowModel* model, IDevelopmentView* developmentView, bool editor)
    : m_model(model), m_developmentView(developmentView), m_editor(editor),
      m_cascadeCountdown(model ? model->m_updateTime : 0.0f), m_cascadePeriod(model ? model->m_updateTime : 0.0f),
      m_fallSoundGuard(model ? model->m_fallObjSoundDelay : 0.0f),
      m_seriesBuffer(model ? model->m_seriaBufferTime : 0.0f) {
    if (!model)
        throw cStringA("cMeadowController::cMeadowController(): model is null");
    m_awardManager = GameServices::createAwardManager();
    // No board screen exists yet, so this only clears the effect pointer.
    releaseBonusEffect(false);
}

cMeadowController::~cMeadowController() {
    // The award manager must not record anything while it goes; a flag the shell raised stays.
    const bool wasQuitting = GameServices::isQuitting();
    // Quitting is raised before the reset and the earlier value is put back afterwards, so a flag
    // the shell set is not lost.
    GameServices::setQuitting(true);
    m_awardManager.reset();
    GameServices::setQuitting(wasQuitting);
}

// The model serves both as the grid and as the records; the pointer converts to either base.
cModelGrid* cMeadowController::getGrid() const {
    return m_model;
}

cModelRecords* cMeadowController::getRecords() const {
    return m_model;
}

IAwardManager* cMeadowController::awards() const {
    // In the editor every award check made through this accessor is skipped, because callers test
    // for null.
    return m_editor ? nullptr : m_awardManager.get();
}

// Returns true only for a piece of the special bonus category that
// cSpecialBonusesFeature::testObject accepts. When getTypeCategory throws a string, category stays
// -1, so testObject is never reached.
bool cMeadowController::setOffSpecialBonus(cMeadowObjectModel* piece) {
    int32_t category = -1;
    try {
        category = m_model->getTypeCategory(piece->getType());
    } catch (const std::string&) {
        // Prize pieces have no category in the description.
    }
    return category == kSpecialBonusCategory && cSpecialBonusesFeature::testObject(m_model, piece);
}

// Starts a new series: the figure count used for the best combo, both sound numbers and the
// removed-lock count go back to zero.
void cMeadowController::resetSeries() {
    m_seriesFigures = 0;
    m_matchSoundNumber = 0;
    m_extraSoundNumber = 0;
    m_seriesLocksRemoved = 0;
}

// ---- Play ----

void cMeadowController::objectClicked(IPieceView* view) {
    ITutorialManager* tips = tutorial();
    // Clicks are ignored with no board screen, with a hidden or disabled view, with input locked,
    // during a trigger hold, or while a tutorial tip is open.
    if (!m_levelView || !view || !view->isVisible() || !view->isEnabled() || m_inputLocked || m_triggerHold ||
        (tips && tips->hasCurrentTip()))
        return;
    // The hint waits one full delay again after each click that gets this far.
    m_hintTimer = 0.0f;
    if (tips)
        m_levelView->hideHint();
    cMeadowObjectModel* piece = view->getObject();
    if (!piece)
        throw cStringA("cMeadowController::objectClicked(): model object is null");
    if (!piece->isValid())
        throw cStringA("cMeadowController::objectClicked(): model object is not valid, bonus type = " +
                       std::to_string(m_armedBonusType));
    // A busy piece, or any active bonus effect, swallows the click with no change of selection.
    if (piece->isBusy() || m_bonusEffect)
        return;
    if (m_model->isCellBlocked(piece->getRow(), piece->getColumn()))
        return;
    // The cascade checks keep their beat from the move, however long the player looked at the
    // board before it.
    if (piece == m_model->getSelected() && setOffSpecialBonus(piece)) {
        m_cascadeCountdown = m_cascadePeriod;
        return;
    }
    // setSelected hands back the piece that was selected before. A second click on the same piece
    // that is no special bonus gets previous == piece here, so it only updates the selection.
    cMeadowObjectModel* previous = m_model->setSelected(piece);
    // An old selection on a blocked cell or in a busy state ends the click here, with no swap and
    // no view update.
    if (previous && (m_model->isCellBlocked(previous->getRow(), previous->getColumn()) || previous->isBusy()))
        return;
    // Only a neighbour is swapped. The model swaps at once and the view animates, and
    // onExchangeFinished decides afterwards whether the swap stands.
    if (previous && previous != piece && m_model->isNeighbour(previous, piece)) {
        m_cascadeCountdown = m_cascadePeriod;
        m_model->swapObjects(previous, piece);
        m_levelView->animateExchange(m_levelView->getGameObjectView(previous), view);
    } else {
        m_levelView->updateSelection();
    }
}

void cMeadowController::onExchangeFinished(IPieceView* first, IPieceView* second) {
    m_idleTimer = 0.0f;
    if (m_levelView)
        m_levelView->hideHint();
    if (ITutorialManager* tips = tutorial())
        if (tips->getCurrentTipId() == kSwapTipId)
            tips->closeCurrentTip();
    // The exchange animation may hand back null views; either missing piece is an error.
    cMeadowObjectModel* a = first ? first->getObject() : nullptr;
    cMeadowObjectModel* b = second ? second->getObject() : nullptr;
    if (!a || !b)
        throw cStringA("cMeadowController::onExchangeFinished(): model object is null");
    // A special bonus among the two goes off, and the swap stays as made without any match test.
    if (setOffSpecialBonus(a) || setOffSpecialBonus(b))
        return;
    // Figures are collected only when the board has some match. The swap stands when one of them
    // holds a swapped position.
    if (m_model->hasMatches()) {
        tFigureList figures;
        if (isObjectsInFigures(first, second, figures)) {
            // The series goes on only when this match follows the last one within the buffer time.
            // For example, with a buffer of 1.5 and 2.0 seconds since the last match, the series
            // starts again.
            if (m_sinceLastMatch > m_seriesBuffer)
                resetSeries();
            clearSelection(m_model);
            processFigures(figures, false);
            return;
        }
    }
    // No figure touches the swapped pieces, so the model undoes the swap and the view animates it
    // back.
    m_model->swapObjects(a, b);
    if (m_levelView)
        m_levelView->animateSwapBack(first, second);
}

bool cMeadowController::isObjectsInFigures(IPieceView* first, IPieceView* second, tFigureList& figures) {
    // The caller must pass an empty list; its contents are replaced by the model's figures.
    if (!figures.empty())
        throw cStringA("cMeadowController::isObjectsInFigures(): figures vector is not empty");
    figures = m_model->collectFigures();
    const cVector2 a = first->getObject()->getPosition();
    const cVector2 b = second->getObject()->getPosition();
    bool found = false;
    // Each figure that holds a swapped position gets that position as its bonus position. If a
    // figure holds both, the one met later in getPositions wins. Figures that touch neither stay
    // in the list and are processed too.
    for (cMeadowFigure& figure : figures) {
        for (const cVector2& at : figure.getPositions()) {
            if (at == a || at == b) {
                figure.setBonusPosition(at);
                found = true;
            }
        }
    }
    return found;
}

void cMeadowController::processFigures(tFigureList& figures, bool cascade) {
    // Series timing counts from this match onward.
    m_sinceLastMatch = 0.0f;
    m_model->payFigures(figures);
    if (IAwardManager* manager = awards()) {
        manager->checkAward1xMoney();
        manager->checkAward5xMoney();
        manager->checkAwardXmoneyOnLevel();
    }
    if (m_levelView)
        m_levelView->showMatchedFigures(figures, cascade);
    // During a trigger hold the figures are paid and shown, but the board is not settled and no
    // motions start.
    if (m_triggerHold)
        return;
    m_model->checkAfterMove();
    if (m_levelView) {
        m_levelView->startObjectMotions();
        m_levelView->refresh();
    }
}

void cMeadowController::continueTurn() {
    // In the editor a finished fall only clears the selection and redraws.
    if (m_editor) {
        clearSelection(m_model);
        if (m_levelView)
            m_levelView->refresh();
        return;
    }
    if (IGameSounds* sound = sounds())
        sound->playSingle("object_fall", m_fallSoundGuard, 0.0f);
    if (m_levelFinished)
        return;
    // After settling: if the board changed, more motions run and this method is called again when
    // they end. If matches are left, the match counts are reset and the cascade beat in update
    // handles them. Only a quiet board records the series as a possible best combo.
    m_model->checkAfterMove();
    if (m_model->isBoardChanged()) {
        if (m_levelView)
            m_levelView->startObjectMotions();
        return;
    }
    if (m_model->hasMatches()) {
        m_model->resetMatchCounts();
        return;
    }
    if (IMatchStatistics* statistics = GameServices::getMatchStatistics())
        if (statistics->getBestCombo() < m_seriesFigures)
            statistics->setBestCombo(m_seriesFigures);
    if (m_levelView)
        m_levelView->refresh();
}

void cMeadowController::update(float dt, bool playerInFront) {
    // The hint timer advances only while the player is in front. All timers advance before the
    // early returns, so they also run during a trigger hold and after the level ends.
    if (playerInFront)
        m_hintTimer += dt;
    m_idleTimer += dt;
    m_matchSoundTimer -= dt;
    m_sinceLastMatch += dt;
    if (m_triggerHold)
        return;
    if (IAwardManager* manager = awards()) {
        manager->checkAwardFiveMinutes();
        manager->checkAwardXtimeInGame();
        manager->checkAwardFanOfGame();
    }
    // A finished level is completed once, when the board screen's field is idle. m_levelCompleted
    // keeps later frames from completing it again.
    if (m_levelFinished) {
        if (m_levelView && !m_levelCompleted && !m_levelView->isFieldBusy()) {
            m_levelCompleted = true;
            m_model->completeLevel();
            m_levelView->finishLevel();
        }
        return;
    }
    if (m_hintDelay <= m_hintTimer) {
        // The timer restarts even with input locked, so the next hint waits a full delay again.
        m_hintTimer = 0.0f;
        if (!m_inputLocked)
            showHint();
    }
    // Cascade beat example: with a period of 0.5 and frames of 0.25, the countdown goes 0.5, 0.25,
    // 0.0, so the check runs every second frame.
    m_cascadeCountdown -= dt;
    if (m_cascadeCountdown > 0.0f)
        return;
    m_cascadeCountdown = m_cascadePeriod;
    // A finished game ends the level before any match on the board is processed.
    if (m_model->isGameFinished()) {
        finishLevelNow();
        return;
    }
    if (m_model->hasMatches()) {
        tFigureList figures = m_model->collectFigures();
        processFigures(figures, true);
    } else {
        if (checkLevelFinished())
            return;
        m_model->checkAfterMove();
        if (m_levelView)
            m_levelView->startObjectMotions();
    }
    // Runs after every beat that got this far, whether or not figures matched.
    m_model->testPassDownObjects();
}

// Marks the level finished but not yet completed; update completes it when the field is idle, or
// completeFinishedLevel does it at once.
void cMeadowController::finishLevelNow() {
    // Set directly: the board screen keeps updating until it has finished the level.
    m_inputLocked = true;
    m_leftButtonHeld = false;
    m_levelFinished = true;
    m_levelCompleted = false;
}

// Completes the model's level at most once. Returns true for any finished level outside the
// editor, even one completed earlier.
bool cMeadowController::completeFinishedLevel() {
    if (!m_levelFinished || m_editor)
        return false;
    if (!m_levelCompleted) {
        m_levelCompleted = true;
        m_model->completeLevel();
    }
    return true;
}

bool cMeadowController::checkLevelFinished() {
    if (!m_model->isGameFinished())
        return false;
    finishLevelNow();
    return true;
}

void cMeadowController::showHint() {
    // A board still in motion answers true without writing a move: the last hint must not come back.
    m_hintFirst = m_hintSecond = cVector2(-1.0f, -1.0f);
    if (!m_model->findPossibleMove(m_hintFirst, m_hintSecond))
        return;
    // Only a move whose four coordinates were all written above -1 is shown, so a true answer that
    // left the markers alone shows nothing.
    if (m_hintFirst.x > -1.0f && m_hintFirst.y > -1.0f && m_hintSecond.x > -1.0f && m_hintSecond.y > -1.0f &&
        m_levelView)
        m_levelView->showHint(m_hintFirst, m_hintSecond);
}

// For each matched figure: statistics by size, the in-a-row award by size, and one more figure in
// the series; the series award is checked from the second figure on.
void cMeadowController::onFigureMatched(const cMeadowFigure& figure) {
    const int32_t size = figure.getPositionCount();
    if (IMatchStatistics* statistics = GameServices::getMatchStatistics())
        statistics->countFigure(size);
    IAwardManager* manager = awards();
    if (manager)
        manager->checkAwardXinRow(size);
    ++m_seriesFigures;
    if (manager && m_seriesFigures >= 2)
        manager->checkAwardXfiguresSeria(m_seriesFigures);
}

void cMeadowController::playMatchSound() {
    // Limited by the combo sound delay. Example: calls 1 to 17 play "match1" to "match17"; the
    // 18th plays "match1" together with "match_add1".
    if (m_matchSoundTimer > 0.0f)
        return;
    m_matchSoundTimer = m_model->m_comboSoundDelay;
    if (++m_matchSoundNumber > kMaxMatchSound) {
        m_matchSoundNumber = 1;
        if (++m_extraSoundNumber > kMaxExtraSound)
            m_extraSoundNumber = 0;
    }
    // The numbers advance even without a sound service, so the sequence stays in step with the
    // matches.
    IGameSounds* sound = sounds();
    if (!sound)
        return;
    if (m_extraSoundNumber >= 1 && m_extraSoundNumber <= kMaxExtraSound)
        sound->play("match_add" + std::to_string(m_extraSoundNumber));
    if (m_matchSoundNumber >= 1 && m_matchSoundNumber <= kMaxMatchSound)
        sound->play("match" + std::to_string(m_matchSoundNumber));
}

// Takes the view's piece off its cell and returns it to the pool; a null view or piece does
// nothing.
void cMeadowController::removeObject(IPieceView* view) {
    if (view)
        removePiece(m_model, view->getObject());
}

void cMeadowController::sendObjectToVehicle(IPieceView* pieceView, IVehicleView* vehicleView) {
    cMeadowObjectModel* piece = pieceView ? pieceView->getObject() : nullptr;
    cVehicleModel* vehicle = vehicleView ? vehicleView->getVehicle() : nullptr;
    if (!piece || !vehicle)
        throw cStringA("cMeadowController::sendObjectToVehicle(): object or vehicle is null");
    // The vehicle is loaded while the piece is still on its cell and not yet in the pool.
    m_model->getVehiclesFeature()->loadObjectIntoVehicle(vehicle, piece);
    removePiece(m_model, piece);
    if (m_levelView)
        m_levelView->refresh();
}

// The arguments are not used; the board screen reads the selection itself.
void cMeadowController::updateSelection(cMeadowObjectModel*, cMeadowObjectModel*) {
    if (m_levelView)
        m_levelView->updateSelection();
}

// ---- Input lock and awards ----

void cMeadowController::setInputLocked(bool locked) {
    // Locking also drops a held left button. Both the board screen and the development view follow
    // the lock.
    m_inputLocked = locked;
    if (locked)
        m_leftButtonHeld = false;
    if (m_levelView)
        m_levelView->setInputLocked(locked);
    if (m_developmentView)
        m_developmentView->lockInterface(locked);
}

// Tells the award manager the tip closed, unlocks input, and resumes music on the board screen, or
// on the development view when there is no board screen.
void cMeadowController::resumeAfterAward() {
    if (m_awardManager)
        m_awardManager->onAwardTipClosed();
    setInputLocked(false);
    if (m_levelView)
        m_levelView->resumeMusic();
    else if (m_developmentView)
        m_developmentView->resumeMusic();
}

// Runs the level-end award checks and returns false.
bool cMeadowController::checkLevelEndAwards() {
    if (IAwardManager* manager = awards()) {
        manager->checkAwardNLevels();
        manager->checkAwardAllLevels();
        manager->checkAwardNoBonusesOnLevel();
    }
    return false;
}

void cMeadowController::onBlastBonusUsed() {
    if (IAwardManager* manager = awards())
        manager->checkAwardBombBonus();
}

void cMeadowController::onLightningBonusUsed() {
    if (IAwardManager* manager = awards())
        manager->checkAwardLightningBonus();
}

// The money is the model's resource points of the money type.
int32_t cMeadowController::getMoney() {
    return m_model->getResourcePoints(cGameResource::MONEY_TYPE);
}

void cMeadowController::getAwardProgress(int32_t awardType, float& current, float& needed) {
    // needed is written only when an award manager exists. current is written only for the listed
    // types; any other type leaves both outputs as the caller set them.
    if (m_awardManager)
        needed = m_awardManager->getThreshold(awardType);
    switch (awardType) {
    case 0:
    case 1:
        current = float(getMoney());
        break;
    case 2:
    case 3:
        current = float(m_model->getNextLevelNumber());
        break;
    case 4:
        // The achievement value is read only while a board screen exists; otherwise it counts as
        // 0.
        current = m_levelView ? float(m_model->getLevelAchievements()->getValue(0)) : 0.0f;
        break;
    case 7:
        current = float(m_model->getMatchedObjects());
        break;
    case 8:
    case 9:
        if (IMainMenu* menu = GameServices::getMainMenu())
            current = awardType == 8 ? menu->getRunTime() : menu->getPlayTime();
        break;
    case 10:
        current = m_idleTimer;
        break;
    case 12:
        current = float(m_model->getAnimalsCare());
        break;
    default:
        break;
    }
}

namespace {

// A missing key gives 0, and negative stored values clamp to 0; for example -3 reads as 0.
float savedCounter(const std::string& key) {
    auto it = Engine::gIntProps.find(key);
    return it == Engine::gIntProps.end() ? 0.0f : float(std::max<int32_t>(it->second, 0));
}

// The profile key of the money: the id of the model's resource of type 1.
std::string moneyKey() {
    // Opens the model description and takes the id of the first GameResources child whose type
    // test succeeds; the loop stops at the first key found. An empty result makes the caller
    // report 0.
    Engine::cDocumentHold document;
    try {
        document = Engine::cDocumentHold(cMeadowModel::MODEL_FILE);
    } catch (...) {
        // Without the model's description no money is known: the panel shows 0.
        return std::string();
    }
    std::string key;
    Engine::IXmlNode* list = nullptr;
    if (document && document->findNode("GameResources", list) && list)
        for (int i = 0; i < list->getChildCount() && key.empty(); ++i) {
            Engine::IXmlNode* node = nullptr;
            int type = 0;
            if (list->getNodeAt(i, node) && Engine::parseInt(type, node->getAttribute(L"type")) == 1)
                key = Engine::wideToNarrow(node->getAttribute(L"id"));
        }
    return key;
}

} // namespace

// Reads the progress saved in the profile's integer properties rather than the live model. Types 8
// and 9 come from the main menu here too, and types with no saved counter give 0.
float cMeadowController::getSavedAwardProgress(int32_t awardType) {
    switch (awardType) {
    case 0:
    case 1: {
        const std::string key = moneyKey();
        return key.empty() ? 0.0f : savedCounter(key);
    }
    case 2:
    case 3:
        return savedCounter("NextAvailableLevel");
    case 7:
        return savedCounter("MatchedObjects");
    case 8:
    case 9:
        if (IMainMenu* menu = GameServices::getMainMenu())
            return awardType == 8 ? menu->getRunTime() : menu->getPlayTime();
        return 0.0f;
    case 12:
        return savedCounter("AnimalsCare");
    default:
        return 0.0f;
    }
}

void cMeadowController::rememberStartLevelMoney() {
    // Stores the current money so that it can be compared at the end of the level.
    Engine::gIntProps["StartLevelMoney"] = getMoney();
}

// A negative level skips the level test. Otherwise the offer must be for exactly the next level: a
// unit at level 2 accepts only level 3. A refused offer returns false and changes nothing.
bool cMeadowController::selectUnitVariant(int32_t unitIndex, int32_t variant, int32_t level) {
    cUnitsFeature* units = m_model->getUnitsFeature();
    cMeadowUnit* unit = units->getUnit(unitIndex);
    // An offer made for another level, or one the money no longer covers, would leave the
    // money negative.
    if (!unit->hasNextUpgrade() || (level >= 0 && level != unit->getLevel() + 1) ||
        getMoney() < unit->getNextUpgrade().price)
        return false;
    units->upgradeUnit(unit, variant);
    if (IGameSounds* sound = sounds())
        sound->play("buy_unit");
    if (ITutorialManager* tips = tutorial())
        tips->setTipShown(kUnitsTipId);
    return true;
}

void cMeadowController::addAnimalsCareClick() {
    // The counter is raised through the reference the model returns. The award is checked only
    // when no award is queued.
    ++m_model->getAnimalsCare();
    if (IAwardManager* manager = awards())
        if (!manager->hasQueuedAwards())
            manager->checkAwardAnimalsCare();
}

// A null units feature is ignored; the award learns whether every unit is fully upgraded.
void cMeadowController::checkUnitsAward(cUnitsFeature* units) {
    if (!units)
        return;
    if (IAwardManager* manager = awards())
        manager->checkAwardMaxUpgrade(units->isFullyUpgraded());
}

// ---- Bonus effects ----

IBonusEffect* cMeadowController::createBonusEffect(int32_t type) {
    // Only one effect may exist at a time; the old one must be released first.
    if (m_bonusEffect)
        throw cStringA("cMeadowController::createBonusEffect(): cannot create a new bonus effect because old was not "
                       "deleted, type = " +
                       std::to_string(m_bonusEffect->getBonusType()));
    // Any type not listed throws before the board screen is asked for an effect.
    switch (type) {
    case 11: // chicken
    case 12:
    case 31: // bear
    case 32:
    case 41: // cat
    case 71: // instant
        break;
    default:
        throw cStringA("cMeadowController::createBonusEffect(): unknown bonus type: type = " + std::to_string(type));
    }
    if (!m_levelView)
        throw cStringA("cMeadowController::createBonusEffect(): there is no board screen, type = " +
                       std::to_string(type));
    m_bonusEffect = m_levelView->createBonusEffect(type);
    return m_bonusEffect;
}

void cMeadowController::applyBonusImmediately() {
    if (!m_bonusEffect)
        throw cStringA("cMeadowController::applyBonusImmediately(): bonus is now set");
    // When the effect can apply, input stays locked until onBonusEffectFinished unlocks it, and
    // the model records the use before the effect runs. Otherwise the effect is released and the
    // board screen deletes it.
    if (m_bonusEffect->canApply()) {
        setInputLocked(true);
        m_model->useBonus(m_bonusEffect->getBonusType());
        m_bonusEffect->apply();
    } else {
        releaseBonusEffect(true);
    }
}

void cMeadowController::updateBonusEffectPosition(ICellView* cell) {
    if (!cell || !m_bonusEffect || !m_bonusEffect->canApply())
        return;
    // The target keeps the row in x and the column in y, matching setBonusEffectPosition and
    // applyBonusAtPosition.
    const cVector2 target(float(cell->getRow()), float(cell->getColumn()));
    // The target is written only when it changed; after that the effect is applied at once,
    // counted by the model and checked for awards.
    if (!(m_bonusEffect->getTargetCell() == target))
        m_bonusEffect->setTargetCell(target);
    m_bonusEffect->setImmediate(true);
    const int32_t type = m_bonusEffect->getBonusType();
    m_model->useBonus(type);
    m_bonusEffect->apply();
    if (IAwardManager* manager = awards()) {
        manager->checkBonusAward(type);
        manager->checkAwardXbonusesUsing();
    }
}

void cMeadowController::setBonusEffectPosition(int32_t row, int32_t column) {
    if (m_bonusEffect)
        m_bonusEffect->setTargetCell(cVector2(float(row), float(column)));
}

void cMeadowController::onBonusEffectFinished(bool deleteEffect) {
    // Order: drop the effect, clear the selection, count the bonus, start a new series, settle the
    // board, then start motions or redraw. Input unlocks last.
    releaseBonusEffect(deleteEffect);
    clearSelection(m_model);
    ++m_bonusesUsed;
    resetSeries();
    m_model->checkAfterMove();
    if (m_levelView) {
        if (m_model->isBoardChanged())
            m_levelView->startObjectMotions();
        else
            m_levelView->refresh();
    }
    setInputLocked(false);
}

void cMeadowController::releaseBonusEffect(bool deleteEffect) {
    // The board screen deletes the effect only when asked and when it exists; the pointer is
    // cleared in every case.
    if (m_bonusEffect && deleteEffect && m_levelView)
        m_levelView->deleteBonusEffect(m_bonusEffect);
    m_bonusEffect = nullptr;
}

void cMeadowController::applyBonusAtPosition(const cVector2& position, IBonusEffect* argument) {
    // x is the row and y the column. A piece that cSpecialBonusesFeature::testObject accepts is
    // not crashed; an empty cell does nothing.
    cMeadowObjectModel* piece = m_model->getObject(int32_t(position.x), int32_t(position.y));
    if (piece && !cSpecialBonusesFeature::testObject(m_model, piece) && m_levelView)
        m_levelView->crashCell(position, argument);
}

// ---- Level editor ----

void cMeadowController::cellClicked(ICellView* view) {
    // Clicks are ignored while input is locked; a mode outside the editor range throws before any
    // cell is read.
    if (m_inputLocked || !view)
        return;
    if (m_mode < PLAY_MODE || m_mode > EDIT_CELL_TRIGGERS_MODE)
        throw cStringA("cMeadowController::cellClicked(): unknown controller mode: " + std::to_string(m_mode));
    const int32_t row = view->getRow(), column = view->getColumn();
    cCellModel* cell = m_model->getCell(row, column);
    switch (m_mode) {
    case EDIT_CELLS_MODE: {
        if (!cell)
            throw cStringA("cMeadowController::cellClicked(): case EDIT_CELLS_MODE: cell is 0");
        // The right button paints type 0. Clicking a cell with the painted type sets it back to
        // type 1; for example, painting type 3 on a type 3 cell gives type 1.
        const int32_t type = m_rightButtonHeld ? 0 : m_editorCellType;
        if (cell->getType() == type) {
            cell->setType(1);
        } else {
            cell->setType(type);
            if (type == 0) {
                if (cMeadowObjectModel* piece = m_model->getObject(row, column)) {
                    if (IPieceView* pieceView = m_levelView ? m_levelView->getGameObjectView(piece) : nullptr) {
                        pieceView->detachInput();
                        pieceView->setVisible(false);
                    }
                }
                // A cell without type loses its locks and its piece, after that piece's view stops
                // taking input and is hidden.
                cell->setLocks(0);
                m_model->removeObjectAt(row, column);
                // A cell without type can never be cleared or reached: a trigger or prize left
                // on it would keep the level from ever ending.
                if (cell->getTriggerNumber() > 0) {
                    m_model->freeTriggerNumber(cell->getTriggerNumber());
                    cell->setTriggerNumber(0);
                }
                cell->setVehicleFlag(false);
                cell->setGoldPrizeFlag(false);
            }
        }
        // The painted awaited trigger goes only onto cells with a nonzero painted type; a cell
        // reset to type 1 from type 0 gets 0.
        cell->setAwaitedTrigger(type != 0 ? m_paintedTrigger : 0);
        break;
    }
    case EDIT_CELL_LOCKS_MODE: {
        if (!cell || cell->getType() == 0)
            return;
        if (m_editorLockCount < 0)
            throw cStringA("cMeadowController::cellClicked(): wrong number of cell locks: " +
                           std::to_string(m_editorLockCount));
        // Painting the count a cell already has changes nothing. A count of 0 removes both the
        // piece and the locks.
        if (m_editorLockCount == cell->getLocks())
            break;
        if (m_editorLockCount == 0) {
            m_model->removeObjectAt(row, column);
            cell->setLocks(0);
        } else {
            // A cell that is locked already keeps its piece: a second one would be lost in the grid.
            if (!m_model->getObject(row, column))
                m_model->createObjectAt(row, column)->setType(1);
            cell->setLocks(m_editorLockCount);
        }
        break;
    }
    case EDIT_LOCKED_OBJECTS_MODE: {
        if (!cell || cell->getLocks() <= 0)
            return;
        // Index 0 removes the piece; indexes outside 0 to 5 leave the cell unchanged.
        if (m_editorObjectIndex == 0) {
            m_model->removeObjectAt(row, column);
        } else if (m_editorObjectIndex >= 1 && m_editorObjectIndex <= 5) {
            // Only a level index can be written to the levels file and read back.
            cMeadowObjectModel* piece = m_model->getObject(row, column);
            if (!piece)
                piece = m_model->createObjectAt(row, column);
            if (piece->getType() != m_editorObjectIndex)
                piece->setType(m_editorObjectIndex);
        }
        break;
    }
    case EDIT_CELL_VEHICLES_MODE:
        if (!cell)
            throw cStringA("cMeadowController::cellClicked(): case EDIT_CELL_VEHICLES_MODE: cell is 0");
        if (cell->getType() == 0)
            return;
        // The vehicle flag and the gold prize flag exclude each other: setting one clears the
        // other.
        cell->setVehicleFlag(!cell->getVehicleFlag());
        cell->setGoldPrizeFlag(false);
        break;
    case EDIT_CELL_GOLD_PRIZE_MODE:
        if (!cell)
            throw cStringA("cMeadowController::cellClicked(): case EDIT_CELL_GOLD_PRIZE_MODE: cell is 0");
        if (cell->getType() == 0)
            return;
        cell->setGoldPrizeFlag(!cell->getGoldPrizeFlag());
        cell->setVehicleFlag(false);
        break;
    case EDIT_CELL_TRIGGERS_MODE:
        if (!cell)
            throw cStringA("cMeadowController::cellClicked(): case EDIT_CELL_TRIGGERS_MODE: cell is 0");
        if (cell->getType() == 0)
            return;
        // Toggles the trigger: a free cell takes the model's next number and marks it used, and a
        // numbered cell gives its number back.
        if (cell->getTriggerNumber() == 0) {
            const int32_t number = m_model->getNextTriggerNumber();
            m_model->useTriggerNumber(number);
            cell->setTriggerNumber(number);
        } else {
            m_model->freeTriggerNumber(cell->getTriggerNumber());
            cell->setTriggerNumber(0);
        }
        break;
    default:
        break;
    }
    if (m_levelView)
        m_levelView->refresh();
}

void cMeadowController::addVehicle() {
    m_model->getVehiclesFeature()->addVehicle();
    if (m_levelView)
        m_levelView->updateVehicles();
}

void cMeadowController::removeVehicle(cVehicleModel* vehicle) {
    m_model->getVehiclesFeature()->removeVehicle(vehicle);
    if (m_levelView)
        m_levelView->updateVehicles();
}

void cMeadowController::addVehicleSlot(cVehicleModel* vehicle, int32_t amount) {
    // -1 means no slot object is picked. The slot object counts from 1 into the level's types, so
    // slot object 2 reads types[1]; an index out of range gives type 0.
    if (!vehicle || m_editorSlotObject == -1)
        return;
    const std::vector<int32_t>& types = m_model->getLevelTypes();
    const int32_t index = m_editorSlotObject - 1;
    const int32_t type = index >= 0 && index < int32_t(types.size()) ? types[size_t(index)] : 0;
    vehicle->addSlot(m_editorSlotObject, amount, type);
    if (m_levelView)
        m_levelView->updateVehicles();
}

// Resets the level's bonus counters and the finished flag; the completed flag is reset again by
// finishLevelNow.
void cMeadowController::resetLevelState() {
    m_bonusesUsed = 0;
    m_blastsUsed = 0;
    m_lightningsUsed = 0;
    m_levelFinished = false;
}
