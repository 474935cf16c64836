/*
 * A level editor screen built on the board view. It loads its own looks and tool buttons from
 * layout XML, builds its own field view and piece views, and turns tool clicks into controller
 * modes or grid edits. Free click functions find the editor as the button's parent and forward the
 * click to it. Grid size edits go through rebuildCells, which locks input, rebuilds the cells,
 * unlocks and calls refresh. refresh brings piece views, button states and trigger buttons back in
 * line with the model. create runs the start-up order, and close tears down once, letting go of
 * the controller's level view only if it is still this editor's link.
 */
#include "game/level/editor/MeadowEditorView.h"

#include "engine/core/DocumentHold.h"
#include "engine/core/FrameManager.h"
#include "engine/core/LayoutReader.h"
#include "engine/core/ResourceManager.h"
#include "engine/core/String.h"
#include "engine/core/WidgetSets.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/CheckBox.h"
#include "engine/gui/Label.h"
#include "engine/gui/LayoutFile.h"
#include "engine/gui/Panel.h"
#include "engine/gui/TextButton.h"
#include "game/level/editor/EditorVehicleView.h"
#include "game/level/editor/TextEdit.h"
#include "game/level/field/MeadowCellView.h"
#include "game/level/field/MeadowFieldView.h"
#include "game/level/field/MeadowObjectView.h"
#include "game/model/CellModel.h"
#include "game/model/MeadowController.h"
#include "game/model/MeadowObjectModel.h"
#include "game/model/ModelGrid.h"
#include "game/model/ModelRecords.h"
#include "game/shell/LevelScreenLink.h"

#include <algorithm>
#include <locale>
#include <sstream>

using namespace Engine;

namespace {

const char* const OBJECTS = "Meadow/View/GameObjects.xml";
const char* const EDITOR_LAYOUT = "Meadow/View/MeadowEditorView.xml";

// Tells readButtonList what icon each button gets: a cell look, a lock look, or a piece look,
// where the first object list skips type 0. NO_ICONS adds no icon and reads "index" instead of
// "type".
enum eIconKind { CELL_ICONS, LOCK_ICONS, OBJECT_ICONS_FIRST, OBJECT_ICONS, NO_ICONS };

// Returns null for a null button or a parent that is not an editor, so the handlers below then do
// nothing. The editor makes every tool button with itself as parent.
cMeadowEditorView* editorOf(cButton* button) {
    cWidget* parent = button ? button->getParent() : nullptr;
    return dynamic_cast<cMeadowEditorView*>(parent);
}

void decRowsClicked(cButton* b) {
    if (auto* e = editorOf(b))
        e->decRows();
}
void incRowsClicked(cButton* b) {
    if (auto* e = editorOf(b))
        e->incRows();
}
void decColumnsClicked(cButton* b) {
    if (auto* e = editorOf(b))
        e->decColumns();
}
void incColumnsClicked(cButton* b) {
    if (auto* e = editorOf(b))
        e->incColumns();
}
void backClicked(cButton* b) {
    if (auto* e = editorOf(b))
        e->back();
}
void saveClicked(cButton* b) {
    if (auto* e = editorOf(b))
        e->save();
}
void playClicked(cButton* b) {
    if (auto* e = editorOf(b))
        e->playTest();
}
void incVehiclesClicked(cButton* b) {
    if (auto* e = editorOf(b))
        e->incVehicles();
}
void decVehiclesClicked(cButton* b) {
    if (auto* e = editorOf(b))
        e->decVehicles();
}
// The cast holds because readButtonList creates only cTextButton objects for these callbacks.
void cellToolClicked(cButton* b) {
    if (auto* e = editorOf(b))
        e->onCellTool(static_cast<cTextButton*>(b));
}
void lockToolClicked(cButton* b) {
    if (auto* e = editorOf(b))
        e->onLockTool(static_cast<cTextButton*>(b));
}
void indexToolClicked(cButton* b) {
    if (auto* e = editorOf(b))
        e->onIndexTool(static_cast<cTextButton*>(b));
}
void triggerToolClicked(cButton* b) {
    if (auto* e = editorOf(b))
        e->onTriggerTool(static_cast<cTextButton*>(b));
}
void objectToolClicked(cButton* b) {
    if (auto* e = editorOf(b))
        e->onObjectTool(static_cast<cTextButton*>(b));
}
void moneyChanged(cTextEdit* edit) {
    if (auto* e = dynamic_cast<cMeadowEditorView*>(edit->getParent()))
        e->onMoneyChanged();
}
void hasBonusChanged(cCheckBox* box, bool checked) {
    if (auto* e = dynamic_cast<cMeadowEditorView*>(box->getParent()))
        e->onHasBonusChanged(checked);
}

// Tool methods re-enable a whole group this way and then disable the clicked button, which marks
// the active tool.
void enableAll(const std::vector<cTextButton*>& buttons) {
    for (cTextButton* button : buttons)
        button->enable();
}

} // namespace

