/*
 * Draws and animates one board cell. The constructor builds the child widgets and loadXML fills
 * them from the layout. The copy constructor clones them, so the field can stamp out cells from a
 * loaded prototype. updateFromModel pulls type, locks, flags and trigger numbers from the cell
 * model and looks them up among the board's visual states. process runs the shakes each frame. The
 * arrival, border-arrival and freeze steps are driven from outside with a time delta and report
 * when they end.
 */
#include "game/level/field/MeadowCellView.h"
#include "game/shell/RandomFloat.h"

#include "engine/core/FrameManager.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/LayoutReader.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/String.h"
#include "engine/core/WidgetSets.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/Label.h"
#include "engine/gui/ProgressBar.h"
#include "engine/gui/PyroEffect.h"
#include "engine/media/InputSystem.h"
#include "game/level/field/BoardScreenLink.h"
#include "game/level/field/CellPart.h"
#include "game/level/field/LevelFunctions.h"
#include "game/level/field/MeadowFieldView.h"
#include "game/model/CellModel.h"
#include "game/model/MeadowController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

using namespace Engine;

// Shared by every cell: whichever cell's layout is read last sets the variant counts used by
// getCellVisualStateId.
int cMeadowCellView::s_simpleTypes = 0;
int cMeadowCellView::s_woodTypes = 0;
int cMeadowCellView::s_ironTypes = 0;

namespace {

// The input hooks hand back the registered user pointer, which is the cell itself.
void editorLeftPress(void* user) {
    static_cast<cMeadowCellView*>(user)->onEditorLeftPress();
}

void editorRightPress(void* user) {
    static_cast<cMeadowCellView*>(user)->onEditorRightPress();
}

// The hover callback receives the button, which is this cell, so it is cast back to reach its
// handlers.
void editorHover(cButton* button) {
    static_cast<cMeadowCellView*>(button)->onEditorHover();
}

// A null source gives a null copy. The copy is re-parented to the new cell and shown if the source
// was visible.
template <class T> T* cloneChild(const T* source, cWidget* parent) {
    if (!source)
        return nullptr;
    T* copy = new T(*source);
    copy->setParent(parent);
    if (source->isVisible())
        copy->show();
    return copy;
}

} // namespace

// Each child starts empty and gets its look only in loadXML. All twelve border slots are filled,
// so later code can index any side without a null check.
cMeadowCellView::cMeadowCellView(cWidget* parent) : cFrameButton(parent) {
    m_locksPicture = new cPanel(this);
    // Only a source of copies: it never shows itself.
    m_partProto = new cCellPart(this);
    m_partProto->hide();
    m_configNumber = new cLabel(this);
    m_triggerNumber = new cLabel(this);
    for (cProgressBar*& border : m_borders)
        border = new cProgressBar(this);
}

// The model, type and icons are not copied, and the editor input starts detached with hooks bound
// to the copy.
cMeadowCellView::cMeadowCellView(const cMeadowCellView& other)
    : cFrameButton(other), m_board(other.m_board), m_locks(other.m_locks), m_row(other.m_row), m_column(other.m_column),
      m_shake(other.m_shake), m_baseSize(other.m_baseSize), m_randomShakeTime(other.m_randomShakeTime),
      m_afterMatchDelay(other.m_afterMatchDelay) {
    m_locksPicture = cloneChild(other.m_locksPicture, this);
    m_partProto = cloneChild(other.m_partProto, this);
    m_configNumber = cloneChild(other.m_configNumber, this);
    m_triggerNumber = cloneChild(other.m_triggerNumber, this);
    for (int side = 0; side < BORDER_COUNT; ++side)
        m_borders[size_t(side)] = cloneChild(other.m_borders[size_t(side)], this);
}

cMeadowCellView::~cMeadowCellView() = default;

