// The levels file ("Meadow/Model/GameLevels.xml"): setting a level up on the board from its
// record, folding the editor's board back into the record and writing the whole file again.

#include "game/model/LevelAchievements.h"
#include "game/model/MeadowModel.h"

#include "engine/core/ResourceManager.h"
#include "engine/core/String.h"
#include "game/model/RandomDraw.h"
#include "game/model/VehiclesFeature.h"

#include <algorithm>
#include <sstream>

using Engine::cStringA;
using Engine::cVector2;

namespace {

// "12_0_3" → "12", "0", "3"; the last token runs to the end, so "" is one empty token.
std::vector<std::string> splitTokens(const std::string& text) {
    // Tokens come out in order and empty ones are kept, so "1__2" gives "1", "", "2" and a text
    // ending in "_" gives a trailing empty token.
    std::vector<std::string> tokens;
    size_t start = 0;
    for (;;) {
        // Each pass looks for the next separator from start. When there is none, the rest of the
        // text becomes the last token, even if it is empty.
        size_t end = text.find('_', start);
        if (end == std::string::npos) {
            tokens.push_back(text.substr(start));
            return tokens;
        }
        tokens.push_back(text.substr(start, end - start));
        // Skipping the underscore itself can put start at text.size(). substr accepts that and
        // yields the empty last token.
        start = end + 1;
    }
}

// The tokens of one row of the levels file; a row off the board or longer than it throws.
std::vector<std::string> rowTokens(const cMeadowModel& model, const std::string& operation, const char* what,
                                   int32_t row, const std::string& text) {
    // The row is checked before splitting so the message names the bad row.
    if (row < 0 || row >= model.getRows())
        throw cStringA(operation + "(): row is out of the board: " + std::to_string(row));
    std::vector<std::string> tokens = splitTokens(text);
    // Only too many tokens is an error. On a 7-column board, "1_1_1_1_1_1_1_1" gives 8 tokens and
    // throws, while fewer than seven pass.
    if (int32_t(tokens.size()) > model.getColumns())
        throw cStringA(operation + "(): row " + std::to_string(row) + " has more " + what +
                       " than the board has columns: " + std::to_string(tokens.size()));
    return tokens;
}

// A decimal token of at most `limit`, blanks around it allowed, empty = 0; false when it is
// anything else.
bool parseDecimal(const std::string& token, uint64_t limit, uint64_t& value, bool& negative) {
    // begin and end bound the token without its surrounding blanks. Both are npos for an empty or
    // all-blank token.
    size_t begin = token.find_first_not_of(" \t\r\n");
    size_t end = token.find_last_not_of(" \t\r\n");
    value = 0;
    negative = false;
    // An empty or all-blank token reads as 0 and is not an error, so the middle token of "1__2"
    // yields 0.
    if (begin == std::string::npos)
        return true;
    // One leading sign is allowed. It is reported separately, so each caller decides whether a
    // negative value is acceptable.
    if (token[begin] == '-' || token[begin] == '+') {
        negative = token[begin] == '-';
        ++begin;
    }
    // A bare sign such as "-" leaves no digits: begin passes end and the token fails.
    if (begin > end)
        return false;
    // Blanks inside the token fail as well, since only digits are accepted between begin and end.
    for (size_t i = begin; i <= end; ++i) {
        if (token[i] < '0' || token[i] > '9')
            return false;
        value = value * 10 + uint64_t(token[i] - '0');
        // The check after each digit keeps value at most limit times ten plus nine, which fits in
        // 64 bits for the 32-bit limits the callers pass. With limit 0x7FFFFFFF, "2147483648"
        // fails at its last digit.
        if (value > limit)
            return false;
    }
    return true;
}

// Codes are ASCII; any other unit becomes a character no code contains.
std::string toNarrowCodes(const std::wstring& text) {
    std::string result;
    result.reserve(text.size());
    // Each wide unit maps to one char: 'A' stays 'A', and a unit of 233 becomes '?', which
    // parseDecimal refuses as a non-digit.
    for (wchar_t unit : text)
        result += unit >= 0 && unit < 128 ? char(unit) : '?';
    return result;
}

std::wstring toWide(const std::string& text) {
    // Each byte becomes one wide unit, which leaves the ASCII digits from std::to_string
    // unchanged.
    return std::wstring(text.begin(), text.end());
}

std::wstring number(int64_t value) {
    return toWide(std::to_string(value));
}

} // namespace