// The link forwards to the editor, so the controller treats the editor as its level view.
IPieceView* cMeadowEditorView::cLink::getGameObjectView(cMeadowObjectModel* piece) {
    return m_editor->getGameObjectView(piece);
}

bool cMeadowEditorView::cLink::isShown() {
    return m_editor->isVisible();
}

bool cMeadowEditorView::cLink::isEnabled() {
    // Calls cWidget's isEnabled explicitly, reporting the widget's own state.
    return m_editor->cWidget::isEnabled();
}

cMeadowEditorView::cMeadowEditorView(IEditorOwner* owner, cMeadowModel* model, cMeadowController* controller)
    // The editor hides the level background anyway: no particle effects or clouds behind it.
    : cMeadowView(owner, model, controller, true, true), m_editorOwner(owner) {
    // The prototype and the back panel exist before the layout loads because loadXML loads
    // straight into them. The object states are read first so that object icons made during the
    // layout load find their looks; getEditorObjectVisualState throws otherwise.
    m_editButtonProto = new cTextButton(this);
    m_editorBack = new cPanel(this);
    loadEditorObjectStates(cDocumentHold(OBJECTS).get());
    loadLayoutFile(*this, EDITOR_LAYOUT);
}

cMeadowEditorView::~cMeadowEditorView() {
    // A closed editor has let go of the controller, which may be gone by now.
    if (!isClosed() && getController() && getController()->getLevelView() == &m_link)
        getController()->setLevelView(nullptr);
    // close() sets m_ownField to null after the base close disposes the field, so this delete only
    // acts on an editor that was never closed.
    delete m_ownField;
}

// The order matters: initLevel builds the field and views, then the controller gets the level
// view, refresh syncs buttons and pieces, the screen fades in and starts, and input is unlocked
// last.
cMeadowEditorView* cMeadowEditorView::create(IEditorOwner* owner, cMeadowModel* model, cMeadowController* controller) {
    auto* editor = new cMeadowEditorView(owner, model, controller);
    editor->initLevel(false);
    if (controller)
        controller->setLevelView(editor->getLevelView());
    editor->refresh();
    editor->enable();
    editor->fadeIn();
    editor->startShow();
    editor->startLevel(false);
    editor->setInputLocked(false);
    return editor;
}

// Runs cGroupFader's process directly instead of cMeadowView's.
void cMeadowEditorView::process() {
    cGroupFader::process();
}

// Stores each readable child's visual under its "id". A later duplicate id overwrites an earlier
// one, and unreadable children are skipped.
void cMeadowEditorView::loadEditorObjectStates(const IXmlNode* root) {
    for (int i = 0; i < root->getNodeCount(); ++i) {
        IXmlNode* child = nullptr;
        if (!root->getNodeAt(i, child))
            continue;
        cVisual look;
        look.loadXML(child);
        m_editorStates[wideToNarrow(child->getAttribute(L"id"))] = look;
    }
}

// Looks up "obj" plus the type, so type 7 uses "obj7". A missing id throws a cStringA.
const cVisual& cMeadowEditorView::getEditorObjectVisualState(int type) const {
    const std::string id = "obj" + std::to_string(type);
    auto found = m_editorStates.find(id);
    if (found == m_editorStates.end())
        throw cStringA("cMeadowEditorView::getEditorObjectVisualState(): visual state for a given id was not found: "
                       "id = " +
                       id);
    return found->second;
}