void cMeadowCellView::loadXML(const IXmlNode* node) {
    cFrameButton::loadXML(node);
    // This layout size is the full size that arrivals and scale-ins grow back to.
    m_baseSize = getSize();
    IXmlNode* child = nullptr;
    if (node->findNode("LocksPicture", child))
        m_locksPicture->loadXML(child);
    if (node->findNode("PartProto", child))
        m_partProto->loadXML(child);
    // Hidden even if the layout shows it, because it is only a source of copies.
    m_partProto->hide();
    if (node->findNode("EditorConfigNumber", child))
        m_configNumber->loadXML(child);
    // The editor numbers are shown only by updateFromModel in editor mode.
    m_configNumber->hide();
    if (node->findNode("EditorTriggerNumber", child))
        m_triggerNumber->loadXML(child);
    m_triggerNumber->hide();
    m_shake.loadXML(node);
    cLayoutReader::readFloat(node, L"random_shake_time", m_randomShakeTime);
    cLayoutReader::readInt(node, L"simple_types", s_simpleTypes);
    cLayoutReader::readInt(node, L"wood_types", s_woodTypes);
    cLayoutReader::readInt(node, L"iron_types", s_ironTypes);
    cLayoutReader::readFloat(node, L"after_match_delay", m_afterMatchDelay);
    // Each child picks its border piece by "side". Pieces that no child names keep their
    // constructed defaults. A missing or out-of-range side throws with the layout's name.
    if (node->findNode("Borders", child)) {
        for (int index = 0; index < child->getNodeCount(); ++index) {
            IXmlNode* piece = nullptr;
            if (!child->getNodeAt(index, piece))
                continue;
            int side = -1;
            if (!cLayoutReader::readInt(piece, L"side", side) || side < 0 || side >= BORDER_COUNT)
                throw cStringA("Layout \"" + cLayoutReader::layoutName(node) + "\": a border piece has \"side\" \"" +
                               wideToNarrow(piece->getAttribute(L"side")) + "\"; the sides are 0 to 11.");
            m_borders[size_t(side)]->loadXML(piece);
        }
    }
}

void cMeadowCellView::draw() {
    if (getPicture() || getMesh())
        cFrameButton::draw();
}

// The type is cached here so that updateFromModel can tell when it changes.
void cMeadowCellView::setModelObject(cCellModel* cell) {
    if (!cell)
        throw cStringA("cMeadowCellView::setModelObject(): model object is null");
    m_model = cell;
    m_type = cell->getType();
}

std::string cMeadowCellView::getCellVisualStateId(int type) {
    // The variant is the count scaled by randomNext() over 32768. With count 3 and randomNext
    // 20000, int(3 × 20000 / 32768) = int(1.83) = 1, giving "simple1". A count of 0 always yields
    // variant 0.
    auto variant = [](int count) { return std::to_string(int(float(count) * float(randomNext()) / 32768.0f)); };
    switch (type) {
    case 0:
        return "cell0";
    case 1:
        return "simple" + variant(s_simpleTypes);
    case 2:
        return "wood" + variant(s_woodTypes);
    case 3:
        return "iron" + variant(s_ironTypes);
    default:
        throw cStringA("cMeadowCellView::getCellVisualStateId(): unknown cell type: " + std::to_string(type));
    }
}

void cMeadowCellView::placeChild(cPanel* child) {
    child->setParent(this);
    child->setPosition(getPosition());
    child->show();
}

// The board creates each kind of icon once per cell; later calls only place the existing one
// again.
void cMeadowCellView::showIcon(cPanel*& icon, IBoardScreen::tCellIcon kind) {
    if (!icon)
        icon = m_board->createCellIcon(kind);
    placeChild(icon);
}

