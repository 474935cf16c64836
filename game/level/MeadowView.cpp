/*
 * The level's board view: it builds its widgets and effects from the board layout, makes one
 * hidden prototype view per object type, and gives each model piece its own view copied from the
 * prototype of the piece's type. The constructor makes the children that loadXML fills, then loads
 * the layout, then connects to the model. createGameObjectsPrototypes copies m_objectProto, which
 * loadXML makes, so it needs loadXML first. getGameObjectView keeps m_objectViews keyed by piece
 * pointer, so later calls for the same piece refresh that view instead of making another. The rest
 * shows move prompts, flying numbers, money, bonus tips and cell icons.
 */
#include "game/level/MeadowView.h"

#include "engine/core/DocumentHold.h"
#include "engine/core/LayoutReader.h"
#include "engine/core/Random.h"
#include "engine/core/String.h"
#include "engine/core/WidgetSets.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/InputFront.h"
#include "engine/gui/Label.h"
#include "engine/gui/LayoutFile.h"
#include "engine/gui/Panel.h"
#include "engine/gui/PyroEffect.h"
#include "engine/gui/TextButton.h"
#include "game/level/BoardParts.h"
#include "game/level/field/FlyingNumber.h"
#include "game/level/field/InfoPanel.h"
#include "game/level/field/MeadowFieldView.h"
#include "game/level/field/MeadowObjectView.h"
#include "game/level/results/AchievementsView.h"
#include "game/model/MeadowController.h"
#include "game/model/MeadowObjectModel.h"
#include "game/model/ModelGrid.h"
#include "game/model/ModelParts.h"
#include "game/model/ModelRecords.h"
#include "game/model/Signal.h"
#include "game/shell/Clouds.h"
#include "game/shell/LevelScreenLink.h"
#include "game/shell/TutorialManager.h"
#include "game/shell/VisualStates.h"

#include <algorithm>

using namespace Engine;

namespace {

const char* const LAYOUT = "Meadow/View/MeadowView.xml";
const char* const OBJECTS = "Meadow/View/GameObjects.xml";
const char* const FLYING_NUMBER = "Meadow/View/FlyingNumber.xml";

} // namespace

// m_boardOwner is the owner cast to IBoardOwner, and null when the owner is not one. The results
// view gets no parent, so it is a root widget that the destructor deletes itself.
cMeadowView::cMeadowView(IVisualStates* owner, cMeadowModel* model, cMeadowController* controller, bool editor,
                         bool noBackgroundEffects)
    : cGroupFader(nullptr), m_owner(owner), m_model(model), m_grid(gridOf(model)), m_records(recordsOf(model)),
      m_controller(controller), m_editorMode(editor), m_noBackgroundEffects(noBackgroundEffects),
      m_boardOwner(dynamic_cast<IBoardOwner*>(owner)) {
    setInputLayer(INPUT_LAYER_SCREEN);
    m_editButton = new cTextButton(this);
    m_gameMenuButton = new cTextButton(this);
    m_moneyText = new cLabel(this);
    m_resultsView = new cAchievementsView(nullptr, model);
    m_resultsView->setBoard(this);
    m_resultsView->hide();
    m_resultsView->disable();
    m_vehicleIconProto = new cPanel(this);
    m_goldIconProto = new cPanel(this);
    m_triggerIconProto = new cPanel(this);
    m_triggerBaseIconProto = new cPanel(this);
    m_infoPanel = new cInfoPanel(this);
    try {
        loadLayoutFile(*this, LAYOUT);
    } catch (...) {
        // The children go with the base; the root widgets made so far are this board's.
        delete m_resultsView;
        delete m_clouds;
        throw;
    }
    // Model signals are connected only after the layout loads, so a constructor that throws leaves
    // no connection behind.
    connectModelSignals();
    // The switch back to the owner is started from the update step, which runs while hidden.
    enableAbsolute();
}