// The editor's own looks from "EditorStates" take precedence over the board's visual states with
// the same id.
const cVisual& cMeadowEditorView::getEditorLook(const std::string& id) const {
    auto found = m_editorLooks.find(id);
    if (found != m_editorLooks.end())
        return found->second;
    return getVisualState(id);
}

// A missing node still yields a default button that has the click callback.
cTextButton* cMeadowEditorView::newButton(const IXmlNode* root, const char* name, void (*click)(cButton*)) {
    auto* button = new cTextButton(this);
    IXmlNode* child = nullptr;
    if (root->findNode(name, child))
        button->loadXML(child);
    button->setClickCallback(click);
    return button;
}

// Lays buttons out from the position at posKey, stepping by the offset at offsetKey. For example,
// a start of (10,20) and an offset of (0,40) place buttons at (10,20), (10,60) and (10,100). Each
// button's user data is read from "type", or from "index" for NO_ICONS. A missing list makes no
// buttons.
void cMeadowEditorView::readButtonList(const IXmlNode* root, const wchar_t* posKey, const wchar_t* offsetKey,
                                       const char* listName, std::vector<cTextButton*>& buttons,
                                       void (*click)(cButton*), int iconKind) {
    cVector2 pos, step;
    cLayoutReader::readVector(root, posKey, pos);
    cLayoutReader::readVector(root, offsetKey, step);
    IXmlNode* list = nullptr;
    if (!root->findNode(listName, list))
        return;
    for (int i = 0; i < list->getNodeCount(); ++i) {
        IXmlNode* child = nullptr;
        if (!list->getNodeAt(i, child))
            continue;
        auto* button = new cTextButton(this);
        button->loadXML(child);
        button->setPosition(pos);
        button->show();
        pos += step;
        int value = 0;
        cLayoutReader::readInt(child, iconKind == NO_ICONS ? L"index" : L"type", value);
        button->setUserData(value);
        button->setClickCallback(click);
        buttons.push_back(button);
        // No icon is made for NO_ICONS, for type 0 in the first object list, or when the icon
        // prototype does not exist yet.
        if (iconKind == NO_ICONS || (iconKind == OBJECT_ICONS_FIRST && value == 0) || !m_iconProto)
            continue;
        // Each icon copies the prototype and is a child of its button, so it moves and hides with
        // the button.
        auto* icon = new cPanel(*m_iconProto);
        icon->setParent(button);
        icon->setPosition(button->getPosition());
        if (iconKind == CELL_ICONS)
            icon->cVisual::operator=(getVisualState(cMeadowCellView::getCellVisualStateId(value)));
        else if (iconKind == LOCK_ICONS)
            icon->cVisual::operator=(getEditorLook("cell_locks" + std::to_string(value)));
        else
            icon->cVisual::operator=(getEditorObjectVisualState(value));
        icon->invalidate();
        icon->show();
        // Piece icons are disabled; cell and lock icons stay enabled.
        if (iconKind == OBJECT_ICONS_FIRST || iconKind == OBJECT_ICONS)
            icon->disable();
    }
}

