/*
 * Runs the blast wave. start collects each idle piece whose push is large enough, marks it
 * BLAST_WAVE, and keeps its start, push, delay and cell. step moves each collected piece out and
 * back along a half sine once its delay has passed. A piece whose swing is over is set on its
 * exact cell and put at rest. When the whole wave has run, all remaining pieces are put back the
 * same way and the sprite hides and disables itself.
 */
#include "game/level/field/WaveSprite.h"

#include "engine/core/FrameTimer.h"
#include "engine/core/LayoutReader.h"
#include "engine/core/XmlNode.h"
#include "game/level/field/BoardScreenLink.h"
#include "game/level/field/MeadowFieldView.h"
#include "game/level/field/MeadowObjectView.h"
#include "game/model/MeadowObjectModel.h"
#include "game/model/ModelGrid.h"

#include <algorithm>
#include <cmath>

using namespace Engine;

cWaveSprite::cWaveSprite(cWidget* parent, cMeadowFieldView* field) : cSprite(parent), m_field(field) {}

cWaveSprite::~cWaveSprite() = default;

void cWaveSprite::loadXML(const IXmlNode* node) {
    cSprite::loadXML(node);
    cLayoutReader::readFloat(node, L"charge", m_charge);
    cLayoutReader::readFloat(node, L"length", m_length);
    cLayoutReader::readFloat(node, L"wave_speed", m_waveSpeed);
    cLayoutReader::readFloat(node, L"min_offset", m_minOffset);
}

float cWaveSprite::swing(float progress) {
    return std::sin(std::min(1.0f, std::max(0.0f, progress)) * 3.14159265f);
}

void cWaveSprite::start(int row, int column, int rows, int columns) {
    // A second blast while a wave runs starts nothing.
    if (m_active || !m_field)
        return;
    const cVector2 centre = m_field->getCellPosition(row, column);
    m_entries.clear();
    m_lastDelay = 0;
    cModelGrid* grid = m_field->getGrid();
    IBoardScreen* board = m_field->getBoardView();
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < columns; ++j) {
            cMeadowObjectModel* piece = grid ? grid->getObject(i, j) : nullptr;
            // Only idle pieces with a type below 201 take part.
            if (!piece || piece->getState() != cMeadowObjectModel::IDLE || piece->getType() >= 201)
                continue;
            cMeadowObjectView* view = board ? board->getGameObjectView(piece) : nullptr;
            if (!view)
                continue;
            const cVector2 start = view->getPosition();
            // From the cell, not from where a shake holds the piece this frame: the delay
            // decides when the rules get the piece back.
            const cVector2 away = m_field->getCellPosition(i, j) - centre;
            const float distance = away.length();
            // The blast cell itself has no direction to be pushed in.
            if (distance <= 0)
                continue;
            // The push points away from the blast and its length is charge / distance squared:
            // with the default charge of 300000, a piece 100 px away moves 30 px and one 200 px
            // away moves 7.5 px.
            const cVector2 offset = away * (m_charge / (distance * distance * distance));
            if (offset.length() < m_minOffset)
                continue;
            // With the default speed of 2580, the piece 100 px away starts about 0.039 s after the
            // blast; m_lastDelay keeps the latest start, which fixes when the whole wave ends.
            const float delay = distance / m_waveSpeed;
            m_lastDelay = std::max(m_lastDelay, delay);
            piece->setState(BLAST_WAVE);
            m_entries.push_back(Entry{view, start, offset, delay, i, j});
        }
    }
    m_elapsed = 0;
    m_active = true;
    show();
    enable();
}

void cWaveSprite::putBack(const Entry& entry) {
    entry.view->setPosition(m_field->getCellPosition(entry.row, entry.column));
    if (cMeadowObjectModel* piece = entry.view->getObject())
        piece->setAtRest();
}

void cWaveSprite::process() {
    cSprite::process();
    if (!m_onBoardClock)
        step(frameDelta());
}

void cWaveSprite::step(float dt) {
    if (!m_active)
        return;
    m_elapsed += dt;
    // After the last delay plus the swing length, every piece left is put back, including any
    // whose window the loop below would not yet have closed.
    if (m_elapsed >= m_lastDelay + m_length) {
        for (const Entry& entry : m_entries)
            putBack(entry);
        m_entries.clear();
        hide();
        disable();
        m_active = false;
        return;
    }
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->delay <= m_elapsed && m_elapsed <= it->delay + m_length) {
            const float progress = m_length > 0 ? (m_elapsed - it->delay) / m_length : 1.0f;
            it->view->setPosition(it->start + it->offset * swing(progress));
            ++it;
        } else if (it->delay + m_length < m_elapsed) {
            putBack(*it);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}