cMeadowView::~cMeadowView() {
    // Disconnecting first stops model signals from reaching a board that is partly destroyed.
    m_pointsEarnedConnection.disconnect();
    m_noMovesConnection.disconnect();
    m_moneyConnection.disconnect();
    // The results view and the clouds are root widgets of their own; close() hands them to the
    // deferred deletion, a board deleted without closing takes them along (unless a sweep of the
    // roots took them first).
    if (isWidgetAlive(m_resultsView))
        delete m_resultsView;
    if (isWidgetAlive(m_clouds))
        delete m_clouds;
}

// loadXML may run more than once. Each run replaces the object prototype, rebuilds the match
// effects and reuses the prompts.
void cMeadowView::loadXML(const IXmlNode* node) {
    cGroupFader::loadXML(node);

    // The old prototype goes to deferred deletion instead of being deleted at once.
    if (m_objectProto)
        deleteWidgetLater(m_objectProto);
    m_objectProto = new cMeadowObjectView(this);
    IXmlNode* child = nullptr;
    if (node->findNode("GameObjectProto", child))
        m_objectProto->loadXML(child);
    cLayoutReader::readFloat(node, L"new_level_delta_time", m_newLevelDeltaTime);
    // Views copied from the prototype later carry this delay with them.
    m_objectProto->setNewLevelMaxDelay(m_newLevelDeltaTime);
    m_objectProto->disable();
    m_objectProto->hide();

    cLayoutReader::readFloat(node, L"end_level_effect_time", m_endLevelEffectTime);
    // 30 stays the hint delay when the layout has no show_next_move_time. A board without a
    // controller reads the key but uses it nowhere.
    float hintDelay = 30.0f;
    cLayoutReader::readFloat(node, L"show_next_move_time", hintDelay);
    if (m_controller)
        m_controller->setHintDelay(hintDelay);
    cLayoutReader::readVector(node, L"next_move_arrow_offset", m_nextMoveArrowOffset);

    if (m_moneyText && node->findNode("MoneyText", child))
        m_moneyText->loadXML(child);

    if (node->findNode("LevelBacks", child) && child->getNodeCount() > 0) {
        const int count = child->getNodeCount();
        // This picks one of the backs at random. With 4 backs and randomNext() returning 20000:
        // int(4 * 20000 / 32768) = int(2.44) = 2.
        int index = int(float(count) * float(randomNext()) / 32768.0f);
        IXmlNode* variant = nullptr;
        // When the picked node cannot be read, the board gets no back pictures, effects or clouds.
        if (child->getNodeAt(index, variant)) {
            IXmlNode* pictures = nullptr;
            if (variant->findNode("Pictures", pictures))
                for (int i = 0; i < pictures->getNodeCount(); ++i) {
                    IXmlNode* picture = nullptr;
                    if (!pictures->getNodeAt(i, picture))
                        continue;
                    auto* panel = new cPanel(this);
                    panel->loadXML(picture);
                    m_backPictures.push_back(panel);
                }
            IXmlNode* group = nullptr;
            // With m_noBackgroundEffects set, the back pictures still load but the pyro and the
            // clouds are skipped.
            if (!m_noBackgroundEffects && variant->findNode("BackPyro", group))
                for (int i = 0; i < group->getNodeCount(); ++i) {
                    IXmlNode* entry = nullptr;
                    if (!group->getNodeAt(i, entry))
                        continue;
                    auto* effect = new cPyroEffect(this, "");
                    effect->loadXML(entry);
                    effect->play(false, 0, nullptr);
                    m_backPyro.push_back(effect);
                }
            if (!m_noBackgroundEffects && variant->findNode("Clouds", group)) {
                // On a reload, the clouds of the previous back are deleted before new ones are
                // made.
                delete m_clouds;
                m_clouds = new cClouds(nullptr);
                m_clouds->loadXML(group);
                m_clouds->createStartClouds();
            }
        }
    }

    if (node->findNode("EditButton", child))
        m_editButton->loadXML(child);
    m_editButton->hide();
    if (node->findNode("GameMenuButton", child))
        m_gameMenuButton->loadXML(child);
    // Each icon prototype is hidden whether or not the layout has its node. createCellIcon hands
    // out copies of these.
    const std::pair<const char*, cPanel*> icons[] = {{"VehicleIconProto", m_vehicleIconProto},
                                                     {"GoldIconProto", m_goldIconProto},
                                                     {"TriggerIconProto", m_triggerIconProto},
                                                     {"TriggerBaseIconProto", m_triggerBaseIconProto}};
    for (const auto& icon : icons) {
        if (node->findNode(icon.first, child))
            icon.second->loadXML(child);
        icon.second->hide();
    }
    // Each prompt is made once and reused on later loads. It is started and then hidden, so
    // showNextMove only has to place it and show it.
    for (auto prompt : {std::make_pair("PromptHoriz", &m_promptHoriz), std::make_pair("PromptVert", &m_promptVert)}) {
        if (!node->findNode(prompt.first, child))
            continue;
        if (!*prompt.second)
            *prompt.second = new cPyroEffect(this, "");
        (*prompt.second)->loadXML(child);
        (*prompt.second)->play(false, 0, nullptr);
        (*prompt.second)->hide();
    }

    m_matchEffects.clear();
    if (node->findNode("MatchEffects", child)) {
        // The list has one slot per node. A node that cannot be read leaves its slot null, and
        // getCellCrushAnimation throws for that index.
        m_matchEffects.assign(size_t(child->getNodeCount()), nullptr);
        for (int index = 0; index < child->getNodeCount(); ++index) {
            IXmlNode* entry = nullptr;
            if (!child->getNodeAt(index, entry))
                continue;
            auto* effect = new cPyroEffect(this, "");
            effect->loadXML(entry);
            effect->hide();
            m_matchEffects[size_t(index)] = effect;
        }
    }
}