void cMeadowCellView::updateFromModel() {
    const int type = m_model->getType();
    // Compares against the previous cached type, so it must run before m_type is overwritten. A
    // wood or iron cell that has dropped to simple moves its depth by the field's complex-cell
    // delta.
    if (type == 1 && m_type > 1 && m_board && m_board->getFieldView())
        setDepth(getDepth() - m_board->getFieldView()->getComplexCellsDeepDelta());
    m_type = type;
    m_locks = m_model->getLocks();
    const bool editor = m_board && m_board->isEditorMode();
    // Assigns and invalidates only when the look differs. getCellVisualStateId draws a fresh
    // random variant on each call, so the look can switch among variants.
    auto takeLook = [this](const cVisual& look) {
        if (static_cast<const cVisual&>(*this) != look) {
            cVisual::operator=(look);
            invalidate();
        }
    };
    if (m_model->isEnabled()) {
        takeLook(m_board->getVisualState(getCellVisualStateId(type)));
        // Wood and iron cells get render type 4 and others 0, unless an effect render type holds
        // the cell.
        if (!m_effectRender)
            setRenderType(type > 1 ? 4u : 0u);
        if (m_locks > 0) {
            // The locks picture uses the state named after the lock count, for example
            // "cell_locks2".
            const cVisual& locks = m_board->getVisualState("cell_locks" + std::to_string(m_locks));
            if (static_cast<const cVisual&>(*m_locksPicture) != locks) {
                static_cast<cVisual&>(*m_locksPicture) = locks;
                m_locksPicture->invalidate();
            }
            m_locksPicture->show();
        } else {
            m_locksPicture->hide();
        }
    } else {
        m_locksPicture->hide();
    }
    if (editor) {
        // In the editor, disabled cells still take their type's look.
        if (!m_model->isEnabled())
            takeLook(m_board->getVisualState(getCellVisualStateId(type)));
        if (m_model->getVehicleFlag())
            showIcon(m_vehicleIcon, IBoardScreen::VEHICLE_ICON);
        else
            removeIcon(m_vehicleIcon);
        if (m_model->getGoldPrizeFlag())
            showIcon(m_goldIcon, IBoardScreen::GOLD_ICON);
        else
            removeIcon(m_goldIcon);
    }
    // An enabled cell with a positive trigger shows both trigger icons, with the trigger icon
    // disabled at frame 0 until enableTriggerIcon. A zero trigger removes both. Any other case,
    // such as a disabled cell with a trigger, leaves them as they are.
    if (m_model->isEnabled() && m_model->getTriggerNumber() > 0) {
        showIcon(m_triggerBaseIcon, IBoardScreen::TRIGGER_BASE_ICON);
        showIcon(m_triggerIcon, IBoardScreen::TRIGGER_ICON);
        m_triggerIcon->disable();
        m_triggerIcon->setAnimPosition(0);
    } else if (m_model->getTriggerNumber() == 0) {
        removeIcon(m_triggerIcon);
        removeIcon(m_triggerBaseIcon);
    }
    if (editor) {
        const int awaited = m_model->getAwaitedTrigger(), own = m_model->getTriggerNumber();
        // A value of zero hides its label instead of printing "0".
        auto number = [](cLabel* label, int value) {
            if (value != 0) {
                label->setText(wstringFromInt(value));
                label->show();
            } else {
                label->hide();
            }
        };
        number(m_configNumber, awaited);
        number(m_triggerNumber, own);
    }
}

void cMeadowCellView::updateBorders() {
    cMeadowFieldView* field = m_board ? m_board->getFieldView() : nullptr;
    if (!field || !m_model)
        return;
    // n[side] tells whether the field has a neighbour on each of the eight surrounding sides.
    bool n[8];
    for (int side = 0; side < 8; ++side)
        n[side] = field->hasNeighbourCell(side, m_row, m_column);
    auto set = [this](int piece, bool shown) {
        if (shown)
            m_borders[size_t(piece)]->show();
        else
            m_borders[size_t(piece)]->hide();
    };
    // An enabled cell shows edge pieces 0, 2, 4 and 6 where that neighbour is missing. Corner
    // pieces 1, 3, 5 and 7 show only when both flanking edges and the diagonal are missing. A
    // disabled cell shows inner corners 8 to 11 where both flanking neighbours exist. Each branch
    // leaves the other group's pieces untouched.
    if (m_model->isEnabled()) {
        set(0, !n[0]);
        set(2, !n[2]);
        set(4, !n[4]);
        set(6, !n[6]);
        set(1, !n[0] && !n[1] && !n[2]);
        set(3, !n[2] && !n[3] && !n[4]);
        set(5, !n[4] && !n[5] && !n[6]);
        set(7, !n[6] && !n[7] && !n[0]);
    } else {
        set(8, n[0] && n[2]);
        set(9, n[2] && n[4]);
        set(10, n[4] && n[6]);
        set(11, n[6] && n[0]);
    }
}

void cMeadowCellView::hideBorders() {
    for (cProgressBar* border : m_borders)
        border->hide();
}

// Hidden or disabled pieces keep their previous value.
void cMeadowCellView::setBordersValue(float value) {
    for (cProgressBar* border : m_borders)
        if (border->isVisible() && border->isEnabled()) {
            border->setCurrentValue(value);
            border->updateLid();
        }
}

// side must be 0 to 11.
float cMeadowCellView::getBorderValue(int side) const {
    return m_borders[size_t(side)]->getCurrentValue();
}