// The order is needed: the editor looks come first because lock icons read them through
// getEditorLook, and the icon prototype is made before any button list. Both object lists append
// to the same m_objectButtons, which refresh treats as one group.
void cMeadowEditorView::loadXML(const IXmlNode* node) {
    IXmlNode* child = nullptr;
    // The editor's own looks: the piece indices and the lock tools the board has no look for.
    if (node->findNode("EditorStates", child))
        for (int i = 0; i < child->getNodeCount(); ++i) {
            IXmlNode* look = nullptr;
            if (child->getNodeAt(i, look))
                m_editorLooks[wideToNarrow(look->getAttribute(L"id"))].loadXML(look);
        }
    if (node->findNode("EditBtnProto", child))
        m_editButtonProto->loadXML(child);
    // The prototype is only copied for trigger buttons and is never shown itself.
    m_editButtonProto->hide();
    m_decRowsButton = newButton(node, "DecRowsBtn", decRowsClicked);
    m_incRowsButton = newButton(node, "IncRowsBtn", incRowsClicked);
    m_decColumnsButton = newButton(node, "DecColsBtn", decColumnsClicked);
    m_incColumnsButton = newButton(node, "IncColsBtn", incColumnsClicked);
    m_backButton = newButton(node, "BackButton", backClicked);
    m_saveButton = newButton(node, "SaveButton", saveClicked);
    m_playButton = newButton(node, "PlayButton", playClicked);
    m_iconProto = new cPanel(this);
    if (node->findNode("IconProto", child))
        m_iconProto->loadXML(child);
    m_iconProto->hide();
    cLayoutReader::readVector(node, L"last_vehicle_pos", m_lastVehiclePos);
    cLayoutReader::readVector(node, L"vehicles_distance", m_vehiclesDistance);
    cLayoutReader::readVector(node, L"first_trigger_btn_pos", m_firstTriggerButtonPos);
    cLayoutReader::readVector(node, L"trigger_btn_offset", m_triggerButtonOffset);
    readButtonList(node, L"cells_buttons_pos", L"cells_buttons_offset", "CellsButtons", m_cellButtons, cellToolClicked,
                   CELL_ICONS);
    readButtonList(node, L"cell_lock_buttons_pos", L"cell_lock_buttons_offset", "CellLocksButtons", m_lockButtons,
                   lockToolClicked, LOCK_ICONS);
    readButtonList(node, L"obj_buttons_pos1", L"obj_buttons_offset1", "ObjectsButtons1", m_objectButtons,
                   objectToolClicked, OBJECT_ICONS_FIRST);
    readButtonList(node, L"obj_buttons_pos2", L"obj_buttons_offset2", "ObjectsButtons2", m_objectButtons,
                   objectToolClicked, OBJECT_ICONS);
    m_incVehiclesButton = newButton(node, "IncVehiclesBtn", incVehiclesClicked);
    m_decVehiclesButton = newButton(node, "DecVehiclesBtn", decVehiclesClicked);
    m_moneyLabel = new cLabel(this);
    if (node->findNode("MoneyLabel", child))
        m_moneyLabel->loadXML(child);
    m_moneyEdit = new cTextEdit(this);
    if (node->findNode("MoneyEdit", child))
        m_moneyEdit->loadXML(child);
    m_moneyEdit->setChangeCallback(moneyChanged);
    m_timeText = new cLabel(this);
    if (node->findNode("TimeLabel", child))
        m_timeText->loadXML(child);
    m_bonusesAmountLabel = new cLabel(this);
    if (node->findNode("BonusesAmountLabel", child))
        m_bonusesAmountLabel->loadXML(child);
    m_bonusesAmountEdit = new cTextEdit(this);
    if (node->findNode("BonusesAmountEdit", child))
        m_bonusesAmountEdit->loadXML(child);
    readButtonList(node, L"index_buttons_pos", L"index_buttons_offset", "IndexButtons", m_indexButtons,
                   indexToolClicked, NO_ICONS);
    m_hasBonusCheckBox = new cCheckBox(this);
    if (node->findNode("HasBonusCheckBox", child))
        m_hasBonusCheckBox->loadXML(child);
    m_hasBonusCheckBox->setChangeCallback(hasBonusChanged);
    // The box starts unchecked. No vehicle is selected yet, so onHasBonusChanged would return at
    // once.
    m_hasBonusCheckBox->setChecked(false);
    if (node->findNode("EditorBack", child))
        m_editorBack->loadXML(child);
    // The back panel fades together with the screen.
    addFadingWidget(m_editorBack);
}

// The parameter is unused. Any previous own field is deleted before the new one is made. Piece
// views are created after initField because their positions come from the field's cells.
void cMeadowEditorView::initLevel(bool) {
    delete m_ownField;
    m_ownField = new cMeadowFieldView(this, getModel(), getController(), true);
    setFieldView(m_ownField);
    m_ownField->initField(this);
    // The cells' arrival runs in the field's update step, as on the board screen.
    m_ownField->enableAbsolute();
    createGameObjects();
    createVehicleView();
    getGameMenuButton()->hide();
    for (cPanel* picture : getBackPictures())
        picture->hide();
}