// The level's types plus those of categories 10 and 11 each get a prototype copied from
// m_objectProto. For each one, the visual state comes from the objects document held for this
// call.
void cMeadowView::createGameObjectsPrototypes() {
    const cDocumentHold root(OBJECTS);
    std::vector<int> types = m_records->getLevelTypes();
    for (int category : {10, 11})
        for (int type : m_records->getTypesOfCategory(category))
            types.push_back(type);
    for (int type : types) {
        auto* prototype = new cMeadowObjectView(*m_objectProto);
        prototype->setParent(this);
        prototype->setFieldView(m_fieldView);
        prototype->setObjectVisualState(type, root.get());
        // The fire follows the blast piece's frames: a short list would end the game mid-level.
        if (type == cMeadowObjectModel::BLAST_BONUS && m_fieldView) {
            try {
                // std::max keeps the frame count passed at 1 or more. A prototype with 0 frames
                // passes 1.
                m_fieldView->checkBombFireFrames(std::max(1u, prototype->getFramesCount()));
            } catch (...) {
                delete prototype;
                throw;
            }
        }
        prototype->disable();
        prototype->hide();
        // A repeated type throws after deleting only the new copy. The prototypes stored before it
        // stay in the map.
        if (m_objectPrototypes.count(type)) {
            delete prototype;
            throw cStringA("cMeadowView::createGameObjectsPrototypes(): duplicated type in level objects: " +
                           std::to_string(type));
        }
        m_objectPrototypes[type] = prototype;
    }
}

// Every piece on the grid must get a view. The first piece whose type has no prototype ends the
// walk with a throw.
void cMeadowView::createGameObjects() {
    for (int row = 0; row < m_grid->getRows(); ++row)
        for (int column = 0; column < m_grid->getColumns(); ++column)
            if (cMeadowObjectModel* piece = m_grid->getObject(row, column))
                if (!getGameObjectView(piece))
                    throw "cMeadowView::createGameObjects(): cannot create game object view";
}

