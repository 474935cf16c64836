/*
 * Runs the lightning effect of a row or column bonus. The prototype's loadXML fills the core
 * effect, the spark effect and the two beam panels. Each lightning is a copy of it, and start on
 * that copy does three things: it lights the cells outward from the centre, puts a spark copy on
 * each lit cell and places the beams. process then counts the effect's time down, resets the
 * render type of every touched cell that still exists and schedules the copy's deletion.
 */
#include "game/level/field/CellEffect.h"

#include "engine/core/FrameTimer.h"
#include "engine/core/LayoutReader.h"
#include "engine/core/WidgetSets.h"
#include "engine/core/XmlNode.h"
#include "engine/gui/Panel.h"
#include "engine/gui/PyroEffect.h"
#include "game/level/field/MeadowCellView.h"
#include "game/level/field/MeadowFieldView.h"
#include "game/model/CellModel.h"
#include "game/model/MeadowObjectModel.h"
#include "game/model/ModelGrid.h"
#include "game/model/ModelParts.h"

using namespace Engine;

// The prototype starts with empty core and spark effects and two blank beam panels, all under
// itself, until loadXML gives them content.
cCellEffect::cCellEffect(cMeadowFieldView* field, cMeadowModel* model)
    : cWidget(nullptr), m_field(field), m_grid(gridOf(model)) {
    m_core = new cPyroEffect(this, "");
    m_cellSpark = new cPyroEffect(this, "");
    m_beamA = new cPanel(this);
    m_beamB = new cPanel(this);
}

namespace {

// A copy of a particle effect under the parent; one without an effect file stays empty.
cPyroEffect* copyEffect(const cPyroEffect* effect, cWidget* parent) {
    // A copy is made only of an effect that has a file, and an empty one otherwise. Either way the
    // parent is set afterwards, so the result hangs under the given widget.
    cPyroEffect* copy = effect->getFileName().empty() ? new cPyroEffect(parent, "") : new cPyroEffect(*effect);
    copy->setParent(parent);
    return copy;
}

} // namespace

// Only the loaded time, field, grid and half beam carry over. The timer, the active flag, the
// centre and both cell lists start fresh, so each copy is idle until start.
cCellEffect::cCellEffect(const cCellEffect& other)
    : cWidget(other), m_time(other.m_time), m_field(other.m_field), m_grid(other.m_grid), m_halfBeam(other.m_halfBeam) {
    m_core = copyEffect(other.m_core, this);
    m_cellSpark = copyEffect(other.m_cellSpark, this);
    // The spark is only the template that start copies for each lit cell, so it stays hidden.
    m_cellSpark->hide();
    m_beamA = new cPanel(*other.m_beamA);
    m_beamA->setParent(this);
    m_beamB = new cPanel(*other.m_beamB);
    m_beamB->setParent(this);
}

cCellEffect::~cCellEffect() = default;

void cCellEffect::loadXML(const IXmlNode* node) {
    cWidget::loadXML(node);
    cLayoutReader::readFloat(node, L"time", m_time);
    IXmlNode* child = nullptr;
    if (node->findNode("EffectCore", child))
        m_core->loadXML(child);
    if (node->findNode("EffectCell", child))
        m_cellSpark->loadXML(child);
    m_cellSpark->hide();
    if (node->findNode("AnimPic", child)) {
        m_beamA->loadXML(child);
        m_beamB->loadXML(child);
    }
    // Read after the beams are loaded, so start can place the two beams half a width to either
    // side of the centre cell.
    m_halfBeam = m_beamA->getSize().x * 0.5f;
}