// The level is set up either from a save stream, which supplies the board through load, or from
// its record in m_levels, whose row texts build the board. Outside the editor, both paths then
// generate the start board.
void cMeadowModel::setUpLevel(int32_t level, Engine::IDataStream* stream) {
    // The range check comes before m_currentLevel is touched, so a bad level number leaves the
    // model as it was.
    if (level < 0 || level >= int32_t(m_levels.size()))
        throw cStringA("cMeadowModel::loadLevel(): level number is out of range [0.." +
                       std::to_string(int32_t(m_levels.size()) - 1) + "]: " + std::to_string(level));
    if (stream) {
        // The save names the current level's record; it is put back when the save is refused.
        const int32_t previousLevel = m_currentLevel;
        m_currentLevel = level;
        try {
            load(*stream);
        } catch (...) {
            m_currentLevel = previousLevel;
            throw;
        }
        // Level types are rebuilt from the saved board and bonuses rather than drawn afresh.
        defineLevelObjects(true);
    } else {
        m_currentLevel = level;
        const cLevelInfo& record = m_levels[size_t(level)];
        createBoard(record.rows, record.columns);
        defineLevelObjects(false);
        // m_triggerTable must be sized before the rows are parsed, because parseCells marks each
        // trigger number a cell carries.
        m_firedTriggers.assign(1, 0);
        m_triggerTable.assign(TRIGGER_COUNT, 0);
        for (int32_t r = 0; r < m_rows; ++r) {
            const std::wstring none;
            // A record with fewer row texts than rows parses an empty string for the rest. That is
            // one empty token, giving a cell with code 0 in column 0 and no object.
            const std::wstring& cells = size_t(r) < record.cellTexts.size() ? record.cellTexts[size_t(r)] : none;
            const std::wstring& objects = size_t(r) < record.objectTexts.size() ? record.objectTexts[size_t(r)] : none;
            // Cells go first, because parseObjects needs the cell under each object.
            parseCells(r, toNarrowCodes(cells));
            parseObjects(r, toNarrowCodes(objects));
        }
        // In the editor, pieces keep their 1..5 indices, so the board can be folded back into the
        // record as written. Outside it, they become the level's real types.
        if (!m_editorMode)
            convertIndeciesToTypes();
        // After the record's vehicles are made, every bonus charge is zeroed.
        m_vehicles->createLevelVehicles();
        for (cGameResource* bonus : m_bonuses)
            bonus->points = 0;
    }
    if (!m_editorMode) {
        generateStartBoard();
        if (!stream)
            convertPrizeCells();
    }
}

void cMeadowModel::parseCells(int32_t row, const std::string& text) {
    const std::vector<std::string> tokens = rowTokens(*this, "cMeadowModel::parseCells", "cells", row, text);
    // A short row leaves its last cells undefined; the grid operations name such a cell when asked.
    for (int32_t k = 0; k < int32_t(tokens.size()); ++k) {
        uint64_t code = 0;
        bool negative = false;
        // Cell codes are unsigned 32-bit: the limit keeps them within uint32_t, and a minus sign
        // is refused even in "-0".
        if (!parseDecimal(tokens[size_t(k)], 0xFFFFFFFFu, code, negative) || negative)
            throw cStringA("cMeadowModel::parseCells(): wrong cell code in (" + positionText(row, k) +
                           "): " + tokens[size_t(k)]);
        // A cell defined twice in one setup is refused rather than replaced.
        if (getCell(row, k))
            throw cStringA("cMeadowModel::parseCells(): cell must not be defined yet! in (" + positionText(row, k) +
                           ")");
        // The low four bits hold the cell type, and only 0 to 3 pass. Code 20 (type 4) throws;
        // code 19 (type 3) passes.
        if ((code & 15u) > 3u)
            throw cStringA("cMeadowModel::parseCells(): wrong cell type in (" + positionText(row, k) +
                           "): " + std::to_string(code & 15u));
        cCellModel* cell = createCell(row, k, uint32_t(code));
        // The trigger number indexes m_triggerTable, which setUpLevel sized to TRIGGER_COUNT
        // before parsing.
        m_triggerTable[size_t(cell->getTriggerNumber())] = 1;
        // Complex cells are listed in m_complexCells as well as on the grid.
        if (cell->isComplex())
            m_complexCells.push_back(cell);
    }
}

