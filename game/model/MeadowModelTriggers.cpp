// Prize cells at a level's start and the pass-down of prize pieces at the bottom of the board.

#include "game/model/MeadowModel.h"

#include "engine/core/String.h"
#include "game/model/Signal.h"
#include "game/model/VehiclesFeature.h"

using Engine::cStringA;

void cMeadowModel::convertPrizeCells() {
    for (int32_t r = 0; r < m_rows; ++r) {
        for (int32_t c = 0; c < m_columns; ++c) {
            cCellModel* cell = getCell(r, c);
            if (!cell)
                continue;
            if (cell->getGoldPrizeFlag())
                ++m_goldPrizesTotal;
            if (cell->isEnabled() && (cell->getVehicleFlag() || cell->getGoldPrizeFlag()))
                if (cMeadowObjectModel* piece = getObject(r, c))
                    convertPrizeCell(piece, cell);
        }
    }
    m_goldPrizesLeft = m_goldPrizesTotal;
}

void cMeadowModel::testPassDownObjects() {
    for (int32_t r = 0; r < m_rows; ++r) {
        for (int32_t c = 0; c < m_columns; ++c) {
            cMeadowObjectModel* piece = getObject(r, c);
            if (!piece || !piece->getPrizeFlag() || piece->getState() != cMeadowObjectModel::IDLE)
                continue;
            bool enabledBelow = false;
            for (int32_t below = r - 1; below >= 0 && !enabledBelow; --below) {
                cCellModel* cell = getCell(below, c);
                enabledBelow = cell && cell->isEnabled();
            }
            if (enabledBelow)
                continue;
            const int32_t type = piece->getType();
            removeObjectFromGrid(piece);
            m_objectPassedDownSignal(piece);
            if (type == cMeadowObjectModel::VEHICLE_OBJECT_TYPE) {
                // Every vehicle may already be on its way (more vehicle pieces than vehicles, or
                // several passing down at once): the piece is simply gone, the game goes on.
                m_vehicles->launchNextVehicle();
            } else if (type == cMeadowObjectModel::GOLD_PRIZE_OBJECT_TYPE) {
                --m_goldPrizesLeft;
            }
        }
    }
}