// Switching off hands the render type back to updateFromModel, which also reapplies the look.
void cMeadowCellView::setEffectRenderType(bool on, unsigned renderType) {
    m_effectRender = on;
    if (on)
        setRenderType(renderType);
    else
        updateFromModel();
}

void cMeadowCellView::clearIcons() {
    m_locksPicture->hide();
    removeIcon(m_vehicleIcon);
    removeIcon(m_goldIcon);
    removeIcon(m_triggerIcon);
    removeIcon(m_triggerBaseIcon);
}

// The widget is deleted later rather than at once. Nulling the pointer makes the next showIcon ask
// the board for a new icon.
void cMeadowCellView::removeIcon(cPanel*& icon) {
    if (!icon)
        return;
    icon->hide();
    deleteWidgetLater(icon);
    icon = nullptr;
}

void cMeadowCellView::startCellShake(float angleDegrees, float delay) {
    m_homePosition = getPosition();
    m_shaking = true;
    m_shakeElapsed = 0;
    m_shakeAngle = angleDegrees;
    m_shakeDelay = delay;
}

void cMeadowCellView::startRandomShake(bool hideAfter) {
    m_homePosition = getPosition();
    m_randomShake = true;
    m_hideAfterShake = hideAfter;
    m_shakeElapsed = 0;
    m_shakeAngle = randomFloat(0, 360);
}

// The model stays frozen until stepFreeze counts m_freezeTime down to zero.
void cMeadowCellView::freezeForDelay() {
    m_model->setFrozen(true);
    // Without a delay the freeze still ends at the next frame: pieces above must fall in.
    m_freezeTime = std::max(m_afterMatchDelay, std::numeric_limits<float>::min());
}

void cMeadowCellView::enableTriggerIcon() {
    if (m_triggerIcon)
        m_triggerIcon->enable();
}

// The board's effect of that index is moved onto this cell and played there.
void cMeadowCellView::startCrushAnimation(int index) {
    cPyroEffect* effect = m_board->getCellCrushAnimation(index);
    effect->setParent(this);
    effect->setPosition(getPosition());
    effect->show();
    effect->play(true);
}

void cMeadowCellView::spawnParts(bool delayed) {
    // Each part sits a quarter of its own size from the centre, toward one of four diagonal
    // quarters. A 40×40 part is offset by ±10 on each axis.
    const cVector2 quarter = m_partProto->getSize() * 0.25f;
    const cVector2 offsets[4] = {cVector2(-quarter.x, -quarter.y), cVector2(quarter.x, -quarter.y),
                                 cVector2(quarter.x, quarter.y), cVector2(-quarter.x, quarter.y)};
    // Without a model the cached type is used.
    const int type = m_model ? m_model->getType() : m_type;
    for (int index = 0; index < 4; ++index) {
        // Without its look the copy must not stay behind as a stray part.
        std::unique_ptr<cCellPart> made(new cCellPart(*m_partProto));
        made->setVisualState(type, index, *m_board);
        cCellPart* part = made.release();
        part->setParent(this);
        part->setPosition(getPosition() + offsets[index]);
        part->setDepth(getDepth() + 1.0f);
        part->launch(delayed);
    }
}

// The flag keeps repeated calls from registering the hooks twice.
void cMeadowCellView::attachEditorInput() {
    if (m_editorInput)
        return;
    m_editorHooks.addKey(INPUT_MOUSE_LEFT_DOWN, editorLeftPress, this);
    m_editorHooks.addKey(INPUT_MOUSE_RIGHT_DOWN, editorRightPress, this);
    setHoverCallback(editorHover);
    m_editorInput = true;
}

void cMeadowCellView::detachEditorInput() {
    if (!m_editorInput)
        return;
    m_editorHooks.removeAll();
    setHoverCallback(nullptr);
    m_editorInput = false;
}

namespace {

cMeadowController* editorController(IBoardScreen* board) {
    return board ? board->getController() : nullptr;
}

} // namespace

// The click is passed to the controller only while the cursor lies inside this cell.
void cMeadowCellView::onEditorLeftPress() {
    const IFrameManager* frames = getFrameManager();
    cMeadowController* controller = editorController(m_board);
    if (controller && frames && isPointInside(*frames->getCursorPosition()))
        controller->cellClicked(this);
}

