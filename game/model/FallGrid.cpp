/*
 * Builds a padded byte grid of cell flags and, for boards of up to 64 columns, a mask of unblocked
 * columns per row; markOpenColumns ANDs that mask with the empty cells.
 */
#include "game/model/FallGrid.h"

#include "game/model/CellModel.h"
#include "game/model/ModelGrid.h"

#include <algorithm>
#include <bitset>

void cFallGrid::build(const tCellRows& cells, int32_t rows, int32_t columns,
                      const std::vector<int32_t>& firedTriggers) {
    // Triggers inside the bitset's range are looked up by bit; any others fall back to a search of
    // the list.
    std::bitset<cModelGrid::TRIGGER_COUNT> fired;
    for (int32_t trigger : firedTriggers)
        if (trigger >= 0 && trigger < cModelGrid::TRIGGER_COUNT)
            fired.set(size_t(trigger));
    auto isFired = [&](int32_t trigger) {
        if (trigger >= 0 && trigger < cModelGrid::TRIGGER_COUNT)
            return fired.test(size_t(trigger));
        return std::find(firedTriggers.begin(), firedTriggers.end(), trigger) != firedTriggers.end();
    };

    m_current = true;
    m_rows = rows;
    m_columns = columns;
    m_firedTriggers = firedTriggers;
    // Row and column indices shift by one into a grid two wider and two taller. Every entry starts
    // BLOCKED without DEFINED, which is what the border and any missing or null cell keep.
    m_stride = columns + 2;
    m_flags.assign(size_t((rows + 2) * m_stride), BLOCKED);
    for (int32_t r = 0; r < rows && size_t(r) < cells.size(); ++r) {
        const auto& row = cells[size_t(r)];
        for (int32_t c = 0; c < columns && size_t(c) < row.size(); ++c) {
            cCellModel* cell = row[size_t(c)].get();
            if (!cell)
                continue;
            const bool enabled = cell->getType() != 0 && isFired(cell->getAwaitedTrigger());
            const bool locked = cell->getLocks() > 0;
            const bool frozen = cell->isFrozen();
            // A cell with a trigger number, the block flag, locks or frost, or one that is not
            // enabled, takes no piece.
            const bool blocked = cell->getTriggerNumber() > 0 || cell->isBlockFlagSet() || !enabled || locked || frozen;
            uint8_t value = DEFINED;
            if (blocked)
                value |= BLOCKED;
            if (enabled)
                value |= ENABLED;
            if (locked)
                value |= LOCKED;
            if (frozen)
                value |= FROZEN;
            m_flags[size_t((r + 1) * m_stride + c + 1)] = value;
        }
    }
    // Only boards of 64 columns or fewer get masks, one 64-bit word per row; wider boards leave
    // the list empty, and markOpenColumns then reads the flag grid.
    m_unblockedBits.assign(columns <= 64 ? size_t(rows) : 0, 0);
    for (size_t r = 0; r < m_unblockedBits.size(); ++r)
        for (int32_t c = 0; c < columns; ++c)
            if (!isBlocked(int32_t(r), c))
                m_unblockedBits[r] |= uint64_t(1) << c;
}

void cFallGrid::markOpenColumns(const std::vector<std::vector<cMeadowObjectModel*>>& pieces, uint8_t* open) const {
    // When the columns fit, gathered as bits in a register without branches: a byte stored
    // into open for each cell made every pointer be read again (a byte may alias anything), and
    // which cells are empty follows no pattern a predictor learns.
    if (!m_unblockedBits.empty()) {
        uint64_t bits = 0;
        for (int32_t r = 0; r < m_rows; ++r) {
            cMeadowObjectModel* const* row = pieces[size_t(r)].data();
            // From the last column down, so that each step shifts by one, not by the column.
            uint64_t empty = 0;
            // Example: three columns holding [p, null, null] give empty = 0b110, marking columns 1
            // and 2.
            for (int32_t c = m_columns - 1; c >= 0; --c)
                empty = empty << 1 | uint64_t(!row[c]);
            bits |= empty & m_unblockedBits[size_t(r)];
        }
        // A column is marked when any row has an open empty cell in it. Both paths only set bytes,
        // so the caller must clear open first.
        for (int32_t c = 0; c < m_columns; ++c)
            open[c + 1] |= uint8_t((bits >> c) & 1);
        return;
    }
    for (int32_t r = 0; r < m_rows; ++r)
        for (int32_t c = 0; c < m_columns; ++c)
            if (!pieces[size_t(r)][size_t(c)] && !isBlocked(r, c))
                open[c + 1] = 1;
}
