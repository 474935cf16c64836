// The binary level save (headerless, little-endian, fixed widths).

#include "game/model/MeadowModel.h"

#include "engine/core/String.h"
#include "game/model/MeadowObjectPool.h"
#include "game/model/SaveStream.h"
#include "game/model/VehiclesFeature.h"

#include <algorithm>
#include <cmath>

using Engine::cStringA;
using Engine::cVector2;

namespace {

// Builds the text every check in load throws, prefixed with the method's name.
cStringA refused(const std::string& why) {
    return cStringA("cMeadowModel::load(): " + why);
}

// A level save read whole and checked, before anything of the board changes.
struct cSavedPiece {
    // Only these four values of a stored piece reach the board. The rest of the record it was read
    // from is dropped after the checks.
    int32_t type = 0;
    int32_t row = 0;
    int32_t column = 0;
    int32_t bonusTag = 0;
    bool prize = false;
};

// Holds everything load reads, in stream order, apart from the model. A refusal partway through
// therefore leaves the board untouched. The cells and vehicles are owned here until they are moved
// into the model.
struct cLevelSave {
    int32_t rows = 0;
    int32_t columns = 0;
    int32_t vehicleAttr = 0;
    std::vector<int32_t> firedTriggers;
    std::vector<std::unique_ptr<cCellModel>> cells; // row-major, handed to the grid whole
    std::vector<cSavedPiece> pieces;
    std::vector<std::unique_ptr<cVehicleModel>> waiting;
    std::vector<std::unique_ptr<cVehicleModel>> processed;
    std::vector<std::pair<int32_t, int32_t>> bonuses; // points, available
    int32_t goldPrizesTotal = 0;
    int32_t goldPrizesLeft = 0;

    // Row-major lookup: row 2, column 3 on a 5-column board is cells[13]. The caller must already
    // have checked that the position lies inside the stored sides.
    cCellModel& cell(int32_t row, int32_t column) const { return *cells[size_t(row * columns + column)]; }
};

// A side is stored as a float and is accepted only when it is a whole number from 0 to
// MAX_BOARD_SIDE, so 7.5 or -1 is refused. The negated comparison also refuses NaN.
int32_t readSide(Engine::IDataStream& stream, const char* what) {
    const float side = SaveStream::readFloat(stream);
    if (!(side >= 0.0f && side <= float(cMeadowModel::MAX_BOARD_SIDE)) || side != std::floor(side))
        throw refused(std::string("wrong number of ") + what + " in the level save");
    return int32_t(side);
}

// Valid trigger numbers run from 0 up to, but not including, TRIGGER_COUNT.
bool isTriggerNumber(int32_t number) {
    return number >= 0 && number < cMeadowModel::TRIGGER_COUNT;
}

// Accepts NO_BONUS or any tag from BLAST_BONUS to CROSS_LIGHTNING_BONUS inclusive.
bool isBonusTag(int32_t tag) {
    return tag == cMeadowObjectModel::NO_BONUS ||
           (tag >= cMeadowObjectModel::BLAST_BONUS && tag <= cMeadowObjectModel::CROSS_LIGHTNING_BONUS);
}

// Counts are not trusted for sizes: lists grow one record at a time, so a foreign count runs
// into the end of the stream instead of into memory.
std::vector<std::unique_ptr<cVehicleModel>> readVehicles(Engine::IDataStream& stream, int32_t slotLimit) {
    std::vector<std::unique_ptr<cVehicleModel>> vehicles;
    const int32_t count = SaveStream::readCount(stream);
    for (int32_t i = 0; i < count; ++i) {
        auto vehicle = std::make_unique<cVehicleModel>(slotLimit);
        vehicle->load(stream);
        // A vehicle state outside the range NEW to FULL refuses the whole save.
        if (vehicle->getState() < cVehicleModel::NEW || vehicle->getState() > cVehicleModel::FULL)
            throw refused("wrong vehicle state in the level save: " + std::to_string(vehicle->getState()));
        // Each slot must name object index 1 to 5, and its loaded amount must lie between 0 and
        // the amount needed.
        for (const cVehicleSlotRecord& slot : vehicle->getSlots())
            if (slot.objectIndex < 1 || slot.objectIndex > 5 || slot.needed < 0 || slot.loaded < 0 ||
                slot.loaded > slot.needed)
                throw refused("wrong vehicle slot in the level save");
        vehicles.push_back(std::move(vehicle));
    }
    return vehicles;
}

} // namespace