void cMeadowCellView::onEditorRightPress() {
    const IFrameManager* frames = getFrameManager();
    cMeadowController* controller = editorController(m_board);
    if (controller && frames && isPointInside(*frames->getCursorPosition())) {
        // Marking the right button down first lets hovers over further cells click them too, for
        // as long as it stays set.
        controller->setRightButtonDown(true);
        controller->cellClicked(this);
    }
}

// Hovering clicks only while the controller is dragging or the right button is marked down.
void cMeadowCellView::onEditorHover() {
    cMeadowController* controller = editorController(m_board);
    if (controller && (controller->isDragging() || controller->isRightButtonDown()))
        controller->cellClicked(this);
}

void cMeadowCellView::process() {
    cFrameButton::process();
    const float dt = frameDelta();
    if (m_shaking)
        m_shaking = m_shake.stepAlong(*this, dt, m_shakeAngle, m_shakeDelay, m_shakeElapsed, m_homePosition);
    // Each frame picks a new random direction. The distance comes from the shake's curve at the
    // elapsed time.
    if (m_randomShake) {
        const float e = m_shakeElapsed += dt;
        // At the end the cell hides if asked and returns to its home position.
        if (e > m_randomShakeTime) {
            m_randomShake = false;
            if (m_hideAfterShake)
                hide();
            setPosition(m_homePosition);
            m_hideAfterShake = false;
        } else {
            m_shakeAngle = randomFloat(0, 360);
            cVector2 offset(m_shake.offsetAt(e), 0.0f);
            offset.rotate(-m_shakeAngle);
            setPosition(m_homePosition + offset);
            // The fade is linear: with a shake time of 0.5, after 0.2 the alpha and the borders
            // are at 0.6.
            if (m_hideAfterShake) {
                setAlpha(1.0f - e / m_randomShakeTime);
                setBordersValue(1.0f - e / m_randomShakeTime);
            }
        }
    }
}

// A time of zero or less means no freeze is running. When it runs out, the time is clamped to zero
// and the model is unfrozen.
void cMeadowCellView::stepFreeze(float dt) {
    if (m_freezeTime <= 0)
        return;
    m_freezeTime -= dt;
    if (m_freezeTime <= 0) {
        m_freezeTime = 0;
        if (m_model)
            m_model->setFrozen(false);
    }
}

// Needs a model. The cell starts at zero size and alpha and stays frozen until stepArrive
// finishes.
void cMeadowCellView::startArrive(float duration) {
    m_arriveTime = m_arriveDuration = duration;
    setSize(cVector2(0.0f, 0.0f));
    setAlpha(0);
    updateFromModel();
    m_model->setFrozen(true);
}

bool cMeadowCellView::stepArrive(float dt) {
    m_arriveTime -= dt;
    if (m_arriveTime <= 0) {
        setAlpha(1);
        setSize(m_baseSize);
        m_model->setFrozen(false);
        return true;
    }
    // k rises from 0 to 1: with a duration of 0.4 and 0.1 left, k is 0.75.
    const float k = 1.0f - m_arriveTime / m_arriveDuration;
    setAlpha(k);
    setSize(m_baseSize * k);
    return false;
}

// The borders grow over the given duration, and then the cell scales in over the same duration,
// about twice the duration in all. Hiding all pieces first clears whichever group updateBorders
// leaves untouched.
void cMeadowCellView::startBorderArrive(float duration) {
    hideBorders();
    updateBorders();
    m_scaleInTime = m_scaleInDuration = m_bordersDuration = duration;
    m_bordersElapsed = 0;
    setBordersValue(0);
    setSize(cVector2(0.0f, 0.0f));
    setAlpha(0);
}

bool cMeadowCellView::stepBorderArrive(float dt) {
    m_bordersElapsed += dt;
    if (m_bordersElapsed < m_bordersDuration) {
        setBordersValue(m_bordersElapsed / m_bordersDuration);
        return false;
    }
    // The call that ends the border phase also runs the first scale-in step with the same dt.
    setBordersValue(100);
    return stepScaleIn(dt);
}

// Works like stepArrive, but without touching the model's freeze.
bool cMeadowCellView::stepScaleIn(float dt) {
    m_scaleInTime -= dt;
    if (m_scaleInTime <= 0) {
        setAlpha(1);
        setSize(m_baseSize);
        return true;
    }
    const float k = 1.0f - m_scaleInTime / m_scaleInDuration;
    setAlpha(k);
    setSize(m_baseSize * k);
    return false;
}