// getGameObjectView creates a view for a new piece and updates an existing one, so this both
// builds and re-shows.
void cMeadowEditorView::createGameObjects() {
    cModelGrid* grid = getGrid();
    for (int row = 0; row < grid->getRows(); ++row)
        for (int column = 0; column < grid->getColumns(); ++column)
            if (cMeadowObjectModel* piece = grid->getObject(row, column))
                getGameObjectView(piece);
}

// Only types 1 to 5 map to looks, as "index1" to "index5". Any other type throws.
std::string cMeadowEditorView::getGameObjectVisualStateId(cMeadowObjectModel* piece) const {
    const int type = piece->getType();
    if (type < 1 || type > 5)
        throw cStringA("cMeadowEditorView::getGameObjectVisualStateId(): index of object is out of range [1..5]: " +
                       std::to_string(type));
    return "index" + std::to_string(type);
}

// Taking the map entry by reference inserts a null slot on first use, which is then filled with a
// copy of the object prototype. A view is never removed from the map; a piece's view is reused on
// every call.
cMeadowObjectView* cMeadowEditorView::getGameObjectView(cMeadowObjectModel* piece) {
    cMeadowObjectView*& view = m_editorObjectViews[piece];
    if (!view) {
        view = new cMeadowObjectView(*getObjectProto());
        view->setParent(this);
        view->setFieldView(getFieldView());
    }
    const cVisual& look = getEditorLook(getGameObjectVisualStateId(piece));
    // The look is copied and invalidated only when it differs, which avoids a redraw on every
    // refresh.
    if (static_cast<const cVisual&>(*view) != look) {
        view->cVisual::operator=(look);
        view->invalidate();
    }
    view->setModel(piece);
    view->enable();
    view->setPlayAnimation(false);
    view->restoreSize();
    cMeadowFieldView* field = getFieldView();
    // A piece outside the field's rows or columns keeps its previous position but is still shown.
    if (field && piece->getRow() >= 0 && piece->getColumn() >= 0 && piece->getRow() < field->getRowCount() &&
        piece->getColumn() < field->getColumnCount())
        view->setPosition(field->getCellPosition(piece->getRow(), piece->getColumn()));
    view->show();
    return view;
}

// While the controller's level view is this link, the lock goes through the controller. Otherwise
// the base view locks itself.
void cMeadowEditorView::setInputLocked(bool locked) {
    // The controller hands the lock back to its level view, which locks the cells.
    cMeadowController* controller = getController();
    if (controller && controller->getLevelView() == &m_link)
        controller->setInputLocked(locked);
    else
        cMeadowView::setInputLocked(locked);
}

void cMeadowEditorView::lockCells(bool locked) {
    // In editor mode the field view attaches or detaches every cell's editor input and listens
    // to the mouse buttons that make sweeps.
    if (cMeadowFieldView* field = getFieldView())
        field->setInputLocked(locked);
}

void cMeadowEditorView::refresh() {
    cMeadowFieldView* field = getFieldView();
    cModelGrid* grid = getGrid();
    if (!field || !grid)
        return;
    // The decrease buttons are disabled at zero rows or columns. That keeps decRows and decColumns
    // from working on index -1.
    if (field->getRowCount() > 0)
        m_decRowsButton->enable();
    else
        m_decRowsButton->disable();
    if (field->getColumnCount() > 0)
        m_decColumnsButton->enable();
    else
        m_decColumnsButton->disable();
    field->updateCells(false);
    field->updateView();
    // Every piece on the board has its view in its cell; views of pieces gone are hidden.
    for (auto& entry : m_editorObjectViews) {
        cMeadowObjectModel* piece = entry.first;
        const bool onBoard = piece->isValid() && piece->getRow() >= 0 && piece->getColumn() >= 0 &&
                             piece->getRow() < grid->getRows() && piece->getColumn() < grid->getColumns() &&
                             grid->getObject(piece->getRow(), piece->getColumn()) == piece;
        if (!onBoard)
            entry.second->hide();
    }
    createGameObjects();

    // Every object button is enabled, then each type already in the level's bonus or object list
    // is disabled, so a type can't be added twice.
    enableAll(m_objectButtons);
    const std::vector<int32_t>& bonusTypes = getRecords()->getLevelBonusTypes();
    const std::vector<int32_t>& types = getRecords()->getLevelObjectTypes();
    for (cTextButton* button : m_objectButtons) {
        const int value = button->getUserData();
        if (std::find(bonusTypes.begin(), bonusTypes.end(), value) != bonusTypes.end() ||
            std::find(types.begin(), types.end(), value) != types.end())
            button->disable();
    }
    // Every refresh resets the bonus amount edit from the records, so an amount typed but not yet
    // validated is replaced.
    m_bonusesAmountEdit->setText(wstringFromInt(getRecords()->getConstantOne()));
    createTriggerButtons();
}