// Writes, in order: columns and rows as floats, the vehicle flag, the fired triggers, every cell
// in row-major order, the kept pieces, the vehicles, the bonuses and the two gold counters. Load
// reads the same order with no header, so any change here must be mirrored there.
void cMeadowModel::save(Engine::IDataStream& stream) {
    SaveStream::writeFloat(stream, float(m_columns));
    SaveStream::writeFloat(stream, float(m_rows));
    const cLevelInfo* record = getCurrentLevelInfo();
    // Writes 1 or 0; with no current level info it writes 0.
    SaveStream::writeInt32(stream, record && record->vehicleAttr ? 1 : 0);
    SaveStream::writeInt32(stream, int32_t(m_firedTriggers.size()));
    for (int32_t trigger : m_firedTriggers)
        SaveStream::writeInt32(stream, trigger);
    std::vector<cMeadowObjectModel*> kept;
    for (int32_t r = 0; r < m_rows; ++r) {
        for (int32_t c = 0; c < m_columns; ++c) {
            requireCell(r, c, "cMeadowModel::save")->save(stream);
        }
    }
    // Only prize pieces and pieces on locked cells are written. Load refuses any other piece, so
    // the two filters must stay in step.
    for (int32_t r = 0; r < m_rows; ++r) {
        for (int32_t c = 0; c < m_columns; ++c) {
            cMeadowObjectModel* piece = getObject(r, c);
            if (piece && (piece->getPrizeFlag() || getCell(r, c)->getLocks() > 0))
                kept.push_back(piece);
        }
    }
    // The count comes before the records, because load reads the count first.
    SaveStream::writeInt32(stream, int32_t(kept.size()));
    for (cMeadowObjectModel* piece : kept)
        piece->save(stream);
    m_vehicles->save(stream);
    SaveStream::writeInt32(stream, int32_t(m_bonuses.size()));
    for (const cGameResource* bonus : m_bonuses) {
        SaveStream::writeInt32(stream, bonus->points);
        SaveStream::writeInt32(stream, bonus->available);
    }
    SaveStream::writeInt32(stream, m_goldPrizesTotal);
    SaveStream::writeInt32(stream, m_goldPrizesLeft);
}