void cMeadowModel::parseObjects(int32_t row, const std::string& text) {
    const std::vector<std::string> tokens = rowTokens(*this, "cMeadowModel::parseObjects", "objects", row, text);
    for (int32_t k = 0; k < int32_t(tokens.size()); ++k) {
        uint64_t value = 0;
        bool negative = false;
        // A sign is accepted here, so "-1" gets the range message below rather than a format
        // error.
        if (!parseDecimal(tokens[size_t(k)], 0x7FFFFFFFu, value, negative))
            throw cStringA("cMeadowModel::parseObjects(): wrong object code in (" + positionText(row, k) +
                           "): " + tokens[size_t(k)]);
        // value is at most 0x7FFFFFFF, so negating it in 64 bits cannot overflow.
        const int64_t code = negative ? -int64_t(value) : int64_t(value);
        if (code < 0 || code > 5)
            throw cStringA("cMeadowModel::parseObjects(): index of object is out of range [0..5]: " +
                           std::to_string(code));
        // Code 0 means no object and needs no cell, so zeros may stand over positions that a short
        // cells row left undefined.
        if (code == 0)
            continue;
        cCellModel* cell = getCell(row, k);
        // A piece needs a cell of nonzero type. A missing cell throws too.
        if (!cell || cell->getType() == 0)
            throw cStringA("cMeadowModel::parseObjects(): cannot place object because cell(" + positionText(row, k) +
                           ") is not visible");
        cMeadowObjectModel* piece = placeNewPiece(row, k, int32_t(code));
        // A piece on a disabled cell that waits for a trigger starts hidden.
        if (!cell->isEnabled() && cell->getAwaitedTrigger() > 0)
            piece->setState(cMeadowObjectModel::HIDDEN_STATE);
    }
}

void cMeadowModel::convertIndeciesToTypes() {
    // Piece indices run from 1 to 5, so the level type list may hold at most five entries.
    if (m_levelTypes.size() > 5)
        throw cStringA("cMeadowModel::convertIndeciesToTypes(): wrong amount of level objects: " +
                       std::to_string(m_levelTypes.size()));
    for (const auto& row : m_objects) {
        for (cMeadowObjectModel* piece : row) {
            if (!piece)
                continue;
            const int32_t index = piece->getType();
            // An index past a short type list would read outside it.
            if (index < 1 || index > 5 || size_t(index) > m_levelTypes.size())
                throw cStringA("cMeadowModel::convertIndeciesToTypes(): index of object is out of range [1..5]: " +
                               std::to_string(index));
            // Index 2 becomes m_levelTypes[1]. With only three level types, an index of 4 throws
            // above instead.
            piece->setType(m_levelTypes[size_t(index - 1)]);
        }
    }
}