void cMeadowEditorView::clearTriggerButtons() {
    for (cTextButton* button : m_triggerButtons) {
        button->hide();
        deleteWidgetLater(button);
    }
    m_triggerButtons.clear();
}

// Makes one button per nonzero entry among the trigger table's first 256 entries, using the
// entry's index as both user data and text. For example, the table {0,3,0,1} gives buttons "1" and
// "3".
void cMeadowEditorView::createTriggerButtons() {
    clearTriggerButtons();
    cVector2 pos = m_firstTriggerButtonPos;
    const std::vector<int32_t>& table = getGrid()->getTriggerTable();
    for (int number = 0; number < 256 && number < int(table.size()); ++number) {
        if (!table[size_t(number)])
            continue;
        // Trigger buttons are copies of the edit button prototype loaded from "EditBtnProto".
        auto* button = new cTextButton(*m_editButtonProto);
        button->setParent(this);
        button->setPosition(pos);
        button->show();
        pos += m_triggerButtonOffset;
        button->setUserData(number);
        button->setClickCallback(triggerToolClicked);
        button->setText(wstringFromInt(number));
        m_triggerButtons.push_back(button);
    }
}

// Enters cell editing with the button's cell type. The cell and object groups are re-enabled, and
// the lock buttons are left as they are.
void cMeadowEditorView::onCellTool(cTextButton* button) {
    cMeadowController* controller = getController();
    controller->setMode(cMeadowController::EDIT_CELLS_MODE);
    controller->setEditCellType(button->getUserData());
    enableAll(m_cellButtons);
    enableAll(m_objectButtons);
    button->disable();
}

void cMeadowEditorView::onLockTool(cTextButton* button) {
    cMeadowController* controller = getController();
    const int value = button->getUserData();
    // Values map to modes: 5 is triggers, 4 is gold prize, 3 is vehicles, and 0 to 2 are locks
    // with the value as the lock setting. Any other value leaves the mode unchanged but still
    // switches the buttons.
    if (value == 5)
        controller->setMode(cMeadowController::EDIT_CELL_TRIGGERS_MODE);
    else if (value == 4)
        controller->setMode(cMeadowController::EDIT_CELL_GOLD_PRIZE_MODE);
    else if (value == 3)
        controller->setMode(cMeadowController::EDIT_CELL_VEHICLES_MODE);
    else if (value >= 0 && value <= 2) {
        controller->setMode(cMeadowController::EDIT_CELL_LOCKS_MODE);
        controller->setEditCellLocks(value);
    }
    enableAll(m_cellButtons);
    enableAll(m_lockButtons);
    enableAll(m_objectButtons);
    button->disable();
}

void cMeadowEditorView::onIndexTool(cTextButton* button) {
    cMeadowController* controller = getController();
    const int value = button->getUserData();
    controller->setMode(cMeadowController::EDIT_LOCKED_OBJECTS_MODE);
    // The same value is used as both the slot type and the object index.
    controller->setEditSlotType(value);
    controller->setEditObjectIndex(value);
    enableAll(m_indexButtons);
    button->disable();
}

void cMeadowEditorView::onTriggerTool(cTextButton* button) {
    cMeadowController* controller = getController();
    // The trigger link is set before the mode switches back to cell editing.
    controller->setEditTriggerLink(button->getUserData());
    controller->setMode(cMeadowController::EDIT_CELLS_MODE);
    enableAll(m_triggerButtons);
    button->disable();
}