// Works in two phases. First everything is read and checked into a local cLevelSave, and only then
// is the model changed. The vehicle store must be empty on entry.
void cMeadowModel::load(Engine::IDataStream& stream) {
    m_vehicles->requireEmpty();

    // ---- Read and check everything ----
    cLevelSave save;
    save.columns = readSide(stream, "columns");
    save.rows = readSide(stream, "rows");
    save.vehicleAttr = SaveStream::readInt32(stream);
    const int32_t triggerCount = SaveStream::readCount(stream);
    for (int32_t i = 0; i < triggerCount; ++i) {
        const int32_t trigger = SaveStream::readInt32(stream);
        if (!isTriggerNumber(trigger))
            throw refused("wrong fired trigger in the level save: " + std::to_string(trigger));
        save.firedTriggers.push_back(trigger);
    }
    for (int32_t r = 0; r < save.rows; ++r) {
        for (int32_t c = 0; c < save.columns; ++c) {
            auto cell = std::make_unique<cCellModel>(this, r, c);
            cell->load(stream);
            // A cell is refused unless its type is 0 to 3, its locks are 0 to 15 and both of its
            // trigger numbers are in range.
            if (cell->getType() < 0 || cell->getType() > 3 || cell->getLocks() < 0 || cell->getLocks() > 15 ||
                !isTriggerNumber(cell->getTriggerNumber()) || !isTriggerNumber(cell->getAwaitedTrigger()))
                throw refused("wrong cell in the level save in (" + positionText(r, c) + ")");
            save.cells.push_back(std::move(cell));
        }
    }
    const int32_t pieceCount = SaveStream::readCount(stream);
    // One flag per cell, used to refuse a second piece stored at a position already taken.
    std::vector<bool> taken(save.cells.size(), false);
    for (int32_t i = 0; i < pieceCount; ++i) {
        cMeadowObjectModel record;
        record.load(stream);
        const cVector2& at = record.getPosition();
        // The negated form also refuses NaN. The coordinates are then truncated, so an x of 2.7
        // reads as row 2.
        if (!(at.x >= 0.0f && at.x < float(save.rows) && at.y >= 0.0f && at.y < float(save.columns)))
            throw refused("object is outside the board in the level save: (" + std::to_string(at.x) + ", " +
                          std::to_string(at.y) + ")");
        cSavedPiece piece;
        piece.type = record.getType();
        piece.row = int32_t(at.x);
        piece.column = int32_t(at.y);
        piece.bonusTag = record.getBonusTag();
        piece.prize = record.getPrizeFlag();
        cCellModel& cell = save.cell(piece.row, piece.column);
        const size_t slot = size_t(piece.row * save.columns + piece.column);
        if (taken[slot])
            throw refused("two objects in (" + positionText(piece.row, piece.column) + ") in the level save");
        taken[slot] = true;
        // A piece is refused on a cell of type 0. Outside prizes it is also refused on an unlocked
        // cell, which mirrors the filter save applies.
        if (cell.getType() == 0 || (!piece.prize && cell.getLocks() <= 0))
            throw refused("wrong object in cell (" + positionText(piece.row, piece.column) + ") in the level save");
        // The type must be a prize type or one that has a category.
        const bool knownType = cMeadowObjectModel::isPrizeType(piece.type) || m_typeCategories.count(piece.type) != 0;
        if (!knownType || !isBonusTag(piece.bonusTag))
            throw refused("wrong object in the level save in (" + positionText(piece.row, piece.column) + ")");
        save.pieces.push_back(piece);
    }
    save.waiting = readVehicles(stream, m_maxVehicleSlots);
    save.processed = readVehicles(stream, m_maxVehicleSlots);
    const int32_t bonusCount = SaveStream::readInt32(stream);
    // The count must equal the model's own bonus list, so assigning bonuses by index below stays
    // in range.
    if (bonusCount != int32_t(m_bonuses.size()))
        throw refused("sizes of bonuses from xml and binary save are not equal");
    for (int32_t i = 0; i < bonusCount; ++i) {
        const int32_t points = SaveStream::readInt32(stream);
        const int32_t available = SaveStream::readInt32(stream);
        save.bonuses.emplace_back(points, available);
    }
    save.goldPrizesTotal = SaveStream::readInt32(stream);
    save.goldPrizesLeft = SaveStream::readInt32(stream);
    if (save.goldPrizesTotal < 0 || save.goldPrizesLeft < 0 || save.goldPrizesLeft > save.goldPrizesTotal)
        throw refused("wrong gold prize counters in the level save");
    // The gold counters end the save. Reading even one more byte refuses it.
    uint8_t extra = 0;
    if (stream.read(&extra, 1) != 0)
        throw refused("unexpected data after the end of the level save");

    // ---- Put it on the board ----
    if (cLevelInfo* record = getCurrentLevelInfo())
        record->vehicleAttr = save.vehicleAttr == 1;
    m_firedTriggers = std::move(save.firedTriggers);
    // The board is created before cells are moved in. The trigger table is reset to TRIGGER_COUNT
    // zeros, and each cell's number then marks its entry, indexed safely because of the range
    // checks above.
    createBoard(save.rows, save.columns);
    m_triggerTable.assign(TRIGGER_COUNT, 0);
    for (int32_t r = 0; r < m_rows; ++r) {
        for (int32_t c = 0; c < m_columns; ++c) {
            std::unique_ptr<cCellModel>& slot = m_cells[size_t(r)][size_t(c)];
            // Takes cells in the same row-major order in which they were read.
            slot = std::move(save.cells[size_t(r * m_columns + c)]);
            cCellModel* cell = slot.get();
            // The editor's free trigger numbers stay right after a resume too.
            m_triggerTable[size_t(cell->getTriggerNumber())] = 1;
            if (cell->isComplex())
                m_complexCells.push_back(cell);
        }
    }
    // Marks the cells changed once all of them are in place, before any piece is placed.
    markCellsChanged();
    for (const cSavedPiece& saved : save.pieces) {
        cMeadowObjectModel* piece = placeNewPiece(saved.row, saved.column, saved.type);
        piece->setBonusTag(saved.bonusTag);
        piece->setPrizeFlag(saved.prize);
        cCellModel* cell = getCell(saved.row, saved.column);
        // A piece on a cell that waits for a trigger above 0 and is not yet enabled starts hidden.
        if (cell->getAwaitedTrigger() > 0 && !cell->isEnabled())
            piece->setState(cMeadowObjectModel::HIDDEN_STATE);
    }
    m_vehicles->replaceVehicles(std::move(save.waiting), std::move(save.processed));
    // Bonuses are restored by index into the model's list, whose size matched the stored count.
    for (size_t i = 0; i < m_bonuses.size(); ++i) {
        m_bonuses[i]->points = save.bonuses[i].first;
        m_bonuses[i]->available = save.bonuses[i].second;
    }
    m_goldPrizesTotal = save.goldPrizesTotal;
    m_goldPrizesLeft = save.goldPrizesLeft;
}