// Walks outward until it leaves the grid. Once a missing or disabled cell is met, open stays
// false, so that cell and every cell after it are only touched, never lit. A cell without a view
// is skipped but still closes the walk. Example: a row walk right from column 4 over 8 columns
// with column 5 disabled lights column 4 and only touches 5, 6 and 7.
void cCellEffect::walk(int row, int column, int rowStep, int columnStep) {
    bool open = true;
    for (; row >= 0 && column >= 0 && row < m_grid->getRows() && column < m_grid->getColumns();
         row += rowStep, column += columnStep) {
        cCellModel* cell = m_grid->getCell(row, column);
        if (!cell || !cell->isEnabled())
            open = false;
        cMeadowCellView* view = m_field->findCellView(row, column);
        if (!view)
            continue;
        if (open) {
            view->setEffectRenderType(true, LIT_RENDER_TYPE);
            m_litCells.push_back(view);
        } else {
            view->setEffectRenderType(true, TOUCHED_RENDER_TYPE);
        }
        m_touchedCells.push_back(view);
    }
}

// Any tag other than the row or column lightning walks no cells, so only the centre gets lit.
void cCellEffect::collectCells(int tag) {
    const int row = m_centre->getRow(), column = m_centre->getColumn();
    if (tag == cMeadowObjectModel::ROW_LIGHTNING_BONUS) {
        walk(row, column - 1, 0, -1);
        walk(row, column + 1, 0, 1);
    } else if (tag == cMeadowObjectModel::COLUMN_LIGHTNING_BONUS) {
        walk(row - 1, column, -1, 0);
        walk(row + 1, column, 1, 0);
    }
}

void cCellEffect::start(cMeadowCellView* centre, int tag) {
    // Without a centre, field or grid, nothing starts and the copy never becomes active.
    if (!centre || !m_field || !m_grid)
        return;
    m_centre = centre;
    const cVector2 at = centre->getPosition();
    m_core->setPosition(at);
    if (!m_core->getFileName().empty()) {
        m_core->play(true);
        m_core->show();
    }
    collectCells(tag);
    // The centre goes into the touched list so that process resets its render type along with the
    // walked cells.
    centre->setEffectRenderType(true, LIT_RENDER_TYPE);
    m_touchedCells.push_back(centre);
    // Sparks go only on lit cells, and on none at all when the spark template has no effect file.
    for (cMeadowCellView* cell : m_litCells) {
        if (m_cellSpark->getFileName().empty())
            break;
        cPyroEffect* spark = new cPyroEffect(*m_cellSpark);
        // It may outlive the beam: it goes with the board.
        spark->setParent(m_field);
        spark->setPosition(cell->getPosition());
        spark->play(true);
        spark->show();
    }
    // A row beam pair sits left and right of the centre, with B mirrored so it points the other
    // way. A column pair is turned by -90 degrees and sits above and below.
    if (tag == cMeadowObjectModel::ROW_LIGHTNING_BONUS) {
        m_beamA->setPosition(cVector2(at.x + m_halfBeam, at.y));
        m_beamB->setPosition(cVector2(at.x - m_halfBeam, at.y));
        m_beamB->setInverseX(true);
    } else if (tag == cMeadowObjectModel::COLUMN_LIGHTNING_BONUS) {
        m_beamA->setPosition(cVector2(at.x, at.y + m_halfBeam));
        m_beamB->setPosition(cVector2(at.x, at.y - m_halfBeam));
        m_beamA->setAngle(-90.0f);
        m_beamB->setAngle(-90.0f);
        m_beamB->setInverseX(true);
    }
    m_beamA->setAnimPosition(0);
    m_beamB->setAnimPosition(0);
    m_beamA->show();
    m_beamB->show();
    // The countdown restarts from the loaded time. With a time of 0, the first process call ends
    // the effect.
    m_timer = m_time;
    m_active = true;
    show();
    enable();
}

void cCellEffect::process() {
    cWidget::process();
    if (!m_active)
        return;
    // Example: with a time of 0.5 and frames of about 0.016 s, the effect ends after about 32
    // frames.
    m_timer -= frameDelta();
    if (m_timer > 0)
        return;
    // The level may have closed meanwhile and taken its cell views with it.
    for (cMeadowCellView* cell : m_touchedCells)
        if (isWidgetAlive(cell))
            cell->setEffectRenderType(false, 0);
    m_touchedCells.clear();
    m_litCells.clear();
    m_active = false;
    hide();
    deleteWidgetLater(this);
}
