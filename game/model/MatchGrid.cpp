#include "game/model/MatchGrid.h"

#include "game/model/FallGrid.h"
#include "game/model/MeadowObjectModel.h"

#include <limits>

namespace {

// Positions that cannot pair get keys below every type, each its own.
int64_t loneKey(int32_t i) {
    return std::numeric_limits<int64_t>::min() + i;
}

} // namespace

void cMatchGrid::build(const tPieceRows& pieces, const cFallGrid& cells, bool moveSearch) {
    const int32_t rows = int32_t(pieces.size());
    const int32_t columns = rows ? int32_t(pieces[0].size()) : 0;
    const size_t size = size_t((rows + 2 * BORDER) * (columns + 2 * BORDER));
    if (rows != m_rows || columns != m_columns || m_keys.size() != size) {
        // The border never changes: set it up once per board size.
        m_rows = rows;
        m_columns = columns;
        m_stride = columns + 2 * BORDER;
        m_keys.resize(size);
        for (size_t i = 0; i < size; ++i)
            m_keys[i] = loneKey(int32_t(i));
        m_pieces.assign(size, nullptr);
        m_types.assign(size, 0);
        m_flags.assign(size, BLOCKED);
    }
    // Local pointers: the stores through them (bytes among them) would otherwise make every
    // vector's data pointer be read again for each position.
    int64_t* keys = m_keys.data();
    cMeadowObjectModel** placed = m_pieces.data();
    int32_t* types = m_types.data();
    uint8_t* flags = m_flags.data();
    for (int32_t r = 0; r < rows; ++r) {
        cMeadowObjectModel* const* pieceRow = pieces[size_t(r)].data();
        const int32_t first = index(r, 0), firstCell = cells.index(r, 0);
        for (int32_t c = 0; c < columns; ++c) {
            const int32_t i = first + c, cell = firstCell + c;
            cMeadowObjectModel* piece = pieceRow[c];
            placed[i] = piece;
            int64_t key = loneKey(i);
            if (piece) {
                const int32_t type = piece->getType();
                if (cells.isPairingAt(cell) && piece->isMatchable())
                    key = type;
                if (moveSearch) {
                    types[i] = type;
                    flags[i] = uint8_t((cells.isBlockedAt(cell) ? BLOCKED : 0) | (piece->isInBusyState() ? BUSY : 0) |
                                       (cMeadowObjectModel::isPrizeType(type) ? PRIZE_TYPE : 0));
                }
            }
            keys[i] = key;
        }
    }
}

bool cMatchGrid::writeCounts() const {
    // Local copies and pointer steps: a count stored into a piece might, as far as the
    // compiler knows, change the grid's own members.
    const ptrdiff_t stride = m_stride;
    const int32_t rows = m_rows, columns = m_columns;
    bool run = false;
    for (int32_t r = 0; r < rows; ++r) {
        const int64_t* key = m_keys.data() + index(r, 0);
        cMeadowObjectModel* const* piece = m_pieces.data() + index(r, 0);
        for (int32_t c = 0; c < columns; ++c, ++key, ++piece) {
            if (!*piece)
                continue;
            const int32_t horizontal = int32_t(*key == key[-1]) + int32_t(*key == key[1]);
            const int32_t vertical = int32_t(*key == key[-stride]) + int32_t(*key == key[stride]);
            (*piece)->setCounts(horizontal, vertical);
            run |= (horizontal == 2) | (vertical == 2);
        }
    }
    return run;
}

bool cMatchGrid::writeCountsSwapped(int32_t a, int32_t b) {
    exchange(a, b);
    bool run = writeCounts();
    exchange(a, b);
    return run;
}

void cMatchGrid::collectRuns() {
    m_runs.clear();
    const ptrdiff_t stride = m_stride;
    for (int32_t r = 0; r < m_rows; ++r) {
        const int32_t first = index(r, 0);
        const int64_t* key = m_keys.data() + first;
        for (int32_t c = 0; c < m_columns; ++c, ++key) {
            // A board at rest has no run: one test of both directions for most positions.
            const bool across = *key == key[-1] && *key == key[1];
            const bool along = *key == key[-stride] && *key == key[stride];
            if (!(across | along))
                continue;
            if (across)
                m_runs.emplace_back(first + c, 1);
            if (along)
                m_runs.emplace_back(first + c, m_stride);
        }
    }
}

bool cMatchGrid::hasRunAfterSwap(int32_t a, int32_t b) {
    // A run the swap does not touch is still there afterwards.
    for (const auto& run : m_runs) {
        const int32_t middle = run.first, step = run.second;
        const bool touched = middle == a || middle == b || middle - step == a || middle - step == b ||
                             middle + step == a || middle + step == b;
        if (!touched)
            return true;
    }
    std::swap(m_keys[size_t(a)], m_keys[size_t(b)]);
    const bool run = hasRunThrough(a) || hasRunThrough(b);
    std::swap(m_keys[size_t(a)], m_keys[size_t(b)]);
    return run;
}