// A piece that already has a view has its look reset to its type's prototype look. A new piece
// gets a copy of the prototype, bound to the piece. Either way the view is enabled and its
// animation is off. An unknown type returns null and changes nothing.
cMeadowObjectView* cMeadowView::getGameObjectView(cMeadowObjectModel* piece) {
    const int type = piece->getType();
    cMeadowObjectView* view = nullptr;
    auto found = m_objectViews.find(piece);
    if (found != m_objectViews.end()) {
        view = found->second;
        if (!view)
            throw "cMeadowView::getGameObjectView(): game object view is null";
        cVisual look = getLevelObjectState(type);
        // The view is invalidated only when its look actually differs, which avoids redrawing
        // unchanged pieces.
        if (static_cast<const cVisual&>(*view) != look) {
            view->cVisual::operator=(look);
            view->invalidate();
        }
    } else {
        auto prototype = m_objectPrototypes.find(type);
        if (prototype == m_objectPrototypes.end())
            return nullptr;
        view = new cMeadowObjectView(*prototype->second);
        view->setParent(this);
        view->setFieldView(m_fieldView);
        m_objectViews[piece] = view;
        view->setModel(piece);
        view->restoreSize();
    }
    view->enable();
    view->setPlayAnimation(false);
    return view;
}

// This returns a copy of only the prototype's visual part. It throws for a type with no prototype.
cVisual cMeadowView::getLevelObjectState(int type) const {
    auto found = m_objectPrototypes.find(type);
    if (found == m_objectPrototypes.end())
        throw cStringA("cMeadowView::getLevelObjectState(): there is no level object with a given type: " +
                       std::to_string(type));
    return static_cast<const cVisual&>(*found->second);
}

const cVisual& cMeadowView::getVisualState(const std::string& id) const {
    return m_owner->getVisualState(id);
}

cPyroEffect* cMeadowView::getCellCrushAnimation(int index) const {
    // The index is checked against the effects the layout has, not a fixed four.
    if (unsigned(index) >= m_matchEffects.size() || !m_matchEffects[size_t(index)])
        throw cStringA("cMeadowView::getCellCrushAnimation(): effect index is wrong: " + std::to_string(index));
    // Each call returns a new copy of the layout's effect at that index.
    return new cPyroEffect(*m_matchEffects[size_t(index)]);
}

void cMeadowView::showNextMove(const cVector2& first, const cVector2& second) {
    // The tutorial's own move tip is on screen already.
    cTutorialManager* tutorial = cTutorialManager::getInstance();
    if (tutorial && tutorial->getCurrentTipId() == 1)
        return;
    clearPrompts();
    // The move's x and y are cell indices, truncated to int and turned into screen positions.
    const cVector2 pa = m_fieldView->getCellPosition(int(first.x), int(first.y));
    const cVector2 pb = m_fieldView->getCellPosition(int(second.x), int(second.y));
    // Equal screen y picks the horizontal prompt. For cells at (100,50) and (140,50), the
    // horizontal prompt is placed at their middle, (120,50).
    m_currentPrompt = pa.y == pb.y ? m_promptHoriz : m_promptVert;
    // If the layout has no prompt of that direction, nothing is shown, but the old prompt was
    // still cleared.
    if (!m_currentPrompt)
        return;
    m_currentPrompt->setOffset(cVector2((pa.x + pb.x) * 0.5f, (pa.y + pb.y) * 0.5f));
    m_currentPrompt->show();
    // m_hintTipPending marks that a hint prompt is now on screen. clearPrompts resets it.
    m_hintTipPending = true;
}