void cMeadowModel::defineLevelObjects(bool fromSave) {
    // There is one flag per colour group, none when the count is negative. eligible refuses any
    // type whose group flag is set.
    std::vector<bool> groupFlags(size_t(std::max(m_colorGroupsAmount, 0)), false);
    m_levelTypes.clear();
    m_maxBonusesOnLevel = 1;
    // A level with chosen bonus or object types takes those and skips the random draw entirely.
    if (!m_levelBonusTypes.empty() || !m_levelObjectTypes.empty()) {
        defineLevelTypesFromChoices(groupFlags);
        return;
    }
    int32_t count = 0;
    if (fromSave)
        collectSavedLevelTypes(groupFlags, count);
    else
        takeUnlockedTypes(groupFlags);
    // needed counts the types still to draw after the bonus, vehicle and board types. With room
    // for 6 and 2 taken, 4 remain.
    const int32_t needed = m_maxObjectsOnLevel - int32_t(m_levelTypes.size());
    if (needed > getOrdinaryTypeCount())
        throw cStringA("cMeadowModel::defineLevelObjects(): number of needed empty types on the level is greater then "
                       "common amount of empty types: " +
                       std::to_string(needed));
    auto eligible = [&](int32_t type) { return !isLevelType(type) && !isColourGroupFlagSet(groupFlags, type); };
    // added grows only when a drawn type fits, and the loop stops early once the type list is
    // full.
    for (int32_t added = 0; added < needed;) {
        // Drawing until a type fits would never end when none can.
        if (std::none_of(m_allowedTypes.begin(), m_allowedTypes.end(), eligible))
            throw cStringA("cMeadowModel::defineLevelObjects(): there are not enough allowed types for the level: " +
                           std::to_string(needed - added) + " more needed");
        const int32_t type = getRandomAllowedType();
        if (!eligible(type))
            continue;
        takeLevelType(groupFlags, type);
        ++added;
        if (isLevelTypeListFull())
            break;
    }
}

// The list is rebuilt from a save in this order: charged bonuses, then vehicle slot types, then
// the types of pieces on the board. count tallies the types that stand for a bonus.
void cMeadowModel::collectSavedLevelTypes(std::vector<bool>& groupFlags, int32_t& count) {
    for (cGameResource* bonus : getAvailableBonuses()) {
        if (isLevelTypeListFull())
            break;
        // Only bonuses whose charge is above zero add their object type.
        if (bonus->points <= 0)
            continue;
        const int32_t type = getObjectTypeForResource(bonus->type);
        if (!isLevelType(type)) {
            takeLevelType(groupFlags, type);
            ++count;
        }
    }
    if (!isLevelTypeListFull())
        m_vehicles->collectSlotTypes(groupFlags, count);
    // The walk goes on when the list is full: every prize piece must still block its cell.
    for (int32_t r = 0; r < m_rows; ++r) {
        for (int32_t c = 0; c < m_columns; ++c) {
            cMeadowObjectModel* piece = getObject(r, c);
            if (!piece)
                continue;
            cCellModel* cell = getCell(r, c);
            if (piece->getPrizeFlag()) {
                if (cell)
                    cell->setBlockFlag(true);
                continue;
            }
            // Every non-prize piece in a save must sit on a cell with locks above zero, or the
            // save is refused.
            if (!cell || cell->getLocks() <= 0)
                throw cStringA("cMeadowModel::defineLevelObjects(): wrong object in cell (" + positionText(r, c) + ")");
            if (isLevelTypeListFull() || isLevelType(piece->getType()))
                continue;
            takeLevelType(groupFlags, piece->getType());
            // count rises only when the piece's type maps to a bonus, so zero means no bonus type
            // is on the level.
            if (getBonusTypeForObjectType(piece->getType()) != -1)
                ++count;
        }
    }
    // A save with no bonus type gets one random bonus while room remains.
    if (!isLevelTypeListFull() && count == 0 && m_maxBonusesOnLevel > 0)
        addRandomLevelBonus(groupFlags);
}