// Adds the clicked type to the level's bonus list or object list, as the records classify it. The
// refresh that follows disables that button.
void cMeadowEditorView::onObjectTool(cTextButton* button) {
    const int value = button->getUserData();
    cModelRecords* records = getRecords();
    if (records->isBonusObjectType(value))
        records->addLevelBonusType(value);
    else
        records->addLevelObjectType(value);
    refresh();
}

// Input stays locked while the cells are rebuilt and is unlocked before refresh syncs the views.
void cMeadowEditorView::rebuildCells() {
    setInputLocked(true);
    getFieldView()->buildCells();
    setInputLocked(false);
    refresh();
}

void cMeadowEditorView::incRows() {
    // At the size limit a message is shown and the grid is left unchanged.
    if (getGrid()->getRows() >= cModelGrid::MAX_BOARD_SIDE) {
        showMessage("A board has at most " + std::to_string(cModelGrid::MAX_BOARD_SIDE) + " rows.", "Board size");
        return;
    }
    getGrid()->addRow();
    rebuildCells();
}

void cMeadowEditorView::incColumns() {
    if (getGrid()->getColumns() >= cModelGrid::MAX_BOARD_SIDE) {
        showMessage("A board has at most " + std::to_string(cModelGrid::MAX_BOARD_SIDE) + " columns.", "Board size");
        return;
    }
    getGrid()->addColumn();
    rebuildCells();
}

// The last row's index comes from the field view. Its pieces' views are hidden before the row
// goes; an invalid piece there throws a cStringA.
void cMeadowEditorView::decRows() {
    const int row = getFieldView()->getRowCount() - 1;
    for (int column = 0; column < getFieldView()->getColumnCount(); ++column) {
        cMeadowObjectModel* piece = getGrid()->getObject(row, column);
        if (!piece)
            continue;
        if (!piece->isValid())
            throw cStringA("cMeadowFieldView::decRows(): not valid model object is in the cell(" + std::to_string(row) +
                           ", " + std::to_string(column) + ").");
        getGameObjectView(piece)->hide();
    }
    getGrid()->removeLastRow();
    rebuildCells();
}

// Mirrors decRows for the last column.
void cMeadowEditorView::decColumns() {
    const int column = getFieldView()->getColumnCount() - 1;
    for (int row = 0; row < getFieldView()->getRowCount(); ++row) {
        cMeadowObjectModel* piece = getGrid()->getObject(row, column);
        if (!piece)
            continue;
        if (!piece->isValid())
            throw cStringA("cMeadowFieldView::decColumns(): not valid model object is in the cell(" +
                           std::to_string(row) + ", " + std::to_string(column) + ").");
        getGameObjectView(piece)->hide();
    }
    getGrid()->removeLastColumn();
    rebuildCells();
}

// Nothing is written: the board screen's end of a level, which for the editor's owner is the
// switch straight back to it; the switch's hide notification closes the editor. Esc is let go
// with the rest of the input so that no game menu opens over the fade.
void cMeadowEditorView::back() {
    setInputLocked(true);
    finishLevel();
}

// A second call does nothing. Vehicle views, object states and trigger buttons go before the base
// close.
void cMeadowEditorView::close() {
    if (isClosed())
        return;
    clearVehicleViews();
    m_editorStates.clear();
    clearTriggerButtons();
    // The cells let go of the mouse even when the controller has another view by now.
    lockCells(true);
    // The board screen's close: signals, the controller's lock (and with it the Esc key), the
    // field view, the results view it made, and this screen go.
    cMeadowView::close();
    // The base close has disposed the field view, so the pointer is cleared to keep the destructor
    // from deleting it again.
    m_ownField = nullptr;
    // The level view is released only when it is still this editor's link, so a view that has
    // taken over is left alone.
    if (getController() && getController()->getLevelView() == &m_link)
        getController()->setLevelView(nullptr);
    disable();
    // Unused resources are purged once the screen is disabled.
    if (cResourceManager* resources = getResourceManager())
        resources->purgeUnused();
}