void cMeadowView::clearPrompts() {
    if (m_currentPrompt) {
        m_currentPrompt->hide();
        m_currentPrompt = nullptr;
    }
    if (cTutorialManager* tutorial = cTutorialManager::getInstance()) {
        // Tutorial tip 1 has its timer reset and is cancelled whenever the prompts clear.
        tutorial->resetTipTimer(1);
        tutorial->cancelTip(1);
    }
    m_hintTipPending = false;
}

void cMeadowView::showFlyingNumber(const cVector2& position, int amount) {
    // Amounts below 1 show no number.
    if (amount < 1)
        return;
    const cVector2 at = m_fieldView->getCellPosition(int(position.x), int(position.y));
    holdPassing(new cFlyingNumber(nullptr, at.x, at.y, amount, false, FLYING_NUMBER));
}

void cMeadowView::updateMoneyText() {
    const int money = m_records->getResourcePoints(cGameResource::MONEY_TYPE);
    // m_shownMoney caches the last value shown, so the label's text is set only when the money
    // changes.
    if (money == m_shownMoney)
        return;
    m_shownMoney = money;
    if (m_moneyText)
        m_moneyText->setText(wstringFromInt(money));
}

void cMeadowView::hideInvalidObjectViews() {
    // Views of invalid pieces are hidden, except pieces in the DESTROYING state, whose views stay
    // visible.
    for (auto& entry : m_objectViews)
        if (!entry.first->isValid() && entry.first->getState() != cMeadowObjectModel::DESTROYING)
            entry.second->hide();
}

void cMeadowView::setObjectViewsEnabled(bool enabled) {
    for (auto& entry : m_objectViews) {
        if (enabled)
            entry.second->enable();
        else
            entry.second->disable();
    }
}

// This places the bonus piece's view on its cell, shows it and lets it take input. Types without a
// prototype are skipped.
void cMeadowView::showBonusObject(cMeadowObjectModel* piece) {
    cMeadowObjectView* view = getGameObjectView(piece);
    if (!view)
        return;
    view->setPosition(m_fieldView->getCellPosition(int(piece->getPosition().x), int(piece->getPosition().y)));
    view->restoreSize();
    view->getOverlay()->hide();
    view->show();
    view->attachInput();
    // Blast, row, column and cross pieces each have a tip of their own (21 to 24).
    const int tag = piece->getBonusTag();
    cTutorialManager* tutorial = cTutorialManager::getInstance();
    if (tutorial && tag >= 201 && tag <= 204 &&
        tutorial->checkAndShow(tag - 180, cTutorialManager::TIP_ARROW, view, nullptr, view->getPosition(), false)) {
        piece->setState(22);
        view->setHighlighted(true);
    }
}

// Only idle pieces that have a view shake. The field view then shakes its visible cells.
void cMeadowView::shakeIdleObjects() {
    for (int row = 0; row < m_grid->getRows(); ++row)
        for (int column = 0; column < m_grid->getColumns(); ++column) {
            cMeadowObjectModel* piece = m_grid->getObject(row, column);
            if (!piece || piece->getState() != cMeadowObjectModel::IDLE)
                continue;
            auto found = m_objectViews.find(piece);
            if (found != m_objectViews.end() && found->second)
                found->second->startShake();
        }
    if (m_fieldView)
        m_fieldView->shakeVisibleCells();
}

cPanel* cMeadowView::copyIcon(cPanel* prototype) {
    // Each icon is a fresh copy of its prototype, parented to this board.
    auto* icon = new cPanel(*prototype);
    icon->setParent(this);
    return icon;
}

cPanel* cMeadowView::createCellIcon(tCellIcon icon) {
    switch (icon) {
    case VEHICLE_ICON:
        return copyIcon(m_vehicleIconProto);
    case GOLD_ICON:
        return copyIcon(m_goldIconProto);
    case TRIGGER_ICON:
        return copyIcon(m_triggerIconProto);
    case TRIGGER_BASE_ICON:
        return copyIcon(m_triggerBaseIconProto);
    }
    // A value outside the four icons returns null.
    return nullptr;
}