// The current board is folded back into its record. Each row becomes a cells text and an objects
// text joined by underscores, the form parseCells and parseObjects read.
void cMeadowModel::updateLevelInfo(int32_t level) {
    if (level < 0 || level >= int32_t(m_levels.size()))
        throw cStringA("cMeadowModel::updateLevelInfo(): level number is out of range: " + std::to_string(level));
    cLevelInfo& record = m_levels[size_t(level)];
    const int32_t rows = m_rows, columns = m_columns;
    std::vector<std::wstring> cellTexts(size_t(std::max(rows, 0))), objectTexts(size_t(std::max(rows, 0)));
    bool vehicleAttr = false;
    for (int32_t r = 0; r < rows; ++r) {
        std::wstring& cells = cellTexts[size_t(r)];
        std::wstring& objects = objectTexts[size_t(r)];
        for (int32_t c = 0; c < columns; ++c) {
            cCellModel* cell = requireCell(r, c, "cMeadowModel::updateLevelInfo");
            cells += number(cell->getPackedCode());
            // Only cells with locks above zero store their piece. Others write 0, so a piece on an
            // unlocked cell is not kept in the record.
            if (cell->getLocks() <= 0) {
                objects += L"0";
            } else {
                cMeadowObjectModel* piece = getObject(r, c);
                if (!piece)
                    throw cStringA("cMeadowModel::updateLevelInfo(): there is no object in a locked cell (" +
                                   positionText(r, c) + ")");
                objects += number(piece->getType());
            }
            // Separators go only between columns. A 3-column row reads "5_5_5", which splitTokens
            // splits back into exactly three tokens.
            if (c + 1 < columns) {
                cells += L"_";
                objects += L"_";
            }
            if (cell->getVehicleFlag())
                vehicleAttr = true;
        }
    }
    // Vehicles are copied into the record with the level's current type list passed to copy.
    std::vector<std::unique_ptr<cVehicleModel>> vehicles;
    for (const auto& vehicle : m_vehicles->getVehicles())
        vehicles.push_back(vehicle->copy(m_levelTypes));
    // Everything that can throw is done; the record changes as a whole.
    record.rows = rows;
    record.columns = columns;
    record.cellTexts = std::move(cellTexts);
    record.objectTexts = std::move(objectTexts);
    record.vehicleAttr = vehicleAttr;
    record.vehicles = std::move(vehicles);
}

// Every level record is written as XML, after the current one is refreshed from the board. The
// m_pool and range check stops a cleared model, or one with no current level, from overwriting a
// record.
std::wstring cMeadowModel::buildLevelsXml() {
    // A current level without a board (cleared) would be folded back as an empty level.
    if (m_pool && m_currentLevel >= 0 && m_currentLevel < int32_t(m_levels.size()))
        updateLevelInfo(m_currentLevel);
    std::wostringstream out;
    out << L"<Levels>\n";
    for (const cLevelInfo& level : m_levels) {
        // The size attribute is written as columns and then rows.
        out << L"<Level bonuses_amount=\"" << number(level.bonusesAmount) << L"\" size=\"" << number(level.columns)
            << L" " << number(level.rows) << L"\" vehicle_attr=\"" << (level.vehicleAttr ? L"1" : L"0") << L"\">\n";
        out << L"<Rows>\n";
        for (size_t r = 0; r < level.cellTexts.size(); ++r) {
            // A record with fewer object texts than cell texts writes an empty objects attribute
            // for the extra rows.
            const std::wstring objects = r < level.objectTexts.size() ? level.objectTexts[r] : std::wstring();
            out << L"<Row cells=\"" << Engine::escapeXml(level.cellTexts[r]) << L"\" objects=\""
                << Engine::escapeXml(objects) << L"\"/>\n";
        }
        out << L"</Rows>\n";
        out << L"<Vehicles>\n";
        for (const auto& vehicle : level.vehicles)
            vehicle->writeXml(out);
        out << L"</Vehicles>\n";
        out << L"</Level>\n";
    }
    out << L"</Levels>\n";
    return out.str();
}

void cMeadowModel::writeLevelsXml() {
    // The file is written as UTF-16. The resource manager then forgets its entry under the
    // lowercased name, so a later read does not get the old cached copy.
    Engine::writeUtf16File(LEVELS_FILE, buildLevelsXml());
    if (Engine::cResourceManager* manager = Engine::getResourceManager()) {
        std::string key = LEVELS_FILE;
        Engine::toLowerNarrow(key);
        manager->forgetResource(key);
    }
}

void cMeadowModel::clearLevel() {
    // Achievements, vehicles, the level types and the gold prize counts are reset along with the
    // board, so none of them carries into the next level set up.
    m_achievements->reset();
    destroyBoard();
    m_levelTypes.clear();
    m_vehicles->clear();
    m_goldPrizesTotal = 0;
    m_goldPrizesLeft = 0;
}
